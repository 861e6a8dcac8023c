// Test interfaces through which a host's test runner collects and runs the
// tests that a plug-in offers in its factory (class category kTestClass).
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Steinberg {

// The category of a test-factory class in a plug-in factory.
#define kTestClass "Test Class"

class ITestResult;

// One test. The runner calls setup, run and teardown in turn; only the result
// of run counts.
class ITest : public FUnknown
{
public:
	virtual bool PLUGIN_API setup () = 0;
	virtual bool PLUGIN_API run (ITestResult* testResult) = 0;
	virtual bool PLUGIN_API teardown () = 0;
	// A short UTF-16 description of the test, or null.
	virtual const tchar* PLUGIN_API getDescription () { return nullptr; }

	static const FUID iid;
};
DECLARE_CLASS_IID (ITest, 0xFE64FC19, 0x95684F53, 0xAAA78DC8, 0x7228338E)

// Where a running test reports its findings (UTF-16 texts).
class ITestResult : public FUnknown
{
public:
	virtual void PLUGIN_API addErrorMessage (const tchar* msg) = 0;
	virtual void PLUGIN_API addMessage (const tchar* msg) = 0;

	static const FUID iid;
};
DECLARE_CLASS_IID (ITestResult, 0x69796279, 0xF651418B, 0xB24D79B7, 0xD7C527F4)

// A collection of tests. addTest takes a reference of its own to the test.
class ITestSuite : public FUnknown
{
public:
	virtual tresult PLUGIN_API addTest (FIDString name, ITest* test) = 0;
	virtual tresult PLUGIN_API addTestSuite (FIDString name, ITestSuite* testSuite) = 0;
	virtual tresult PLUGIN_API setEnvironment (ITest* environment) = 0;

	static const FUID iid;
};
DECLARE_CLASS_IID (ITestSuite, 0x5CA7106F, 0x98784AA5, 0xB4D30D71, 0x2F5F1498)

// The class that a test runner creates from a factory entry of category
// kTestClass. The context is the runner's (for plug-in tests an
// ITestPlugProvider).
class ITestFactory : public FUnknown
{
public:
	virtual tresult PLUGIN_API createTests (FUnknown* context, ITestSuite* parentSuite) = 0;

	static const FUID iid;
};
DECLARE_CLASS_IID (ITestFactory, 0xAB483D3A, 0x15264650, 0xBF86EEF6, 0x9A327A93)

} // namespace Steinberg
