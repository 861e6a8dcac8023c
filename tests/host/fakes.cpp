/*
 * Stands in for the host side of a plug-in so that tests can steer it and look at what happened.
 * Calls from the code under test are answered at once and leave their traces in public members,
 * such as recorded edits, requested sizes, stream bytes and messages, which a test reads
 * afterwards. Control goes the other way in two places: runOnce calls the handlers a view has
 * registered, and runAll drives the tests a suite has gathered. The provider and the suite hold
 * references of their own and give them back in their destructors.
 */
#include "fakes.h"

#include "kwhost.h"

#include "pluginterfaces/base/istringresult.h"

#include <algorithm>
#include <cstring>

namespace kwhost {

tresult PLUGIN_API RecordingComponentHandler::beginEdit (Vst::ParamID id)
{
	// The four kinds of call share one list, so their order relative to each other is kept; fields
	// a kind does not use are zero.
	calls.push_back ({kBegin, id, 0.0, 0});
	return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit (Vst::ParamID id,
                                                          Vst::ParamValue valueNormalized)
{
	calls.push_back ({kPerform, id, valueNormalized, 0});
	return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::endEdit (Vst::ParamID id)
{
	calls.push_back ({kEnd, id, 0.0, 0});
	return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::restartComponent (int32 flags)
{
	calls.push_back ({kRestart, 0, 0.0, flags});
	return kResultOk;
}

// ---------------------------------------------------------------------------

tresult PLUGIN_API FakePlugFrame::resizeView (IPlugView* /*view*/, ViewRect* newSize)
{
	if (!newSize)
		return kInvalidArgument;
	// The view gets no onSize call in return, so an entry here is a request and not a size that
	// took effect.
	sizes.push_back (*newSize);
	return kResultOk;
}

tresult PLUGIN_API FakePlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	// The pointer is kept without a reference, so the handler must be unregistered before it dies.
	// A second registration replaces the first.
	events = handler;
	eventFd = fd;
	return kResultOk;
}

tresult PLUGIN_API FakePlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
	// Unregistering a handler that has already been replaced leaves the newer one in place.
	if (handler == events)
		events = nullptr;
	return kResultOk;
}

tresult PLUGIN_API FakePlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
	timer = handler;
	interval = milliseconds;
	return kResultOk;
}

tresult PLUGIN_API FakePlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
	if (handler == timer)
		timer = nullptr;
	return kResultOk;
}

void FakePlugFrame::runOnce ()
{
	if (events)
		events->onFDIsSet (eventFd);
	// Tested after the event handler has run, so a timer which that handler unregisters is not
	// called in this round.
	if (timer)
		timer->onTimer ();
}

// ---------------------------------------------------------------------------

tresult PLUGIN_API TestStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
	if (numBytesRead)
		*numBytesRead = 0;
	if (numBytes < 0 || (numBytes > 0 && !buffer))
		return kInvalidArgument;
	int64 end = static_cast<int64> (data.size ());
	if (readLimit >= 0 && readLimit < end)
		end = readLimit;
	// seek may leave the position beyond the end, which would make the difference negative; that
	// counts as nothing available.
	int64 available = std::max<int64> (0, end - position);
	// All or nothing unless short transfers are on. With 10 bytes, readLimit 6 and position 4, a
	// read of 4 finds 2 available: it fails with the position still 4, or delivers 2 and moves to
	// 6.
	if (available < numBytes && !shortTransfers)
	{
		++failedCalls;
		return kResultFalse;
	}
	int32 n = static_cast<int32> (std::min<int64> (available, numBytes));
	if (n > 0)
		std::memcpy (buffer, data.data () + position, static_cast<size_t> (n));
	position += n;
	if (numBytesRead)
		*numBytesRead = n;
	return kResultOk;
}

