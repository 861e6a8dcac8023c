/*
 * Ties a VSTGUI frame to a VST 3 host on X11. Attaching opens the frame, passes its size to the
 * host's frame and then registers a small client object with the host's run loop, whose timer and
 * descriptor callbacks keep the frame alive. Removal goes the other way: the callbacks stop first,
 * then the frame closes. Keys, wheel, mouse and render calls go straight to the frame and fail
 * with kResultFalse while there is none.
 */
#include "vstguieditor.h"

#include "pluginterfaces/gui/iplugview.h"
#include "vstgui/standin.h"

#include <atomic>
#include <cstring>

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
// What the host's run loop calls: the idle timer, and the frame's native
// event connection when it has one.
class VSTGUIEditor::RunLoopClient : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
	explicit RunLoopClient (VSTGUIEditor* editor) : editor (editor) {}

	// The run loop may hold references that outlast the editor. With the pointer cleared, a late
	// callback finds nothing to do.
	void detach () { editor = nullptr; }

	void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override
	{
		if (editor && editor->frame)
			editor->frame->handlePlatformEvents ();
	}
	void PLUGIN_API onTimer () override
	{
		if (editor)
			editor->doIdleStuff ();
	}

	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
	{
		// Both handler interfaces derive from FUnknown, so a request for FUnknown needs one fixed
		// choice. Answering it through IEventHandler each time keeps the object's identity the
		// same for callers that compare pointers.
		if (FUnknownPrivate::iidEqual (iid, Linux::IEventHandler::iid) ||
		    FUnknownPrivate::iidEqual (iid, FUnknown::iid))
		{
			addRef ();
			*obj = static_cast<Linux::IEventHandler*> (this);
			return kResultOk;
		}
		if (FUnknownPrivate::iidEqual (iid, Linux::ITimerHandler::iid))
		{
			addRef ();
			*obj = static_cast<Linux::ITimerHandler*> (this);
			return kResultOk;
		}
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++refs; }
	uint32 PLUGIN_API release () override
	{
		// The count is kept in a local because refs is gone once the object has deleted itself.
		const uint32 left = --refs;
		if (left == 0)
			delete this;
		return left;
	}

private:
	// Private, so that the object ends through release and not by a delete from outside.
	virtual ~RunLoopClient () = default;
	// The first reference belongs to the editor that creates the client; stopRunLoop gives it
	// back.
	std::atomic<uint32> refs {1};
	// Not a counted reference: the editor owns the client, and counting back would make a cycle.
	VSTGUIEditor* editor;
};

//------------------------------------------------------------------------
VSTGUIEditor::VSTGUIEditor (void* controller, ViewRect* size)
: EditorView (static_cast<EditController*> (controller), size)
{
}

VSTGUIEditor::~VSTGUIEditor ()
{
	// Covers an editor destroyed without removed (); after removed () the run loop is already null
	// and this does nothing.
	stopRunLoop ();
}

bool PLUGIN_API VSTGUIEditor::open (void*, const VSTGUI::PlatformType&) { return false; }

void VSTGUIEditor::setIdleRate (int32 millisec)
{
	// Zero and negative periods become 1 millisecond.
	idleRate = millisec > 0 ? millisec : 1;
	// The period is handed over at registration, so a running timer has to be registered again.
	// Before attachment the new rate just waits for startRunLoop.
	if (runLoop && runLoopClient)
	{
		runLoop->unregisterTimer (runLoopClient);
		runLoop->registerTimer (runLoopClient, static_cast<Linux::TimerInterval> (idleRate));
	}
}

void VSTGUIEditor::beginEdit (int32_t index)
{
	if (controller)
		controller->beginEdit (static_cast<ParamID> (index));
}

void VSTGUIEditor::endEdit (int32_t index)
{
	if (controller)
		controller->endEdit (static_cast<ParamID> (index));
}

int32_t VSTGUIEditor::getKnobMode () const
{
	// A host mode other than these two, plain circular included, ends up as circular.
	switch (EditController::getHostKnobMode ())
	{
		case Vst::kRelativCircularMode: return VSTGUI::kRelativCircularMode;
		case Vst::kLinearMode: return VSTGUI::kLinearMode;
		default: return VSTGUI::kCircularMode;
	}
}

void VSTGUIEditor::doIdleStuff ()
{
	if (frame)
		frame->idle ();
}

