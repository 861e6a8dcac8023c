// The self-test classes, run through fake test-runner interfaces.
#include "kwvarsel.h"
#include "kwvarsel_controller.h"
#include "kwvarsel_processor.h"

#include "fakes.h"
#include "kwhost.h"

#include "public.sdk/source/vst/vstcomponent.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using kwhost::FakePlugProvider;
using kwhost::FakeTestResult;
using kwhost::FakeTestSuite;

namespace {

// A component that is an FObject but not an AudioEffect.
class PlainComponent : public Component
{
};

// What one run of the self-test left behind, copied out so that it can be checked after the fakes
// that gathered it are gone.
struct SelfTestRun
{
	bool created = false;
	size_t tests = 0;
	int passed = 0;
	std::vector<std::string> messages, errors;
};

// Plays the runner's part: makes a factory, lets it add its tests to a suite, runs them and copies
// the outcome. Either half may be null. The caller keeps its own references to component and
// controller and releases them itself; outstanding, if given, receives the provider's count after
// the run.
SelfTestRun runSelfTest (IComponent* component, IEditController* controller, int* outstanding = nullptr,
                         bool controllerAfterComponent = false)
{
	SelfTestRun r;
	auto* provider = new FakePlugProvider (component, controller);
	provider->controllerAfterComponent = controllerAfterComponent;
	auto* suite = new FakeTestSuite;
	FUnknown* factory = KwVarselTestFactory::createInstance (nullptr);
	ITestFactory* tf = nullptr;
	factory->queryInterface (ITestFactory::iid, reinterpret_cast<void**> (&tf));
	// queryInterface added a reference for tf, so the factory lives on after this release until tf
	// is released too.
	factory->release ();
	r.created = tf->createTests (provider, suite) == kResultOk;
	tf->release (); // a runner lets go of the factory before running
	auto* result = new FakeTestResult;
	r.tests = suite->tests.size ();
	r.passed = suite->runAll (result);
	// The strings must be copied before result is released below.
	r.messages = result->messages;
	r.errors = result->errors;
	if (outstanding)
		*outstanding = provider->outstanding;
	result->release ();
	suite->release ();
	provider->release ();
	return r;
}

TEST (SelfTest, PassesWithThisPluginsObjects)
{
	// Also with a provider that has the controller only once the component
	// has been asked for, as the SDK's own provider does.
	for (bool controllerAfterComponent : {false, true})
	{
		SCOPED_TRACE (controllerAfterComponent ? "controller after component" : "both at once");
		auto* proc = new KwVarselProcessor;
		auto* ctrl = new KwVarselController;
		// Starts at -1 so that the 0 expected below can only have been written by the run.
		int outstanding = -1;
		SelfTestRun r = runSelfTest (proc, ctrl, &outstanding, controllerAfterComponent);
		EXPECT_TRUE (r.created);
		ASSERT_EQ (r.tests, 1u);
		EXPECT_EQ (r.passed, 1);
		// Comparing whole vectors fixes the order as well: the controller is reported before the
		// component.
		EXPECT_EQ (r.messages, (std::vector<std::string> {"Correct IEditController", "Correct IComponent"}));
		EXPECT_TRUE (r.errors.empty ());
		// Every reference the test took from the provider came back.
		EXPECT_EQ (outstanding, 0);
		// The one reference left is the one from new, which the release below gives up.
		EXPECT_EQ (proc->getRefCount (), 1);
		EXPECT_EQ (ctrl->getRefCount (), 1);
		proc->release ();
		ctrl->release ();
	}
}

TEST (SelfTest, ReportsUnknownHalves)
{
	auto* proc = new KwVarselProcessor;
	auto* plain = new PlainComponent;
	auto* ctrl = new KwVarselController;

	// A missing controller fails the test but does not end it early: the component is still looked
	// at and reported as correct.
	SelfTestRun noController = runSelfTest (proc, nullptr);
	EXPECT_EQ (noController.passed, 0);
	EXPECT_EQ (noController.errors, std::vector<std::string> {"Unknown IEditController"});
	EXPECT_EQ (noController.messages, std::vector<std::string> {"Correct IComponent"});

	// The component is present here, yet counts as unknown because it is not an AudioEffect; a
	// non-null pointer is not enough.
	SelfTestRun plainComponent = runSelfTest (plain, ctrl);
	EXPECT_EQ (plainComponent.passed, 0);
	EXPECT_EQ (plainComponent.messages, std::vector<std::string> {"Correct IEditController"});
	EXPECT_EQ (plainComponent.errors, std::vector<std::string> {"Unknown IComponent"});

	SelfTestRun neither = runSelfTest (nullptr, nullptr);
	EXPECT_EQ (neither.passed, 0);
	EXPECT_EQ (neither.errors, (std::vector<std::string> {"Unknown IEditController", "Unknown IComponent"}));

	proc->release ();
	plain->release ();
	ctrl->release ();
}

// Without a usable provider, createTests still returns kResultOk and simply leaves the suite
// empty.
TEST (SelfTest, NoProviderNoTests)
{
	FUnknown* factory = KwVarselTestFactory::createInstance (nullptr);
	ITestFactory* tf = nullptr;
	ASSERT_EQ (factory->queryInterface (ITestFactory::iid, reinterpret_cast<void**> (&tf)), kResultOk);
	auto* suite = new FakeTestSuite;
	// Stands in for a context object that exists but is not a plug-in provider.
	auto* notAProvider = new FakeTestResult;
	EXPECT_EQ (tf->createTests (nullptr, suite), kResultOk);
	EXPECT_EQ (tf->createTests (notAProvider, suite), kResultOk);
	EXPECT_TRUE (suite->tests.empty ());
	suite->release ();
	notAProvider->release ();
	tf->release ();
	factory->release ();
}

TEST (SelfTest, TypeNamesAndDescription)
{
	// The cast goes through ITestFactory because FUnknown is a base of both it and FObject, which
	// makes a direct downcast ambiguous.
	auto* factory = static_cast<KwVarselTestFactory*> (
	    static_cast<ITestFactory*> (KwVarselTestFactory::createInstance (nullptr)));
	EXPECT_STREQ (factory->isA (), "KwVarselTestFactory");
	EXPECT_TRUE (factory->isA ("KwVarselTestFactory"));
	// With false only the class's own name matches; with true the base classes are searched as
	// well.
	EXPECT_FALSE (factory->isTypeOf ("FObject", false));
	EXPECT_TRUE (factory->isTypeOf ("FObject", true));

	auto* provider = new FakePlugProvider (nullptr, nullptr);
	auto* test = new KwVarselTest (provider);
	EXPECT_STREQ (test->isA (), "KwVarselTest");
	EXPECT_FALSE (test->isTypeOf ("FObject", false));
	EXPECT_TRUE (test->isTypeOf ("FObject", true));
	EXPECT_EQ (kwhost::toUtf8 (test->getDescription ()), "Tarvex Varsel Test");
	EXPECT_TRUE (test->setup ());
	EXPECT_TRUE (test->teardown ());
	ITest* asTest = nullptr;
	ASSERT_EQ (test->queryInterface (ITest::iid, reinterpret_cast<void**> (&asTest)), kResultOk);
	EXPECT_EQ (asTest, static_cast<ITest*> (test));
	// Gives back the reference queryInterface added; otherwise the release of test below would not
	// destroy it and the provider's count would stay at 2.
	asTest->release ();
	// The test keeps its provider alive for as long as it lives.
	EXPECT_EQ (provider->references (), 2);
	test->release ();
	EXPECT_EQ (provider->references (), 1);
	provider->release ();
	factory->release ();
}

TEST (SelfTest, AudioEffectAndEditControllerTypeNames)
{
	auto* proc = new KwVarselProcessor;
	EXPECT_TRUE (proc->isTypeOf ("AudioEffect", true));
	EXPECT_TRUE (proc->isTypeOf ("Component", true));
	EXPECT_STREQ (AudioEffect::getFClassID (), "AudioEffect");
	proc->release ();
}

} // namespace