tresult PLUGIN_API TestStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
	if (numBytesWritten)
		*numBytesWritten = 0;
	if (numBytes < 0 || (numBytes > 0 && !buffer))
		return kInvalidArgument;
	int64 n = numBytes;
	if (writeLimit >= 0 && position + n > writeLimit)
	{
		if (!shortTransfers)
		{
			++failedCalls;
			return kResultFalse;
		}
		// With writeLimit 8 and position 6, a write of 4 is cut to 2; from a position already past
		// the limit it is cut to 0.
		n = std::max<int64> (0, writeLimit - position);
	}
	// Only ever grows the data: overwriting in the middle keeps the tail, and a gap left by
	// seeking past the end is filled with zeros.
	if (position + n > static_cast<int64> (data.size ()))
		data.resize (static_cast<size_t> (position + n));
	if (n > 0)
		std::memcpy (data.data () + position, buffer, static_cast<size_t> (n));
	position += n;
	if (numBytesWritten)
		*numBytesWritten = static_cast<int32> (n);
	return kResultOk;
}

tresult PLUGIN_API TestStream::seek (int64 pos, int32 mode, int64* result)
{
	int64 target;
	switch (mode)
	{
		case kIBSeekSet: target = pos; break;
		case kIBSeekCur: target = position + pos; break;
		// Counts from the real end of the data, whatever readLimit says.
		case kIBSeekEnd: target = static_cast<int64> (data.size ()) + pos; break;
		default: return kInvalidArgument;
	}
	if (target < 0)
		return kResultFalse;
	position = target;
	if (result)
		*result = position;
	return kResultOk;
}

tresult PLUGIN_API TestStream::tell (int64* pos)
{
	if (!pos)
		return kInvalidArgument;
	*pos = position;
	return kResultOk;
}

// ---------------------------------------------------------------------------

FakePlugProvider::FakePlugProvider (Vst::IComponent* component, Vst::IEditController* controller)
: component (component), controller (controller)
{
	if (component)
		component->addRef ();
	if (controller)
		controller->addRef ();
}

FakePlugProvider::~FakePlugProvider ()
{
	if (component)
		component->release ();
	if (controller)
		controller->release ();
}

Vst::IComponent* PLUGIN_API FakePlugProvider::getComponent ()
{
	// Set even when the component is null, since getController waits for the call and not for its
	// success.
	componentGiven = true;
	if (component)
	{
		component->addRef ();
		++outstanding;
	}
	return component;
}

Vst::IEditController* PLUGIN_API FakePlugProvider::getController ()
{
	if (controllerAfterComponent && !componentGiven)
		return nullptr;
	if (controller)
	{
		controller->addRef ();
		++outstanding;
	}
	return controller;
}

tresult PLUGIN_API FakePlugProvider::releasePlugIn (Vst::IComponent* c, Vst::IEditController* e)
{
	// Works on the pointers passed in, so the two can be given back together or in separate calls;
	// a null one leaves the count alone.
	if (c)
	{
		c->release ();
		--outstanding;
	}
	if (e)
	{
		e->release ();
		--outstanding;
	}
	return kResultOk;
}

tresult PLUGIN_API FakePlugProvider::getSubCategories (IStringResult& result) const
{
	result.setText ("Fx");
	return kResultOk;
}

tresult PLUGIN_API FakePlugProvider::getComponentUID (FUID& uid) const
{
	return kNotImplemented;
}

// ---------------------------------------------------------------------------

void PLUGIN_API FakeTestResult::addErrorMessage (const tchar* msg)
{
	errors.push_back (toUtf8 (msg));
}

void PLUGIN_API FakeTestResult::addMessage (const tchar* msg)
{
	messages.push_back (toUtf8 (msg));
}

FakeTestSuite::~FakeTestSuite ()
{
	for (Entry& entry : tests)
		entry.test->release ();
}

tresult PLUGIN_API FakeTestSuite::addTest (FIDString name, ITest* test)
{
	if (!test)
		return kInvalidArgument;
	test->addRef ();
	tests.push_back ({name ? name : "", test});
	return kResultOk;
}

tresult PLUGIN_API FakeTestSuite::addTestSuite (FIDString, ITestSuite*)
{
	return kNotImplemented;
}

tresult PLUGIN_API FakeTestSuite::setEnvironment (ITest*)
{
	return kNotImplemented;
}

int FakeTestSuite::runAll (ITestResult* result)
{
	int passed = 0;
	for (Entry& entry : tests)
	{
		entry.test->setup ();
		if (entry.test->run (result))
			++passed;
		entry.test->teardown ();
	}
	return passed;
}

} // namespace kwhost
