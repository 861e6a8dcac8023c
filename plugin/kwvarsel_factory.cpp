// The module's entry: its start and end hooks, the runtime library's module
// hooks, and the plug-in factory with its three classes.
#include "kwvarsel.h"
#include "kwvarsel_controller.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_processor.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/main/moduleentry.h"
#include "public.sdk/source/main/pluginfactory.h"

#include <mutex>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Called when the module is loaded; returning false would make the load fail. The classes are
// registered later, in GetPluginFactory.
bool InitModule ()
{
	return true;
}

bool DeinitModule ()
{
	return true;
}

const char* moduleID ()
{
	return "";
}

void registerModule () {}

namespace {

// A class record; the identifier goes in as 16 bytes, the four words in
// order, most significant byte first.
PClassInfo2 classRecord (const FUID& uid, const char8* category, const char8* name,
                         int32 classFlags, const char8* subCategories, const char8* version,
                         const char8* sdkVersion)
{
	TUID cid = INLINE_UID (uid.getLong1 (), uid.getLong2 (), uid.getLong3 (), uid.getLong4 ());
	// The null argument is the vendor field, which stays empty in the record.
	return PClassInfo2 (cid, PClassInfo::kManyInstances, category, name, classFlags, subCategories,
	                    nullptr, version, sdkVersion);
}

// The factory information's web and mail addresses.
const char8* const kVendorUrl = "https://www.tarvex.example";
const char8* const kVendorEmail = "mailto:support@tarvex.example";

std::mutex factoryLock;

} // namespace

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory ()
{
	// Held until the function returns, so a second thread can neither create another factory nor
	// receive one whose classes are still being registered.
	std::lock_guard<std::mutex> guard (factoryLock);
	if (gPluginFactory)
	{
		// Each call hands out one reference, which the caller has to release.
		gPluginFactory->addRef ();
		return gPluginFactory;
	}

	static PFactoryInfo factoryInfo ("Tarvex International", kVendorUrl, kVendorEmail,
	                                 PFactoryInfo::kUnicode);
	// The new object's initial reference goes to the first caller, so this path needs no addRef.
	gPluginFactory = new CPluginFactory (factoryInfo);

	// The flag tells the host that processor and controller may run apart, for instance in
	// different processes; they must therefore not rely on shared memory.
	static const PClassInfo2 processorClass =
	    classRecord (KwVarselProcessorUID, kVstAudioEffectClass, "Tarvex Varsel",
	                 kDistributable, "Fx|Pan", "1.0.1.1", "VST 3.6.0");
	gPluginFactory->registerClass (&processorClass, KwVarselProcessor::createInstance, nullptr);

	static const PClassInfo2 controllerClass =
	    classRecord (KwVarselControllerUID, kVstComponentControllerClass,
	                 "Tarvex Varsel Controller", 0, "", "1.0.1.1", "VST 3.6.0");
	// This identifier is the one the processor passes to setControllerClass, which is how a host
	// pairs the two; both places have to agree.
	gPluginFactory->registerClass (&controllerClass, KwVarselController::createInstance, nullptr);

	static const PClassInfo2 testFactoryClass =
	    classRecord (KwVarselTestFactory::cid, kTestClass, "Tarvex Varsel Test Factory", 0, "", "",
	                 "");
	// The separate category keeps this class out of the audio effects and lets a test runner find
	// it.
	gPluginFactory->registerClass (&testFactoryClass, KwVarselTestFactory::createInstance,
	                               nullptr);

	return gPluginFactory;
}
