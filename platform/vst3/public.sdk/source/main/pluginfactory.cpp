/*
 * Keeps a list of class records and answers a VST3 host from it: how many classes there are, how
 * each is described, and a new instance on request. A class is stored in both an 8-bit and a
 * UTF-16 form, whichever form it was registered in, so the info getters only have to copy.
 * createInstance matches the raw bytes of the class id and calls the create function stored with
 * the record. The class list has no lock of its own, so registering or removing must not overlap
 * with queries.
 */
#include "public.sdk/source/main/pluginfactory.h"

#include "base/source/fstring.h"

#include <cstring>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

namespace {

// UTF-16 to UTF-8 into a buffer of `size` bytes, cut to fit and terminated.
void utf16ToUtf8 (char8* dst, const char16* src, size_t size)
{
	String converted (src ? src : u"");
	converted.toMultiByte (kCP_Utf8);
	strncpy8 (dst, converted.text8 (), static_cast<uint32> (size));
	// strncpy leaves no terminator when the text fills the buffer: with a size of 64, a text of 64
	// bytes or more keeps its first 63. The size must be at least 1.
	dst[size - 1] = 0;
}

} // namespace

CPluginFactory::CPluginFactory (const PFactoryInfo& info) : factoryInfo (info) {}

CPluginFactory::~CPluginFactory ()
{
	// Another factory may have taken the global pointer since, and that one must stay.
	if (gPluginFactory == this)
		gPluginFactory = nullptr;
	if (hostContext)
		hostContext->release ();
}

bool CPluginFactory::registerClass (const PClassInfo* info, CreateFunction createFunc, void* context)
{
	if (!info || !createFunc)
		return false;
	// The short record has no flags, subcategories, vendor or versions, so these start out as zero
	// and null; the PClassInfo2 overload then builds the UTF-16 form.
	PClassInfo2 info2 (info->cid, info->cardinality, info->category, info->name, 0, nullptr,
	                   nullptr, nullptr, nullptr);
	return registerClass (&info2, createFunc, context);
}

bool CPluginFactory::registerClass (const PClassInfo2* info, CreateFunction createFunc, void* context)
{
	if (!info || !createFunc)
		return false;
	ClassEntry entry {*info, PClassInfoW (), createFunc, context};
	entry.info16.fromAscii (*info);
	classes.push_back (entry);
	return true;
}

bool CPluginFactory::registerClass (const PClassInfoW* info, CreateFunction createFunc, void* context)
{
	if (!info || !createFunc)
		return false;
	// The 8-bit record is filled field by field: ids and categories are 8-bit in both forms and
	// are copied as bytes, while the four UTF-16 texts need converting.
	ClassEntry entry {PClassInfo2 (), *info, createFunc, context};
	PClassInfo2& a = entry.info8;
	std::memcpy (a.cid, info->cid, sizeof (TUID));
	a.cardinality = info->cardinality;
	std::memcpy (a.category, info->category, sizeof (a.category));
	a.category[sizeof (a.category) - 1] = 0;
	a.classFlags = info->classFlags;
	std::memcpy (a.subCategories, info->subCategories, sizeof (a.subCategories));
	a.subCategories[sizeof (a.subCategories) - 1] = 0;
	utf16ToUtf8 (a.name, info->name, sizeof (a.name));
	utf16ToUtf8 (a.vendor, info->vendor, sizeof (a.vendor));
	utf16ToUtf8 (a.version, info->version, sizeof (a.version));
	utf16ToUtf8 (a.sdkVersion, info->sdkVersion, sizeof (a.sdkVersion));
	classes.push_back (entry);
	return true;
}

bool CPluginFactory::isClassRegistered (const FUID& cid) const
{
	TUID bytes;
	cid.toTUID (bytes);
	for (const ClassEntry& entry : classes)
		if (std::memcmp (entry.info8.cid, bytes, sizeof (TUID)) == 0)
			return true;
	return false;
}

