/*
 * Shows "Pan" as a knob and a readout in degrees, and carries its value between these controls and
 * the controller. A turn of the knob goes to the controller, which calls update on each view in
 * its list, and then to the host. syncView takes the same route by making the knob announce its
 * value. open builds the controls and close drops them; while the view is closed their pointers
 * are null, which the methods that move them test first.
 */
#include "kwvarsel_editor.h"

#include "kwvarsel_controller.h"
#include "kwvarsel_ids.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {

// The knob turns around this point of the background.
constexpr CCoord kKnobCentreX = 49;
constexpr CCoord kKnobCentreY = 94;
// Label and display share the rows 82 to 106, whose middle is 94, the height of the knob's centre.
// The right-aligned number ends at 160 and the word starts at 170.
const CRect kLabelRect (170, 82, 225, 106);
const CRect kDisplayRect (110, 82, 160, 106);
constexpr CColor kTextColour (0x20, 0x20, 0x20, 0xFF);

} // namespace

KwVarselEditorView::KwVarselEditorView (KwVarselController* controller) : VSTGUIEditor (controller, nullptr)
{
	setIdleRate (50);
	// Loaded only to measure the view before it opens; open loads its own copy.
	CBitmap* background = new CBitmap ("background.png");
	ViewRect size (0, 0, static_cast<int32> (background->getWidth ()), static_cast<int32> (background->getHeight ()));
	setRect (size);
	background->forget ();
}

KwVarselEditorView::~KwVarselEditorView ()
{
	// A host may release a view it never removed.
	if (frame)
		close ();
	// The controller's list holds plain pointers, so an entry left behind would have it call a
	// destroyed view.
	if (KwVarselController* ctrl = varselController ())
		ctrl->forgetDependentView (this);
}

KwVarselController* KwVarselEditorView::varselController () const
{
	// The cast holds because the constructor accepts no other kind of controller.
	return static_cast<KwVarselController*> (controller);
}

tresult PLUGIN_API KwVarselEditorView::queryInterface (const TUID iid, void** obj)
{
	if (FUnknownPrivate::iidEqual (iid, IParameterFinder::iid))
	{
		// The caller receives its own reference and must release it.
		addRef ();
		*obj = static_cast<IParameterFinder*> (this);
		return kResultOk;
	}
	if (FUnknownPrivate::iidEqual (iid, IPlugView::iid))
	{
		addRef ();
		*obj = static_cast<IPlugView*> (this);
		return kResultOk;
	}
	return VSTGUIEditor::queryInterface (iid, obj);
}

tresult PLUGIN_API KwVarselEditorView::onSize (ViewRect* newSize) { return VSTGUIEditor::onSize (newSize); }

bool PLUGIN_API KwVarselEditorView::open (void* parent, const PlatformType& /*type*/)
{
	if (frame)
		return false;
	CBitmap* background = new CBitmap ("background.png");
	CBitmap* knobBackground = new CBitmap ("knob.png");

	frame = new CFrame (CRect (0, 0, background->getWidth (), background->getHeight ()), parent, this);
	frame->setBackground (background);

	const CCoord w = knobBackground->getWidth ();
	const CCoord h = knobBackground->getHeight ();
	// Centres the bitmap on the knob point: a width of 40 would span 29 to 69.
	const CRect knobRect (kKnobCentreX - w / 2, kKnobCentreY - h / 2, kKnobCentreX - w / 2 + w,
	                      kKnobCentreY - h / 2 + h);
	knob = new CKnob (knobRect, this, kPanParamId, knobBackground, nullptr, CPoint (0, 0), 0);
	knob->setValue (static_cast<float> (controller->getParamNormalized (kPanParamId)));
	// The frame now owns the knob, so close does not release it separately.
	frame->addView (knob);

	CFontDesc* labelFont = new CFontDesc ("Arial", 14, kBoldFace);
	CFontDesc* displayFont = new CFontDesc ("Arial", 20, kBoldFace);

	CTextLabel* label = new CTextLabel (kLabelRect, "degrees", nullptr, 0);
	initTextLabel (label, kTextColour, labelFont);
	frame->addView (label);

	paramDisplay = new CParamDisplay (kDisplayRect, nullptr, 0);
	initParamDisplay (paramDisplay, kPanParamId, 1, kTextColour, displayFont);
	frame->addView (paramDisplay);

	// The frame and the views keep what they need.
	displayFont->forget ();
	labelFont->forget ();
	knobBackground->forget ();
	background->forget ();
	return true;
}

