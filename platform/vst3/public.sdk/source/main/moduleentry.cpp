// Entry points of a VST3 module on Linux: hosts call ModuleEntry with the
// library's handle after loading it and ModuleExit before unloading it;
// bundleEntry and bundleExit are the same under their bundle names. Entries
// and exits are counted, so that only the first entry and the last exit reach
// the module's own hooks.
#include "public.sdk/source/main/moduleentry.h"

#include "pluginterfaces/base/fplatform.h"

#include <mutex>

void* moduleHandle = nullptr;

namespace {

std::mutex entryLock;
int entryCount = 0;

bool enter (void* handle)
{
	std::lock_guard<std::mutex> guard (entryLock);
	if (entryCount > 0)
	{
		++entryCount;
		return true;
	}
	moduleHandle = handle;
	if (!InitModule ())
	{
		moduleHandle = nullptr;
		return false;
	}
	entryCount = 1;
	return true;
}

bool leave ()
{
	std::lock_guard<std::mutex> guard (entryLock);
	if (entryCount <= 0)
		return false;
	if (entryCount > 1)
	{
		--entryCount;
		return true;
	}
	if (!DeinitModule ())
		return false;
	entryCount = 0;
	moduleHandle = nullptr;
	return true;
}

} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry (void* sharedLibraryHandle)
{
	return enter (sharedLibraryHandle);
}

SMTG_EXPORT_SYMBOL bool ModuleExit ()
{
	return leave ();
}

SMTG_EXPORT_SYMBOL bool bundleEntry (void* sharedLibraryHandle)
{
	return enter (sharedLibraryHandle);
}

SMTG_EXPORT_SYMBOL bool bundleExit ()
{
	return leave ();
}

} // extern "C"