void CPluginFactory::removeAllClasses ()
{
	classes.clear ();
}

tresult PLUGIN_API CPluginFactory::queryInterface (const TUID iid, void** obj)
{
	if (!obj)
		return kInvalidArgument;
	// The factory interfaces extend one another in a single line, so one pointer serves all four
	// ids.
	if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) ||
	    FUnknownPrivate::iidEqual (iid, IPluginFactory::iid) ||
	    FUnknownPrivate::iidEqual (iid, IPluginFactory2::iid) ||
	    FUnknownPrivate::iidEqual (iid, IPluginFactory3::iid))
	{
		addRef ();
		*obj = static_cast<IPluginFactory3*> (this);
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef ()
{
	return static_cast<uint32> (refCount.fetch_add (1, std::memory_order_relaxed) + 1);
}

uint32 PLUGIN_API CPluginFactory::release ()
{
	// The count is taken from the subtraction itself; reading refCount again could touch an object
	// that another thread has just deleted.
	int32 left = refCount.fetch_sub (1, std::memory_order_acq_rel) - 1;
	if (left == 0)
	{
		delete this;
		return 0;
	}
	return static_cast<uint32> (left);
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo (PFactoryInfo* info)
{
	if (!info)
		return kInvalidArgument;
	std::memcpy (info, &factoryInfo, sizeof (PFactoryInfo));
	return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses ()
{
	return static_cast<int32> (classes.size ());
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt (int32 index) const
{
	if (index < 0 || index >= static_cast<int32> (classes.size ()))
		return nullptr;
	// Points into the vector, so it holds only until a class is added or the list is cleared.
	return &classes[static_cast<size_t> (index)];
}

tresult PLUGIN_API CPluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
	const ClassEntry* entry = entryAt (index);
	if (!info || !entry)
		return kInvalidArgument;
	std::memcpy (info->cid, entry->info8.cid, sizeof (TUID));
	info->cardinality = entry->info8.cardinality;
	std::memcpy (info->category, entry->info8.category, sizeof (info->category));
	std::memcpy (info->name, entry->info8.name, sizeof (info->name));
	return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
	const ClassEntry* entry = entryAt (index);
	if (!info || !entry)
		return kInvalidArgument;
	std::memcpy (info, &entry->info8, sizeof (PClassInfo2));
	return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
	const ClassEntry* entry = entryAt (index);
	if (!info || !entry)
		return kInvalidArgument;
	std::memcpy (info, &entry->info16, sizeof (PClassInfoW));
	return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance (FIDString cid, FIDString iid, void** obj)
{
	if (!obj)
		return kInvalidArgument;
	*obj = nullptr;
	if (!cid || !iid)
		return kInvalidArgument;
	for (const ClassEntry& entry : classes)
	{
		// Here cid is the 16 raw bytes of a TUID, not text, and may contain zeros, hence memcmp.
		// If an id was registered twice, the first entry answers, even when its creation fails.
		if (std::memcmp (entry.info8.cid, cid, sizeof (TUID)) != 0)
			continue;
		FUnknown* instance = entry.createFunc (entry.context);
		if (!instance)
			return kOutOfMemory;
		// The query adds the caller's reference; the creation reference goes.
		tresult result = instance->queryInterface (iid, obj);
		instance->release ();
		// A query that reports success but yields no object counts as a failure too, so the caller
		// never gets kResultOk with a null pointer.
		if (result != kResultOk || !*obj)
		{
			*obj = nullptr;
			return kNoInterface;
		}
		return kResultOk;
	}
	return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext (FUnknown* context)
{
	// The new context is referenced before the old one is released: if both are the same object,
	// the reverse order could destroy it in between. Null just drops the old context.
	if (context)
		context->addRef ();
	if (hostContext)
		hostContext->release ();
	hostContext = context;
	return kResultOk;
}

} // namespace Steinberg
