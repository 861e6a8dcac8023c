// The built bundle, loaded through the test host as a VST3 host loads it.
#include "kwvarsel.h"
#include "kwvarsel_controller.h"
#include "kwvarsel_processor.h"

#include "alloccount.h"
#include "fakes.h"
#include "kwhost.h"
#include "nosyscall.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace kwhost;

namespace {

// The id under which the blocks below send their pan changes.
const Vst::ParamID kPan = 100;
// The plug-in and the reference filters must run at the same rate, or their outputs would differ.
const double kRate = 44100;

// As a parameter a TUID is only a pointer, so the length of 16 is spelled out. A vector can be
// compared by value and printed by the test framework.
std::vector<uint8> bytesOf (const TUID cid)
{
	return std::vector<uint8> (reinterpret_cast<const uint8*> (cid), reinterpret_cast<const uint8*> (cid) + 16);
}

// Loads the bundle anew for each test and finds the effect by its category. The plug-ins are
// locals of the tests, so they are destroyed before the module member that holds their code.
class Bundle : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = Module::load (KW_BUNDLE_DIR, error);
		// A failed ASSERT here keeps the test body from running with a null module.
		ASSERT_TRUE (module) << error;
		ASSERT_TRUE (module->findClass (kVstAudioEffectClass, effectCid));
	}

	// On failure this reports the error and returns null, so callers must check before use.
	std::unique_ptr<Plugin> newPlugin (Vst::IComponentHandler* handler = nullptr)
	{
		std::string error;
		auto plugin = Plugin::create (module->factory (), effectCid, handler, error);
		EXPECT_TRUE (plugin) << error;
		return plugin;
	}

	// A plug-in set up for blocks of up to maxBlock samples and active.
	std::unique_ptr<Plugin> activePlugin (int32 maxBlock)
	{
		auto plugin = newPlugin ();
		if (plugin)
		{
			// The order matters: rate and block size have to be known before the component becomes
			// active.
			EXPECT_EQ (plugin->setup (kRate, maxBlock), kResultOk);
			EXPECT_EQ (plugin->activate (), kResultOk);
		}
		return plugin;
	}

	std::unique_ptr<Module> module;
	TUID effectCid;
};

TEST_F (Bundle, ExportsOnlyTheEntryPoints)
{
	for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "bundleEntry", "bundleExit"})
		EXPECT_NE (module->symbol (name), nullptr) << name;
	// Names internal to the bundle, plain and mangled, must stay hidden, since another plug-in in
	// the same host process could define the same ones.
	for (const char* name : {"InitModule", "_Z10InitModulev", "_Z8moduleIDv", "gPluginFactory"})
		EXPECT_EQ (module->symbol (name), nullptr) << name;
}

