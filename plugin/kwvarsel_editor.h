// The editor view: a fixed-size frame with a knob for "Pan" over the
// background bitmap, a display of the angle in degrees and the label
// "degrees".
#pragma once

#include "pluginterfaces/vst/ivstplugview.h"
#include "public.sdk/source/vst/vstguieditor.h"

namespace Steinberg {
namespace Vst {

class KwVarselController;
class ParameterContainer;

class KwVarselEditorView : public VSTGUIEditor, public IParameterFinder, public VSTGUI::CControlListener
{
public:
	// Sized after "background.png"; the view opens when the host attaches it.
	explicit KwVarselEditorView (KwVarselController* controller);

	// IParameterFinder and IPlugView here; everything else through the bases.
	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) SMTG_OVERRIDE;
	uint32 PLUGIN_API addRef () SMTG_OVERRIDE { return VSTGUIEditor::addRef (); }
	uint32 PLUGIN_API release () SMTG_OVERRIDE { return VSTGUIEditor::release (); }
	// Closes an editor still open, and leaves the controller's list.
	~KwVarselEditorView () override;

	tresult PLUGIN_API onSize (ViewRect* newSize) SMTG_OVERRIDE;
	tresult PLUGIN_API canResize () SMTG_OVERRIDE { return kResultFalse; }
	tresult PLUGIN_API checkSizeConstraint (ViewRect* rect) SMTG_OVERRIDE { return kResultTrue; }

	// Builds the frame and its knob, label and display; false when already open.
	bool PLUGIN_API open (void* parent, const VSTGUI::PlatformType& type = VSTGUI::kDefaultNative) SMTG_OVERRIDE;
	// Destroys the frame with its views.
	void PLUGIN_API close () SMTG_OVERRIDE;

	// The knob was turned: the controller takes the value and tells the host
	// (performEdit), and the display follows.
	void valueChanged (VSTGUI::CControl* control) SMTG_OVERRIDE;

	// The editor reports no parameter under the mouse.
	tresult PLUGIN_API findParameter (int32 xPos, int32 yPos, ParamID& resultTag) SMTG_OVERRIDE;

	// Moves the knob to the value of "Pan" in the container, as a turn of the
	// knob would (the host hears of it). Nothing while the view is closed.
	void syncView (ParameterContainer* parameters);
	// For tag 100: puts the knob and the display at the value the controller
	// now holds, and has them redrawn. It tells neither the controller nor
	// the host: the change came from there. Nothing while the view is closed.
	void update (uint32 tag, double value);
	void initTextLabel (VSTGUI::CTextLabel* label, const VSTGUI::CColor& colour, VSTGUI::CFontDesc* font);
	void initParamDisplay (VSTGUI::CParamDisplay* display, uint32 tag, int precision, const VSTGUI::CColor& colour,
	                       VSTGUI::CFontDesc* font);

	// The open editor's controls (null while closed); they belong to the frame.
	VSTGUI::CParamDisplay* getParamDisplay () const { return paramDisplay; }
	VSTGUI::CKnob* getKnob () const { return knob; }

protected:
	VSTGUI::CParamDisplay* paramDisplay {nullptr};
	VSTGUI::CKnob* knob {nullptr};

private:
	KwVarselController* varselController () const;
};

} // namespace Vst
} // namespace Steinberg