//------------------------------------------------------------------------
tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported (FIDString type)
{
	return type && std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::attached (void* parent, FIDString type)
{
	// A wrong type or a failed open returns before anything is registered with the run loop.
	if (isPlatformTypeSupported (type) != kResultTrue)
		return kResultFalse;
	if (!open (parent, VSTGUI::kX11EmbedWindowID))
		return kResultFalse;
	if (frame)
	{
		const VSTGUI::CRect& size = frame->getViewSize ();
		// Fractions are cut off: a frame 300.7 wide is reported as 300.
		ViewRect vr (0, 0, static_cast<int32> (size.getWidth ()), static_cast<int32> (size.getHeight ()));
		// Set before the host's frame is told, so that the view already holds its new size during
		// that call.
		setRect (vr);
		if (plugFrame)
			plugFrame->resizeView (this, &vr);
	}
	// Comes after open because the frame supplies the descriptor to watch.
	startRunLoop ();
	return CPluginView::attached (parent, type);
}

tresult PLUGIN_API VSTGUIEditor::removed ()
{
	// Must precede close, or a timer tick could reach a frame that is being taken down.
	stopRunLoop ();
	close ();
	return CPluginView::removed ();
}

tresult PLUGIN_API VSTGUIEditor::onSize (ViewRect* newSize)
{
	if (frame && newSize)
		frame->setSize (newSize->getWidth (), newSize->getHeight ());
	return CPluginView::onSize (newSize);
}

void VSTGUIEditor::startRunLoop ()
{
	// A second start is ignored, which keeps a single client registered. Without a host frame
	// there is nobody to ask for a run loop.
	if (runLoop || !plugFrame)
		return;
	Linux::IRunLoop* loop = nullptr;
	// A successful query hands over a reference, which the editor keeps until stopRunLoop releases
	// it.
	if (plugFrame->queryInterface (Linux::IRunLoop::iid, reinterpret_cast<void**> (&loop)) != kResultOk || !loop)
		return;
	runLoop = loop;
	runLoopClient = new RunLoopClient (this);
	runLoop->registerTimer (runLoopClient, static_cast<Linux::TimerInterval> (idleRate));
	// A negative descriptor means there is no native connection to watch; the timer then drives
	// the frame alone.
	if (frame && frame->getPlatformFd () >= 0)
		runLoop->registerEventHandler (runLoopClient, frame->getPlatformFd ());
}

void VSTGUIEditor::stopRunLoop ()
{
	// The loop and its client are set and cleared together, so this one test covers both.
	if (!runLoop)
		return;
	runLoop->unregisterTimer (runLoopClient);
	runLoop->unregisterEventHandler (runLoopClient);
	// Detached before the editor's reference is dropped, since the client lives on if the host
	// still holds one.
	runLoopClient->detach ();
	runLoopClient->release ();
	runLoopClient = nullptr;
	runLoop->release ();
	// Null again, so that another stop does nothing and a later attachment can start afresh.
	runLoop = nullptr;
}

//------------------------------------------------------------------------
VstKeyCode VSTGUIEditor::keyCodeOf (char16 key, int16 keyCode, int16 modifiers)
{
	// Starts zeroed, and just one of virt and character is filled: a key code of 0 with 'a' gives
	// character 'a' and virt 0.
	VstKeyCode code {};
	// The host's virtual keys are numbered as VSTGUI's, from 1 (back space);
	// its modifier bits are VSTGUI's too.
	if (keyCode >= VKEY_BACK && keyCode <= VKEY_EQUALS)
		code.virt = static_cast<unsigned char> (keyCode);
	else
		code.character = key;
	// Keeps the low four bits: 0x13 becomes 0x03.
	code.modifier = static_cast<unsigned char> (modifiers & 0x0F);
	return code;
}

tresult PLUGIN_API VSTGUIEditor::onWheel (float distance)
{
	if (!frame)
		return kResultFalse;
	return frame->onWheel (frame->getCurrentMouseLocation (), VSTGUI::kMouseWheelAxisY, distance, 0) ? kResultTrue
	                                                                                                 : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyDown (char16 key, int16 keyCode, int16 modifiers)
{
	if (!frame)
		return kResultFalse;
	VstKeyCode code = keyCodeOf (key, keyCode, modifiers);
	// The frame answers -1 for a key nobody used; any other value tells the host that the key was
	// consumed.
	return frame->onKeyDown (code) != -1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyUp (char16 key, int16 keyCode, int16 modifiers)
{
	if (!frame)
		return kResultFalse;
	VstKeyCode code = keyCodeOf (key, keyCode, modifiers);
	return frame->onKeyUp (code) != -1 ? kResultTrue : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API VSTGUIEditor::render (uint32* pixels, int32 width, int32 height, int32 stride)
{
	if (!frame)
		return kResultFalse;
	return vstgui_standin::renderInto (frame, pixels, width, height, stride) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::mouse (int32 event, double x, double y, int32 buttons, int32* result)
{
	if (!frame)
		return kResultFalse;
	VSTGUI::CPoint where (x, y);
	VSTGUI::CMouseEventResult answer = VSTGUI::kMouseEventNotHandled;
	switch (event)
	{
		case kMouseDown: answer = frame->onMouseDown (where, buttons); break;
		case kMouseMoved: answer = frame->onMouseMoved (where, buttons); break;
		case kMouseUp: answer = frame->onMouseUp (where, buttons); break;
		// Leaves before the result is written, so the caller's variable keeps its old value.
		default: return kInvalidArgument;
	}
	// The return value says that the event was delivered. Whether a view handled it is told here
	// alone, and a caller may pass null if it does not care.
	if (result)
		*result = answer;
	return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::wheel (double x, double y, float distance, int32 buttons)
{
	if (!frame)
		return kResultFalse;
	return frame->onWheel (VSTGUI::CPoint (x, y), VSTGUI::kMouseWheelAxisY, distance, buttons) ? kResultTrue
	                                                                                          : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::idle ()
{
	doIdleStuff ();
	return kResultTrue;
}

} // namespace Vst
} // namespace Steinberg