TEST_F (Bundle, FactoryInformation)
{
	PFactoryInfo info;
	ASSERT_EQ (module->factory ()->getFactoryInfo (&info), kResultOk);
	EXPECT_STREQ (info.vendor, "Tarvex International");
	// Only the scheme of the two addresses is checked, not the rest.
	EXPECT_EQ (std::strncmp (info.url, "https://", 8), 0);
	EXPECT_EQ (std::strncmp (info.email, "mailto:", 7), 0);
	EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

TEST_F (Bundle, ClassRecords)
{
	struct Expected
	{
		std::vector<uint8> cid;
		const char* category;
		const char* name;
		uint32 flags;
		const char* subCategories;
		const char* version;
		const char* sdkVersion;
	};
	// The order counts: entry i is compared with class i of the factory.
	const Expected expected[] = {
	    {{0xC3, 0x56, 0xA2, 0x47, 0xA6, 0x96, 0x41, 0x7F, 0xBA, 0x6D, 0xB9, 0x5A, 0x1B, 0x8D, 0xDC, 0x69},
	     "Audio Module Class", "Tarvex Varsel", 1, "Fx|Pan", "1.0.1.1", "VST 3.6.0"},
	    {{0x79, 0xE7, 0x76, 0xE5, 0xEC, 0xD6, 0x4C, 0x06, 0xBB, 0x7F, 0x0A, 0x47, 0x69, 0x54, 0x10, 0x53},
	     "Component Controller Class", "Tarvex Varsel Controller", 0, "", "1.0.1.1", "VST 3.6.0"},
	    {{0x74, 0x73, 0x1D, 0xBC, 0x99, 0xE6, 0x4A, 0x00, 0x91, 0x36, 0x24, 0x18, 0xE7, 0x30, 0x10, 0x87},
	     "Test Class", "Tarvex Varsel Test Factory", 0, "", "", ""},
	};
	IPluginFactory* factory = module->factory ();
	ASSERT_EQ (factory->countClasses (), 3);
	// Each FUnknownPtr queries the factory for a newer interface and releases it at the end of the
	// test; it is null if the interface is missing.
	FUnknownPtr<IPluginFactory2> factory2 (factory);
	FUnknownPtr<IPluginFactory3> factory3 (factory);
	ASSERT_TRUE (factory2);
	ASSERT_TRUE (factory3);
	for (int32 i = 0; i < 3; ++i)
	{
		// The same record is read through three generations of the interface, which must agree.
		// The first carries only id, cardinality, category and name; the last has its texts in
		// UTF-16, hence toUtf8.
		const Expected& e = expected[i];
		PClassInfo info;
		ASSERT_EQ (factory->getClassInfo (i, &info), kResultOk);
		EXPECT_EQ (bytesOf (info.cid), e.cid) << i;
		EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
		EXPECT_STREQ (info.category, e.category);
		EXPECT_STREQ (info.name, e.name);

		PClassInfo2 info2;
		ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
		EXPECT_EQ (bytesOf (info2.cid), e.cid) << i;
		EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
		EXPECT_STREQ (info2.category, e.category);
		EXPECT_STREQ (info2.name, e.name);
		EXPECT_EQ (info2.classFlags, e.flags);
		EXPECT_STREQ (info2.subCategories, e.subCategories);
		EXPECT_STREQ (info2.vendor, "");
		EXPECT_STREQ (info2.version, e.version);
		EXPECT_STREQ (info2.sdkVersion, e.sdkVersion);

		PClassInfoW infoW;
		ASSERT_EQ (factory3->getClassInfoUnicode (i, &infoW), kResultOk);
		EXPECT_EQ (bytesOf (infoW.cid), e.cid) << i;
		EXPECT_EQ (toUtf8 (infoW.name), e.name);
		EXPECT_STREQ (infoW.subCategories, e.subCategories);
		EXPECT_EQ (toUtf8 (infoW.version), e.version);
		EXPECT_EQ (toUtf8 (infoW.sdkVersion), e.sdkVersion);
		EXPECT_EQ (toUtf8 (infoW.vendor), "");
	}
	PClassInfo2 none;
	// Valid indices are 0 to 2, so 3 and -1 are the nearest ones outside.
	EXPECT_NE (factory2->getClassInfo2 (3, &none), kResultOk);
	EXPECT_NE (factory2->getClassInfo2 (-1, &none), kResultOk);
}

TEST_F (Bundle, FactoryIsSharedAndRebuiltAfterTheLastRelease)
{
	auto getFactory = reinterpret_cast<GetFactoryProc> (module->symbol ("GetPluginFactory"));
	IPluginFactory* held = module->factory ();
	// Returns the same object with one more reference. With the module's own that makes two, so
	// addRef below reports 3 and the two releases report 2 and 1.
	IPluginFactory* again = getFactory ();
	EXPECT_EQ (again, held);
	// addRef and release report the count: one more than before.
	EXPECT_EQ (again->addRef (), 3u);
	EXPECT_EQ (again->release (), 2u);
	EXPECT_EQ (again->release (), 1u);

	// The last release destroys the factory; the next call builds a new one
	// with the same classes.
	EXPECT_EQ (module->takeFactory ()->release (), 0u);
	// The old pointers held and again are dangling from here on; only fresh may be used.
	IPluginFactory* fresh = getFactory ();
	ASSERT_NE (fresh, nullptr);
	EXPECT_EQ (fresh->countClasses (), 3);
	PClassInfo info;
	ASSERT_EQ (fresh->getClassInfo (0, &info), kResultOk);
	EXPECT_STREQ (info.name, "Tarvex Varsel");
	// Nobody else holds the new factory, so the first release destroys it.
	EXPECT_EQ (fresh->release (), 0u);
}

TEST_F (Bundle, CreateInstance)
{
	IPluginFactory* factory = module->factory ();
	struct Case
	{
		int32 index;
		// The interface asked for. The effect class appears twice because one object serves as
		// both component and audio processor.
		const TUID& iid;
	};
	const Case cases[] = {{0, Vst::IAudioProcessor::iid}, {0, Vst::IComponent::iid},
	                      {1, Vst::IEditController::iid}, {2, ITestFactory::iid}};
	for (const Case& c : cases)
	{
		PClassInfo info;
		ASSERT_EQ (factory->getClassInfo (c.index, &info), kResultOk);
		FUnknown* obj = nullptr;
		ASSERT_EQ (factory->createInstance (info.cid, c.iid, reinterpret_cast<void**> (&obj)), kResultOk);
		ASSERT_NE (obj, nullptr);
		// The caller holds the only reference.
		EXPECT_EQ (obj->addRef (), 2u);
		// Back to the caller's single reference; the next release must destroy the object.
		EXPECT_EQ (obj->release (), 1u);
		EXPECT_EQ (obj->release (), 0u);
	}
	TUID unknown = {1, 2, 3};
	// Starts as a non-null value, so the null found afterwards shows that the failed call cleared
	// it.
	void* obj = reinterpret_cast<void*> (1);
	EXPECT_EQ (factory->createInstance (unknown, FUnknown::iid, &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
	PClassInfo info;
	factory->getClassInfo (1, &info);
	obj = reinterpret_cast<void*> (1);
	// The class exists this time, but the controller is no audio processor. That fails in the same
	// way as an unknown class.
	EXPECT_EQ (factory->createInstance (info.cid, Vst::IAudioProcessor::iid, &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
}

TEST_F (Bundle, EntryAndExitAreCounted)
{
	using EntryProc = bool (*) (void*);
	using ExitProc = bool (*) ();
	auto entry = reinterpret_cast<EntryProc> (module->symbol ("bundleEntry"));
	auto exit = reinterpret_cast<ExitProc> (module->symbol ("bundleExit"));
	// An extra entry and exit on top of the one made at loading; they must balance, so that the
	// module stays initialized for the unload.
	EXPECT_TRUE (entry (nullptr));
	EXPECT_TRUE (exit ());
	// The module's own exit comes at unload.
}

// Runs a block of `n` samples of a test signal; returns L and R.
struct Output
{
	// The input is kept beside the outputs, because the block's buffers are reused by the next
	// run.
	std::vector<float> in, L, R;
};

Output runBlock (Plugin& plugin, ProcessBlock& block, int32 n, double pan, int32 start)
{
	// A NaN pan means that no change is sent, so the plug-in keeps its angle. The start index
	// continues the sine from the previous block, so successive blocks form one signal, as the
	// filter's memory requires.
	block.prepare (n);
	for (int32 i = 0; i < n; ++i)
		block.input (0)[i] = static_cast<float> (0.7 * std::sin (0.05 * (start + i)) + 0.1);
	// The change is placed at offset 0, and the plug-in ramps to it over the whole block.
	if (!std::isnan (pan))
		block.changes ().addPoint (kPan, 0, pan);
	EXPECT_EQ (plugin.process (block), kResultOk);
	Output out;
	out.in.assign (block.input (0), block.input (0) + n);
	out.L.assign (block.output (0), block.output (0) + n);
	out.R.assign (block.output (1), block.output (1) + n);
	return out;
}

// The law's outputs, with a reference filter that has seen the same input.
void expectLaw (const Output& out, const std::vector<double>& angles, LowPassFilter& ref)
{
	const double G = VarselLaw::gain;
	for (size_t i = 0; i < angles.size (); ++i)
	{
		// The filter is fed on every sample, even where its output goes unused, since its state
		// depends on all earlier input.
		double a = angles[i], x = out.in[i], lp = ref.y (x);
		double gL = VarselLaw::eval (a), gR = VarselLaw::eval (-a);
		// Only the far channel beyond 30 degrees is filtered and boosted: the left one above 30,
		// the right one below -30. At exactly 30 or -30 both are plain gains.
		double L = a < -30 ? x * gL : a > 30 ? lp * (gL * G) : gL * x;
		double R = a < -30 ? lp * (gR * G) : x * gR;
		// Compared exactly, without a tolerance. The products above therefore keep their grouping
		// in double and are narrowed once at the end; grouping them otherwise could change the
		// last bit.
		ASSERT_EQ (out.L[i], static_cast<float> (L)) << "angle " << a << " sample " << i;
		ASSERT_EQ (out.R[i], static_cast<float> (R)) << "angle " << a << " sample " << i;
	}
}

TEST_F (Bundle, PansByTheLawAtManyAngles)
{
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	// Knots, between knots, exactly +-30, beyond +-30 with filter and boost.
	for (double angle : {-90.0, -85.0, -62.5, -30.0, -12.5, 0.0, 5.0, 30.0, 47.5, 87.5, 90.0})
	{
		// A new plug-in for each angle starts in the centre with an empty filter, just like the
		// new reference.
		auto plugin = activePlugin (512);
		ASSERT_TRUE (plugin);
		ProcessBlock block (512);
		LowPassFilter ref (kRate, 1000);
		// Maps -90..90 to 0..1, so 47.5 becomes 137.5 / 180. Going back may not give exactly 47.5,
		// which is why the angle is computed again from the value.
		double value = (angle + 90.0) / 180.0;
		// The value's angle as the parameter computes it.
		double a = value * 180.0 - 90.0;
		Output first = runBlock (*plugin, block, 256, value, 0);
		// The expected angle runs linearly from 0 towards a and stops one step short: for a = 90,
		// sample 128 is at 45 and sample 255 at about 89.65.
		std::vector<double> ramp;
		for (int i = 0; i < 256; ++i)
			ramp.push_back (((256.0 - i) * 0.0 + i * a) / 256.0);
		if (a == 0.0)
			ramp.assign (256, 0.0);
		expectLaw (first, ramp, ref);
		// Without a new change, the second block stays at the target from its first sample on.
		Output second = runBlock (*plugin, block, 512, nan, 256);
		expectLaw (second, std::vector<double> (512, a), ref);
	}
}

TEST_F (Bundle, KnownValuesAtTheEdges)
{
	auto plugin = activePlugin (64);
	ASSERT_TRUE (plugin);
	ProcessBlock block (64);
	LowPassFilter ref (kRate, 1000);
	block.prepare (0);
	// Value 0 is -90 degrees, fully left.
	block.changes ().addPoint (kPan, 0, 0.0);
	plugin->process (block); // an empty block takes the change
	Output ramp = runBlock (*plugin, block, 64, std::numeric_limits<double>::quiet_NaN (), 0);
	// The ramp's outputs are not checked here, but its input must still pass through the reference
	// filter to bring it to the same state.
	for (int i = 0; i < 64; ++i)
		ref.y (ramp.in[i]);
	Output left = runBlock (*plugin, block, 64, std::numeric_limits<double>::quiet_NaN (), 64);
	for (int i = 0; i < 64; ++i)
	{
		double x = left.in[i];
		double lp = ref.y (x);
		// The gains are written out as numbers. expectLaw takes them from VarselLaw and would
		// follow a change there without notice; this test would fail.
		EXPECT_EQ (left.L[i], static_cast<float> (x * 1.25527334));
		// The right channel is the far one: filtered, inverted by its negative gain, and boosted.
		EXPECT_EQ (left.R[i], static_cast<float> (lp * (-0.6000523 * 1.125214)));
	}
}

TEST_F (Bundle, RampAcrossABlockAndEmptyBlocks)
{
	auto plugin = activePlugin (64);
	ASSERT_TRUE (plugin);
	ProcessBlock block (64);
	LowPassFilter ref (kRate, 1000);
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	// Value 1.0 is 90 degrees, reached over 4 samples in steps of 22.5.
	expectLaw (runBlock (*plugin, block, 4, 1.0, 0), {0, 22.5, 45, 67.5}, ref);
	expectLaw (runBlock (*plugin, block, 4, nan, 4), {90, 90, 90, 90}, ref);
	// An empty block with a change: nothing written, the next block ramps.
	block.prepare (0);
	// Value 0.5 is the centre. With no samples to ramp over, the change has to wait.
	block.changes ().addPoint (kPan, 0, 0.5);
	EXPECT_EQ (plugin->process (block), kResultOk);
	block.prepare (0);
	// A second empty block, this time without a change, must not drop the waiting ramp.
	EXPECT_EQ (plugin->process (block), kResultOk);
	// The ramp starts from the old 90 and falls by 22.5 a sample, so 0 is reached only in the next
	// block.
	expectLaw (runBlock (*plugin, block, 4, nan, 8), {90, 67.5, 45, 22.5}, ref);
	expectLaw (runBlock (*plugin, block, 2, nan, 12), {0, 0}, ref);
}

TEST_F (Bundle, ProcessAllocatesNothingAndLocksNothing)
{
	auto plugin = activePlugin (512);
	ASSERT_TRUE (plugin);
	ProcessBlock block (512);
	ResourceCounts counts;
	{
		// Creating the plug-in and the block is left outside the scope; sending the changes and
		// processing are counted.
		CountingScope scope;
		for (int b = 0; b < 64; ++b)
		{
			// Every eighth block is empty and every third carries a change, with values from 0 to
			// 1 in tenths, so the two also meet in different combinations.
			block.prepare (b % 8 == 7 ? 0 : 512);
			if (b % 3 == 0)
				block.changes ().addPoint (kPan, 0, (b % 11) / 10.0);
			plugin->process (block);
		}
		// Copied while the scope is open, and checked only after it closes.
		counts = scope.counts ();
	}
	EXPECT_EQ (counts.allocations, 0);
	EXPECT_EQ (counts.locks, 0);

	// The counter does see allocations and locks made inside the module:
	// creating an object allocates, and GetPluginFactory takes a lock.
	ResourceCounts probe;
	{
		CountingScope scope;
		FUnknown* obj = nullptr;
		module->factory ()->createInstance (effectCid, FUnknown::iid, reinterpret_cast<void**> (&obj));
		auto getFactory = reinterpret_cast<GetFactoryProc> (module->symbol ("GetPluginFactory"));
		IPluginFactory* factory = getFactory ();
		// Read before the releases, so the numbers stand for creating the object and fetching the
		// factory alone.
		probe = scope.counts ();
		factory->release ();
		obj->release ();
	}
	EXPECT_GE (probe.allocations, 1);
	EXPECT_GE (probe.locks, 1);
}

TEST_F (Bundle, ProcessMakesNoSystemCall)
{
	auto plugin = activePlugin (512);
	ASSERT_TRUE (plugin);
	ProcessBlock block (512);
	int32 blocks = 0;
	// The counter is captured by reference, so the pattern of empty blocks and changes carries on
	// from call to call.
	auto step = [&] {
		block.prepare (blocks % 8 == 7 ? 0 : 512);
		if (blocks % 3 == 0)
			block.changes ().addPoint (kPan, 0, (blocks % 11) / 10.0);
		plugin->process (block);
		++blocks;
	};
	std::string why;
	EXPECT_TRUE (kwhost::runsWithoutSystemCalls (step, [&] {
		for (int b = 0; b < 64; ++b)
			step ();
	}, why)) << why;

	// The check does catch a system call.
	EXPECT_FALSE (kwhost::runsWithoutSystemCalls ([] {}, [] { (void)getpid (); }, why));
}

// Runs the bundle's self-test on a component and a controller, as a test
// runner does, and returns the number of passed tests.
struct SelfTestRun
{
	size_t tests = 0;
	int passed = 0;
	// Taken from the provider after the run. The tests expect 0, meaning that the objects it
	// handed out were given back.
	int outstanding = 0;
	std::string name, description;
	std::vector<std::string> messages, errors;
};

SelfTestRun runSelfTest (Module& module, Vst::IComponent* component, Vst::IEditController* controller,
                         bool controllerAfterComponent = false)
{
	SelfTestRun r;
	// The test class is found by its category, in the way a runner discovers it.
	TUID testCid;
	EXPECT_TRUE (module.findClass (kTestClass, testCid));
	ITestFactory* testFactory = nullptr;
	EXPECT_EQ (module.factory ()->createInstance (testCid, ITestFactory::iid, reinterpret_cast<void**> (&testFactory)),
	           kResultOk);
	// Without a factory the empty result goes back with tests at 0, which the callers' first
	// ASSERT catches.
	if (!testFactory)
		return r;
	// The provider, the suite and the result are reference counted, so they are made with new and
	// released at the end.
	auto* provider = new FakePlugProvider (component, controller);
	provider->controllerAfterComponent = controllerAfterComponent;
	auto* suite = new FakeTestSuite;
	EXPECT_EQ (testFactory->createTests (provider, suite), kResultOk);
	testFactory->release (); // a runner lets go of the factory before running
	auto* result = new FakeTestResult;
	r.tests = suite->tests.size ();
	// Guards the access to the first test when none was registered.
	if (r.tests > 0)
	{
		r.name = suite->tests[0].name;
		r.description = toUtf8 (suite->tests[0].test->getDescription ());
	}
	r.passed = suite->runAll (result);
	// Copied out before the release below can destroy the result object.
	r.messages = result->messages;
	r.errors = result->errors;
	r.outstanding = provider->outstanding;
	result->release ();
	suite->release ();
	provider->release ();
	return r;
}

TEST_F (Bundle, SelfTestPassesWithTheBundlesObjects)
{
	// Also with a provider that has the controller only once the component
	// has been asked for, as the SDK's own provider does.
	for (bool controllerAfterComponent : {false, true})
	{
		SCOPED_TRACE (controllerAfterComponent ? "controller after component" : "both at once");
		auto plugin = newPlugin ();
		SelfTestRun r = runSelfTest (*module, plugin->component (), plugin->controller (),
		                             controllerAfterComponent);
		// Checked first and fatally, as the name and description mean nothing without a test.
		ASSERT_EQ (r.tests, 1u);
		EXPECT_EQ (r.name, "KwVarselTest");
		EXPECT_EQ (r.description, "Tarvex Varsel Test");
		EXPECT_EQ (r.passed, 1);
		EXPECT_EQ (r.messages, (std::vector<std::string> {"Correct IEditController", "Correct IComponent"}));
		EXPECT_TRUE (r.errors.empty ());
		EXPECT_EQ (r.outstanding, 0);
	}
}

TEST_F (Bundle, SelfTestFailsWithForeignObjects)
{
	// Objects of the same classes, built into this test program rather than
	// into the bundle: the bundle's test does not know them.
	auto* proc = new Vst::KwVarselProcessor;
	// Neither object is initialized; the run needs only their types. Each starts with the one
	// reference released at the end.
	auto* ctrl = new Vst::KwVarselController;
	SelfTestRun r = runSelfTest (*module, proc, ctrl);
	ASSERT_EQ (r.tests, 1u);
	EXPECT_EQ (r.passed, 0);
	// Both objects are reported, so the first failure does not stop the check of the second.
	EXPECT_EQ (r.errors, (std::vector<std::string> {"Unknown IEditController", "Unknown IComponent"}));
	// A failed run has to give its objects back as well.
	EXPECT_EQ (r.outstanding, 0);
	// Only the test's own reference is left, so the self-test kept none.
	EXPECT_EQ (proc->getRefCount (), 1);
	proc->release ();
	ctrl->release ();
}

} // namespace