void PLUGIN_API KwVarselEditorView::close ()
{
	if (frame)
	{
		frame->forget ();
		frame = nullptr;
	}
	// They went with the frame.
	knob = nullptr;
	paramDisplay = nullptr;
}

void KwVarselEditorView::initTextLabel (CTextLabel* label, const CColor& colour, CFontDesc* font)
{
	if (!label)
		return;
	label->setFont (font);
	label->setFontColor (colour);
	label->setTransparency (true);
	label->setHoriAlign (kLeftText);
}

void KwVarselEditorView::initParamDisplay (CParamDisplay* display, uint32 tag, int precision, const CColor& colour,
                                           CFontDesc* font)
{
	if (!display)
		return;
	display->setFont (font);
	display->setFontColor (colour);
	display->setTransparency (true);
	display->setHoriAlign (kRightText);
	display->setPrecision (static_cast<uint8_t> (precision));
	// Without the parameter (a controller not initialised) the display keeps
	// its defaults.
	Parameter* parameter = controller ? controller->getParameterObject (tag) : nullptr;
	if (!parameter)
		return;
	// The range must be set before the value, which is scaled by it: with -90 to +90, a normalized
	// 0.75 shows as 45.
	display->setMin (static_cast<float> (parameter->toPlain (0)));
	display->setMax (static_cast<float> (parameter->toPlain (1)));
	display->setValueNormalized (static_cast<float> (parameter->getNormalized ()));
}

void KwVarselEditorView::valueChanged (CControl* control)
{
	if (!control || control->getTag () != static_cast<int32_t> (kPanParamId))
		return;
	// The knob keeps its default range of 0 to 1, so its value is already normalized.
	const ParamValue value = control->getValue ();
	// The controller passes the new value on to every open editor, this one
	// included, before the host hears of the edit.
	controller->setParamNormalized (kPanParamId, value);
	controller->performEdit (kPanParamId, value);
	if (paramDisplay)
		paramDisplay->setValueNormalized (static_cast<float> (value));
}

void KwVarselEditorView::update (uint32 tag, double value)
{
	if (tag != kPanParamId || !knob)
		return;
	// setValue does not notify the listener. Announcing the value here would lead through
	// valueChanged and the controller back into update without end.
	knob->setValue (static_cast<float> (value));
	knob->invalid ();
	if (paramDisplay)
	{
		paramDisplay->setValueNormalized (static_cast<float> (value));
		paramDisplay->invalid ();
	}
}

tresult PLUGIN_API KwVarselEditorView::findParameter (int32, int32, ParamID&) { return kResultFalse; }

void KwVarselEditorView::syncView (ParameterContainer* parameters)
{
	if (!knob || !parameters)
		return;
	for (int32 i = 0; i < parameters->getParameterCount (); ++i)
	{
		Parameter* parameter = parameters->getParameterByIndex (i);
		// The knob is tested again on each pass because announcing a value reaches the host, which
		// may close the view and clear the pointer.
		if (!parameter || parameter->getInfo ().id != kPanParamId || !knob)
			continue;
		knob->setValue (static_cast<float> (parameter->getNormalized ()));
		// Calls this view's valueChanged with the knob, which also brings the display up to date.
		knob->valueChanged ();
	}
}

} // namespace Vst
} // namespace Steinberg
