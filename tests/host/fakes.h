// Host-side fakes for tests: a component handler that records edits, host
// streams that fail or fall short, a host's frame for an editor view with its
// run loop, and the test runner's plug provider, suite and result.
#pragma once

#include "refcounted.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/test/itest.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsttestplugprovider.h"

#include <string>
#include <vector>

namespace kwhost {

using namespace Steinberg;

// Records every call the controller makes on its component handler.
class RecordingComponentHandler : public RefCounted<Vst::IComponentHandler>
{
public:
	enum Kind { kBegin, kPerform, kEnd, kRestart };
	struct Call
	{
		Kind kind;
		Vst::ParamID id;     // kBegin, kPerform, kEnd
		Vst::ParamValue value; // kPerform
		int32 flags;         // kRestart
	};

	tresult PLUGIN_API beginEdit (Vst::ParamID id) override;
	tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue valueNormalized) override;
	tresult PLUGIN_API endEdit (Vst::ParamID id) override;
	tresult PLUGIN_API restartComponent (int32 flags) override;

	std::vector<Call> calls;
};

// A host's frame for one editor view, with a run loop: it records the sizes
// the view asks for, and keeps the one event handler and the one timer the
// view registers.
class FakePlugFrame : public RefCounted<IPlugFrame, Linux::IRunLoop>
{
public:
	tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override;
	tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
	tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override;
	tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override;
	tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override;

	// One round of the loop: the descriptor's handler (as if it were
	// readable), then the timer.
	void runOnce ();

	std::vector<ViewRect> sizes;
	Linux::ITimerHandler* timer {nullptr};
	Linux::TimerInterval interval {0};
	Linux::IEventHandler* events {nullptr};
	Linux::FileDescriptor eventFd {-1};
};

// A host stream over a byte vector. It can be limited: past `writeLimit`
// bytes writes fail, past `readLimit` bytes reads fail; with `shortTransfers`
// they deliver what fits and still report success, as some hosts' streams do.
class TestStream : public RefCounted<IBStream>
{
public:
	TestStream () = default;
	explicit TestStream (std::vector<uint8> bytes) : data (std::move (bytes)) {}

	tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override;
	tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override;
	tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override;
	tresult PLUGIN_API tell (int64* pos) override;

	std::vector<uint8> data;
	int64 position = 0;
	int64 writeLimit = -1; // no limit when negative
	int64 readLimit = -1;
	bool shortTransfers = false;
	int failedCalls = 0;
};

// The test runner's view of a plug-in: hands out the component and the
// controller with a reference added, which releasePlugIn gives back. It
// counts the references it handed out and has not got back.
class FakePlugProvider : public RefCounted<Vst::ITestPlugProvider>
{
public:
	// Takes a reference to each (either may be null).
	FakePlugProvider (Vst::IComponent* component, Vst::IEditController* controller);
	~FakePlugProvider () override;

	Vst::IComponent* PLUGIN_API getComponent () override;
	Vst::IEditController* PLUGIN_API getController () override;
	tresult PLUGIN_API releasePlugIn (Vst::IComponent* component,
	                                  Vst::IEditController* controller) override;
	tresult PLUGIN_API getSubCategories (IStringResult& result) const override;
	tresult PLUGIN_API getComponentUID (FUID& uid) const override;

	int outstanding = 0;
	// As the SDK's own plug provider does: getController hands out nothing
	// until getComponent has been called.
	bool controllerAfterComponent = false;

private:
	bool componentGiven = false;
	Vst::IComponent* component;
	Vst::IEditController* controller;
};

// Collects the messages of a test run as UTF-8.
class FakeTestResult : public RefCounted<ITestResult>
{
public:
	void PLUGIN_API addErrorMessage (const tchar* msg) override;
	void PLUGIN_API addMessage (const tchar* msg) override;

	std::vector<std::string> errors;
	std::vector<std::string> messages;
};

// A suite as a test runner keeps it: addTest takes a reference of its own,
// released with the suite.
class FakeTestSuite : public RefCounted<ITestSuite>
{
public:
	~FakeTestSuite () override;

	tresult PLUGIN_API addTest (FIDString name, ITest* test) override;
	tresult PLUGIN_API addTestSuite (FIDString name, ITestSuite* testSuite) override;
	tresult PLUGIN_API setEnvironment (ITest* environment) override;

	// Runs every test as a runner does (setup, run, teardown) and returns how
	// many passed; only run's result counts.
	int runAll (ITestResult* result);

	struct Entry
	{
		std::string name;
		ITest* test;
	};
	std::vector<Entry> tests;
};

} // namespace kwhost
