// The base of editor views drawn with VSTGUI: an EditorView that owns a
// VSTGUI frame, opened when the host attaches the view and closed when it
// removes it.
#pragma once

#include "iheadlessview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "vstgui/vstgui.h"

namespace Steinberg {
namespace Linux {
class IRunLoop;
}

namespace Vst {

class VSTGUIEditor : public EditorView, public VSTGUI::VSTGUIEditorInterface, public IHeadlessView
{
public:
	// controller is the EditController the view edits (it gets a reference).
	VSTGUIEditor (void* controller, ViewRect* size = nullptr);
	~VSTGUIEditor () override;

	// Builds the frame (subclasses: CFrame (rect, parent, this)); false when
	// the editor cannot open. The base opens nothing.
	virtual bool PLUGIN_API open (void* parent, const VSTGUI::PlatformType& type = VSTGUI::kDefaultNative);
	// Forgets the frame. The base does nothing.
	virtual void PLUGIN_API close () {}

	// The period of the idle timer in milliseconds.
	void setIdleRate (int32 millisec);
	int32 getIdleRate () const { return idleRate; }

	//-- VSTGUIEditorInterface
	// Edits of a parameter, passed on to the controller.
	void beginEdit (int32_t index) override;
	void endEdit (int32_t index) override;
	// The host's knob mode, as VSTGUI's knob modes.
	int32_t getKnobMode () const override;
	void doIdleStuff () override;

	//-- IPlugView
	// Only X11 window ids; a null parent opens a headless editor.
	tresult PLUGIN_API isPlatformTypeSupported (FIDString type) SMTG_OVERRIDE;
	// Opens, takes the frame's size (telling the host's frame), then
	// reports the attachment to the controller.
	tresult PLUGIN_API attached (void* parent, FIDString type) SMTG_OVERRIDE;
	// Closes, then reports the removal to the controller.
	tresult PLUGIN_API removed () SMTG_OVERRIDE;
	tresult PLUGIN_API onSize (ViewRect* newSize) SMTG_OVERRIDE;
	// The wheel at the mouse's last position, and keys for the focus view.
	tresult PLUGIN_API onWheel (float distance) SMTG_OVERRIDE;
	tresult PLUGIN_API onKeyDown (char16 key, int16 keyCode, int16 modifiers) SMTG_OVERRIDE;
	tresult PLUGIN_API onKeyUp (char16 key, int16 keyCode, int16 modifiers) SMTG_OVERRIDE;

	//-- IHeadlessView
	tresult PLUGIN_API render (uint32* pixels, int32 width, int32 height, int32 stride) SMTG_OVERRIDE;
	tresult PLUGIN_API mouse (int32 event, double x, double y, int32 buttons, int32* result) SMTG_OVERRIDE;
	tresult PLUGIN_API wheel (double x, double y, float distance, int32 buttons) SMTG_OVERRIDE;
	tresult PLUGIN_API idle () SMTG_OVERRIDE;

	OBJ_METHODS (VSTGUIEditor, EditorView)
	DEFINE_INTERFACES
		DEF_INTERFACE (IHeadlessView)
	END_DEFINE_INTERFACES (EditorView)
	REFCOUNT_METHODS (EditorView)

protected:
	// A VSTGUI key code for the host's key.
	static VstKeyCode keyCodeOf (char16 key, int16 keyCode, int16 modifiers);

private:
	class RunLoopClient;
	void startRunLoop ();
	void stopRunLoop ();

	int32 idleRate {100};
	Linux::IRunLoop* runLoop {nullptr};
	RunLoopClient* runLoopClient {nullptr};
};

} // namespace Vst
} // namespace Steinberg
