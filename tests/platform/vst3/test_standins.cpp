// The SDK pieces that the packaged subset lacks: TArray, AudioEffect,
// CPluginFactory and the module entry points.
#include "base/source/tarray.h"
#include "pluginterfaces/test/itest.h"
#include "public.sdk/source/main/moduleentry.h"
#include "public.sdk/source/main/pluginfactory.h"
#include "public.sdk/source/vst/vstaudioeffect.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

// The module hooks that the entry points call.
namespace {
// These globals outlive a single test: each ModuleEntry test first sets the counters to zero, and
// the one that makes a hook fail turns its result back to true.
int initCalls = 0;
int deinitCalls = 0;
bool initResult = true;
bool deinitResult = true;
} // namespace

bool InitModule ()
{
	// Counted before the result is returned, so refused calls are included in the totals.
	++initCalls;
	return initResult;
}

bool DeinitModule ()
{
	++deinitCalls;
	return deinitResult;
}

// Both pairs of names work on one entry count, which the tests use by entering through one pair
// and then the other.
extern "C" bool ModuleEntry (void*);
extern "C" bool ModuleExit ();
extern "C" bool bundleEntry (void*);
extern "C" bool bundleExit ();

namespace {

TEST (TArray, KeepsOrder)
{
	TArray<int> a (0, 10);
	EXPECT_TRUE (a.isEmpty ());
	EXPECT_EQ (a.add (5), 0);
	EXPECT_EQ (a.add (7), 1);
	EXPECT_EQ (a.add (5), 2);
	// The return value is the index where the element ended up; 7 and the second 5 move up by one.
	EXPECT_EQ (a.insertAt (1, 9), 1);
	EXPECT_EQ (a.insertAt (99, 1), 4); // out of range appends
	ASSERT_EQ (a.total (), 5);
	EXPECT_EQ (std::vector<int> (a.begin (), a.end ()), (std::vector<int> {5, 9, 7, 5, 1}));
	EXPECT_EQ (a.find (5), 0);
	EXPECT_EQ (a.find (4), -1);
	EXPECT_TRUE (a.remove (5)); // the first one
	EXPECT_EQ (std::vector<int> (a.begin (), a.end ()), (std::vector<int> {9, 7, 5, 1}));
	EXPECT_FALSE (a.remove (42));
	// One removal has left four elements, so -1 and 4 are the nearest indices outside the valid 0
	// to 3.
	EXPECT_FALSE (a.removeAt (-1));
	EXPECT_FALSE (a.removeAt (4));
	EXPECT_TRUE (a.removeAt (3));
	EXPECT_EQ (a[1], 7);
	a.removeAll ();
	EXPECT_EQ (a.total (), 0);
}

// Makes the inherited processSetup public so that the tests can read what setupProcessing stored.
class Effect : public AudioEffect
{
public:
	using AudioEffect::processSetup;
};

TEST (AudioEffect, TypeNameAndInterfaces)
{
	auto* effect = new Effect;
	// Effect declares no class name of its own, so it answers with that of AudioEffect.
	EXPECT_STREQ (effect->isA (), "AudioEffect");
	EXPECT_TRUE (effect->isTypeOf ("AudioEffect", false));
	// With true as second argument the base classes are asked as well.
	EXPECT_TRUE (effect->isTypeOf ("Component", true));
	EXPECT_TRUE (effect->isTypeOf ("FObject", true));
	IAudioProcessor* proc = nullptr;
	ASSERT_EQ (effect->queryInterface (IAudioProcessor::iid, reinterpret_cast<void**> (&proc)), kResultOk);
	IComponent* comp = nullptr;
	ASSERT_EQ (proc->queryInterface (IComponent::iid, reinterpret_cast<void**> (&comp)), kResultOk);
	// One reference comes from new and one from each queryInterface. The second query goes through
	// the first interface, as both must lead to the same object.
	EXPECT_EQ (effect->getRefCount (), 3);
	comp->release ();
	proc->release ();
	// proc has been released but may still be used, because the reference from new keeps the
	// object alive until the end of the test.
	EXPECT_EQ (proc->getLatencySamples (), 0u);
	EXPECT_EQ (proc->getTailSamples (), kNoTail);
	ProcessData data;
	// The base class does no processing, so a derived effect has to override process.
	EXPECT_EQ (proc->process (data), kNotImplemented);
	effect->release ();
}

TEST (AudioEffect, SetupProcessing)
{
	auto* effect = new Effect;
	EXPECT_EQ (effect->processSetup.sampleRate, 44100.0);
	EXPECT_EQ (effect->processSetup.symbolicSampleSize, kSample32);
	ProcessSetup good {kOffline, kSample32, 256, 96000};
	EXPECT_EQ (effect->setupProcessing (good), kResultOk);
	EXPECT_EQ (effect->processSetup.sampleRate, 96000.0);
	EXPECT_EQ (effect->processSetup.maxSamplesPerBlock, 256);
	// Each setup has one fault: 64-bit samples, or a rate that is zero, negative, infinite or NaN.
	for (ProcessSetup bad : {ProcessSetup {kRealtime, kSample64, 512, 48000},
	                         ProcessSetup {kRealtime, kSample32, 512, 0},
	                         ProcessSetup {kRealtime, kSample32, 512, -1},
	                         ProcessSetup {kRealtime, kSample32, 512, std::numeric_limits<double>::infinity ()},
	                         ProcessSetup {kRealtime, kSample32, 512, std::nan ("")}})
	{
		EXPECT_EQ (effect->setupProcessing (bad), kResultFalse);
		// A refused setup leaves the last accepted one in place.
		EXPECT_EQ (effect->processSetup.sampleRate, 96000.0);
	}
	effect->release ();
}

TEST (AudioEffect, Buses)
{
	auto* effect = new Effect;
	AudioBus* in = effect->addAudioInput (u"In", SpeakerArr::kMono);
	effect->addAudioOutput (u"Out", SpeakerArr::kStereo, kAux, 0);
	ASSERT_NE (in, nullptr);
	// The effect keeps the bus; the pointer returned on adding is the same one a lookup gives, and
	// the test does not release it.
	EXPECT_EQ (effect->getAudioInput (0), in);
	EXPECT_EQ (effect->getAudioInput (1), nullptr);
	EXPECT_EQ (effect->getAudioOutput (-1), nullptr);
	BusInfo info {};
	ASSERT_EQ (effect->getBusInfo (kAudio, kOutput, 0, info), kResultTrue);
	EXPECT_EQ (info.busType, kAux);
	EXPECT_EQ (info.channelCount, 2);

	SpeakerArrangement arr = 0;
	EXPECT_EQ (effect->getBusArrangement (kInput, 0, arr), kResultTrue);
	EXPECT_EQ (arr, SpeakerArr::kMono);
	EXPECT_EQ (effect->getBusArrangement (kInput, 1, arr), kResultFalse);
	// The cast makes a direction that is neither input nor output, which is a bad argument,
	// whereas a bus index out of range just gives kResultFalse.
	EXPECT_EQ (effect->getBusArrangement (static_cast<BusDirection> (3), 0, arr), kInvalidArgument);

	SpeakerArrangement stereo = SpeakerArr::kStereo;
	SpeakerArrangement two[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
	// A negative count, or a null array with a count above zero, is a bad argument. Two input
	// arrangements for one input bus are well formed but refused.
	EXPECT_EQ (effect->setBusArrangements (&stereo, -1, &stereo, 1), kInvalidArgument);
	EXPECT_EQ (effect->setBusArrangements (nullptr, 1, &stereo, 1), kInvalidArgument);
	EXPECT_EQ (effect->setBusArrangements (two, 2, &stereo, 1), kResultFalse);
	// The refused call must not have changed the input bus on the way.
	EXPECT_EQ (effect->getAudioInput (0)->getArrangement (), SpeakerArr::kMono);
	EXPECT_EQ (effect->setBusArrangements (&stereo, 1, &stereo, 1), kResultTrue);
	EXPECT_EQ (effect->getAudioInput (0)->getArrangement (), SpeakerArr::kStereo);
	// Null arrays are accepted when both counts are zero.
	EXPECT_EQ (effect->setBusArrangements (nullptr, 0, nullptr, 0), kResultTrue);
	effect->release ();
}

// A class for the factory to create.
class Thing : public FObject
{
public:
	// Counts the living objects, so a test can tell whether the factory left one behind.
	static int alive;
	Thing () { ++alive; }
	~Thing () override { --alive; }
	// Has the signature the factory expects. The reference from new passes to the caller, and the
	// context is stored so that a test can see what was handed in.
	static FUnknown* create (void* context)
	{
		auto* thing = new Thing;
		thing->context = context;
		return thing->unknownCast ();
	}
	void* context = nullptr;
	OBJ_METHODS (Thing, FObject)
};
int Thing::alive = 0;

const FUID kThingUID (0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);

PClassInfo2 thingInfo (const char8* name)
{
	// The class ID is the same on every call; just the name differs.
	TUID cid;
	kThingUID.toTUID (cid);
	return PClassInfo2 (cid, PClassInfo::kManyInstances, "Thing Class", name, 4, "Sub", "Maker",
	                    "2.0", "VST 3.6.0");
}

TEST (CPluginFactory, RegistersAndDescribesClasses)
{
	PFactoryInfo fi ("Maker", "https://maker.example", "mailto:a@maker.example", PFactoryInfo::kUnicode);
	auto* factory = new CPluginFactory (fi);
	// The cast picks the overload, since a bare nullptr would fit several.
	EXPECT_FALSE (factory->registerClass (static_cast<const PClassInfo2*> (nullptr), Thing::create));
	PClassInfo2 info2 = thingInfo ("Thing");
	EXPECT_FALSE (factory->registerClass (&info2, nullptr));
	EXPECT_TRUE (factory->registerClass (&info2, Thing::create));
	TUID otherCid = {9};
	PClassInfo v1 (otherCid, 1, "Other Class", "Other");
	EXPECT_TRUE (factory->registerClass (&v1, Thing::create));
	PClassInfoW w;
	w.fromAscii (thingInfo ("Wide"));
	// A character outside ASCII makes the conversion between UTF-16 and UTF-8 matter for this
	// class.
	w.name[0] = 0x00C4; // "Äide"
	EXPECT_TRUE (factory->registerClass (&w, Thing::create));

	// The first and the third class share one class ID, so registering does not turn duplicates
	// away.
	ASSERT_EQ (factory->countClasses (), 3);
	EXPECT_TRUE (factory->isClassRegistered (kThingUID));
	EXPECT_FALSE (factory->isClassRegistered (FUID (1, 2, 3, 4)));

	PFactoryInfo got;
	ASSERT_EQ (factory->getFactoryInfo (&got), kResultOk);
	EXPECT_STREQ (got.vendor, "Maker");
	EXPECT_EQ (factory->getFactoryInfo (nullptr), kInvalidArgument);

	PClassInfo2 c2;
	ASSERT_EQ (factory->getClassInfo2 (0, &c2), kResultOk);
	// All bytes are compared, including those behind the string ends, so the record must come back
	// exactly as registered.
	EXPECT_EQ (std::memcmp (&c2, &info2, sizeof c2), 0);
	ASSERT_EQ (factory->getClassInfo2 (1, &c2), kResultOk);
	EXPECT_STREQ (c2.name, "Other");
	// The older record type has no version field, so the text is empty.
	EXPECT_STREQ (c2.version, "");
	ASSERT_EQ (factory->getClassInfo2 (2, &c2), kResultOk);
	// The first UTF-16 unit takes two bytes in UTF-8.
	EXPECT_STREQ (c2.name, "\xC3\x84ide");
	EXPECT_STREQ (c2.vendor, "Maker");
	// The index equals the class count and is the first one out of range.
	EXPECT_EQ (factory->getClassInfo2 (3, &c2), kInvalidArgument);

	PClassInfoW cw;
	ASSERT_EQ (factory->getClassInfoUnicode (0, &cw), kResultOk);
	// The other direction: a class registered with 8-bit text is widened on request.
	EXPECT_EQ (cw.name[0], u'T');
	EXPECT_EQ (cw.classFlags, 4u);
	PClassInfo c1;
	ASSERT_EQ (factory->getClassInfo (1, &c1), kResultOk);
	EXPECT_EQ (c1.cardinality, 1);
	EXPECT_EQ (factory->getClassInfo (-1, &c1), kInvalidArgument);

	factory->removeAllClasses ();
	EXPECT_EQ (factory->countClasses (), 0);
	// Zero means that the reference from new was the last one and the factory is gone.
	EXPECT_EQ (factory->release (), 0u);
}

TEST (CPluginFactory, CreatesInstancesWithOneReference)
{
	auto* factory = new CPluginFactory (PFactoryInfo ());
	PClassInfo2 info = thingInfo ("Thing");
	int context = 0;
	// The last argument is passed on to Thing::create for each object made.
	factory->registerClass (&info, Thing::create, &context);

	FUnknown* obj = nullptr;
	ASSERT_EQ (factory->createInstance (info.cid, FUnknown::iid, reinterpret_cast<void**> (&obj)), kResultOk);
	ASSERT_NE (obj, nullptr);
	Thing* thing = FCast<Thing> (obj);
	ASSERT_NE (thing, nullptr);
	EXPECT_EQ (thing->context, &context);
	// The one reference belongs to the caller. If the reference from new stayed beside the one for
	// the requested interface, the count would be 2 and the release below would not delete the
	// object.
	EXPECT_EQ (thing->getRefCount (), 1);
	obj->release ();
	EXPECT_EQ (Thing::alive, 0);

	// An interface the object lacks: nothing handed out, nothing left alive.
	void* none = reinterpret_cast<void*> (1);
	EXPECT_EQ (factory->createInstance (info.cid, IPluginFactory::iid, &none), kNoInterface);
	// The pointer started as non-null, so this shows that a failed call clears it.
	EXPECT_EQ (none, nullptr);
	EXPECT_EQ (Thing::alive, 0);
	TUID unknown = {7};
	none = reinterpret_cast<void*> (1);
	EXPECT_EQ (factory->createInstance (unknown, FUnknown::iid, &none), kNoInterface);
	EXPECT_EQ (none, nullptr);
	EXPECT_EQ (factory->createInstance (info.cid, FUnknown::iid, nullptr), kInvalidArgument);
	factory->release ();
}

TEST (CPluginFactory, InterfacesHostContextAndTheGlobal)
{
	auto* factory = new CPluginFactory (PFactoryInfo ());
	// The test fills the global by hand to see the factory clear it when it is destroyed.
	gPluginFactory = factory;
	for (const FUID* iid : {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid})
	{
		void* obj = nullptr;
		ASSERT_EQ (factory->queryInterface (*iid, &obj), kResultOk);
		EXPECT_EQ (obj, static_cast<IPluginFactory3*> (factory));
		// Gives back the reference from queryInterface; otherwise the counts expected below would
		// be too high.
		static_cast<FUnknown*> (obj)->release ();
	}
	void* obj = reinterpret_cast<void*> (1);
	EXPECT_EQ (factory->queryInterface (ITest::iid, &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);

	auto* context = new Thing;
	EXPECT_EQ (factory->setHostContext (context->unknownCast ()), kResultOk);
	// The factory takes its own reference to the context.
	EXPECT_EQ (context->getRefCount (), 2);
	EXPECT_EQ (factory->addRef (), 2u);
	EXPECT_EQ (factory->release (), 1u);
	// The last release clears the global and gives the context back.
	EXPECT_EQ (factory->release (), 0u);
	EXPECT_EQ (gPluginFactory, nullptr);
	EXPECT_EQ (context->getRefCount (), 1);
	context->release ();
}

TEST (ModuleEntry, CountsEntriesAndExits)
{
	initCalls = deinitCalls = 0;
	int handle = 0;
	// An exit without an entry fails and must not call DeinitModule.
	EXPECT_FALSE (ModuleExit ()); // not entered
	EXPECT_TRUE (ModuleEntry (&handle));
	EXPECT_EQ (moduleHandle, &handle);
	// A second entry raises the count from 1 to 2. It neither calls InitModule again nor replaces
	// the stored handle by null.
	EXPECT_TRUE (bundleEntry (nullptr));
	EXPECT_EQ (initCalls, 1);
	EXPECT_EQ (moduleHandle, &handle);
	// The first exit lowers the count to 1; the second one calls DeinitModule and clears the
	// handle.
	EXPECT_TRUE (bundleExit ());
	EXPECT_EQ (deinitCalls, 0);
	EXPECT_TRUE (ModuleExit ());
	EXPECT_EQ (deinitCalls, 1);
	EXPECT_EQ (moduleHandle, nullptr);
	EXPECT_FALSE (ModuleExit ());
	EXPECT_EQ (deinitCalls, 1);
}

TEST (ModuleEntry, FailingHooks)
{
	initCalls = deinitCalls = 0;
	initResult = false;
	EXPECT_FALSE (ModuleEntry (nullptr));
	// An entry whose hook fails does not count, so there is nothing to exit from.
	EXPECT_FALSE (ModuleExit ());
	initResult = true;
	EXPECT_TRUE (ModuleEntry (nullptr));
	// An exit whose hook fails stays entered; a later exit can succeed.
	deinitResult = false;
	EXPECT_FALSE (ModuleExit ());
	deinitResult = true;
	EXPECT_TRUE (ModuleExit ());
	// Each hook ran twice, once refusing and once succeeding. The exit after the failed entry
	// never reached DeinitModule.
	EXPECT_EQ (initCalls, 2);
	EXPECT_EQ (deinitCalls, 2);
}

TEST (TestInterfaces, IdentifiersAndCategory)
{
	// TUID holds plain chars, so they are read as uint8 to compare with values above 0x7F.
	auto bytes = [] (const FUID& id) {
		TUID t;
		id.toTUID (t);
		return std::vector<uint8> (reinterpret_cast<uint8*> (t), reinterpret_cast<uint8*> (t) + 16);
	};
	// Comparing single bytes also fixes their order in memory; the identifiers below are compared
	// as whole FUID objects.
	EXPECT_EQ (bytes (ITest::iid), (std::vector<uint8> {0xFE, 0x64, 0xFC, 0x19, 0x95, 0x68, 0x4F, 0x53,
	                                                    0xAA, 0xA7, 0x8D, 0xC8, 0x72, 0x28, 0x33, 0x8E}));
	EXPECT_EQ (ITestResult::iid, FUID (0x69796279, 0xF651418B, 0xB24D79B7, 0xD7C527F4));
	EXPECT_EQ (ITestSuite::iid, FUID (0x5CA7106F, 0x98784AA5, 0xB4D30D71, 0x2F5F1498));
	EXPECT_EQ (ITestFactory::iid, FUID (0xAB483D3A, 0x15264650, 0xBF86EEF6, 0x9A327A93));
	EXPECT_STREQ (kTestClass, "Test Class");
}

} // namespace
