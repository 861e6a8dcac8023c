/*
 * Drives value displays, a text label and knobs on a headless frame, and checks values, drawing
 * and the messages the controls send. Simulated mouse and wheel input enters through the frame,
 * which passes it to the knob; the knob changes its value and reports to a logging listener, while
 * edits also reach a recording editor. Redraws are followed through the frame's list of invalid
 * rectangles, which tests clear first so that only the step under test is counted. Controls added
 * to a frame are raw pointers that the tests never release, whereas free-standing ones are held by
 * Owned.
 */
#include "support.h"
#include "vstgui/testing/fixtures.h"
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vstgui_test {
namespace {

using vstgui_standin::HeadlessFrame;
using vstgui_standin::RecordingEditor;

// Logs what the controls tell it.
class Listener : public CControlListener
{
public:
	void valueChanged (CControl* control) override
	{
		// Only value changes carry the tag and feed the values list; begin and end entries are
		// bare words, so expected sequences must match that form.
		events.push_back ("changed " + std::to_string (control->getTag ()));
		values.push_back (control->getValue ());
	}
	void controlBeginEdit (CControl* control) override { events.push_back ("begin"); }
	void controlEndEdit (CControl* control) override { events.push_back ("end"); }
	int32_t controlModifierClicked (CControl*, CButtonState buttons) override
	{
		events.push_back ("modifier");
		return takeModifierClicks;
	}
	std::vector<std::string> events;
	std::vector<float> values;
	// Returned for every modifier click: 0 lets the control go on with the press, 1 claims it.
	int32_t takeModifierClicks {0};
};

class Controls : public LeakChecked
{
};

TEST_F (Controls, ValuesAreClampedAndMappedFromNormalised)
{
	HeadlessFrame frame;
	auto* d = new CParamDisplay (CRect (0, 0, 50, 20));
	frame->addView (d);
	d->setMin (-90);
	d->setMax (90);
	struct Case
	{
		float set;
		float value;
	} cases[] = {{0.75f, 45}, {0.25f, -45}, {0.5f, 0}, {1.5f, 90}, {-2.f, -90}};
	for (const auto& c : cases)
	{
		d->setValueNormalized (c.set);
		EXPECT_FLOAT_EQ (d->getValue (), c.value) << c.set;
	}
	d->setValue (500);
	EXPECT_EQ (d->getValue (), 90);
	// NaN compares false with both limits, so it needs handling beyond a plain range comparison.
	// The value must still read 90 afterwards.
	d->setValue (std::numeric_limits<float>::quiet_NaN ());
	EXPECT_EQ (d->getValue (), 90);
	d->setValueNormalized (std::numeric_limits<float>::infinity ());
	EXPECT_EQ (d->getValue (), 90);
	EXPECT_FLOAT_EQ (d->getValueNormalized (), 1.f);
}

TEST_F (Controls, DisplayShowsTheValueWithItsPrecision)
{
	Owned<CParamDisplay> d (new CParamDisplay (CRect (0, 0, 50, 20)));
	d->setMin (-90);
	d->setMax (90);
	EXPECT_EQ (d->getPrecision (), 2);
	d->setPrecision (1);
	struct Case
	{
		float normalised;
		const char* text;
	} cases[] = {{0.75f, "45.0"}, {0.25f, "-45.0"}, {0.5f, "0.0"}, {0.f, "-90.0"}, {1.f, "90.0"}};
	for (const auto& c : cases)
	{
		d->setValueNormalized (c.normalised);
		EXPECT_EQ (d->getDisplayString (), c.text);
	}
	// The loop ended on the normalised value 1, so the display still holds 90; without decimals
	// the point goes too.
	d->setPrecision (0);
	EXPECT_EQ (d->getDisplayString (), "90");
	Owned<CTextLabel> label (new CTextLabel (CRect (0, 0, 50, 20), "degrees"));
	EXPECT_EQ (label->getDisplayString (), "degrees");
	// A null text reads back as an empty string, not as a null pointer.
	label->setText (nullptr);
	EXPECT_STREQ (label->getText (), "");
}

TEST_F (Controls, DisplaysKeepAReferenceToTheirFont)
{
	Owned<CParamDisplay> d (new CParamDisplay (CRect (0, 0, 50, 20)));
	EXPECT_EQ (d->getFont (), kSystemFont);
	Owned<CFontDesc> font (new CFontDesc ("Arial", 20, kBoldFace));
	d->setFont (font.get ());
	// One reference belongs to the local Owned and one to the display. The Owned is destroyed
	// first, since it was declared later, so the display relies on its own reference until it
	// goes.
	EXPECT_EQ (font->getNbReference (), 2);
	// A null font is ignored and the previous one stays in place.
	d->setFont (nullptr);
	EXPECT_EQ (d->getFont (), font.get ());
}

TEST_F (Controls, TransparentDisplayDrawsOnlyItsText)
{
	HeadlessFrame frame (nullptr, 100, 40);
	// The frame must not paint a background of its own, or the pixel under the transparent display
	// could never read as empty.
	frame->setTransparency (true);
	auto* d = new CParamDisplay (CRect (10, 5, 90, 35));
	d->setBackColor (kBlue);
	d->setFontColor (kRed);
	d->setValue (1.f);
	frame->addView (d);
	{
		Owned<COffscreenContext> opaque (vstgui_standin::renderView (frame.get (), 100, 40));
		// The sample is two pixels in from the display's top left corner at (10, 5), where the
		// back colour shows rather than the centred text.
		EXPECT_TRUE (pixelIs (opaque.get (), 12, 7, kBlue, 0));
	}
	d->setTransparency (true);
	Owned<COffscreenContext> picture (vstgui_standin::renderView (frame.get (), 100, 40));
	EXPECT_TRUE (pixelIs (picture.get (), 12, 7, kNone, 0));
	// With frame and display both transparent, whatever ink is left is the text, so its box gives
	// the text's position: the display spans 10 to 90 and the middle is 50.
	const InkBox ink = inkBox (picture.get ());
	ASSERT_FALSE (ink.empty ());
	EXPECT_GE (ink.left, 10);
	EXPECT_LT (ink.right, 90);
	// Centred by default.
	EXPECT_NEAR ((ink.left + ink.right) / 2., 50, 3);
}

TEST_F (Controls, ValueChangedTellsTheListenerThenRedraws)
{
	Listener listener;
	HeadlessFrame frame;
	auto* knob = new CKnob (CRect (0, 0, 40, 40), &listener, 7, nullptr, nullptr);
	frame->addView (knob);
	// Drops what adding the knob invalidated, so that the count below belongs to valueChanged
	// alone.
	frame->clearInvalidRects ();
	knob->setValue (0.25f);
	knob->valueChanged ();
	// A single entry after both calls shows that setValue by itself does not notify the listener;
	// valueChanged does.
	EXPECT_EQ (listener.events, (std::vector<std::string> {"changed 7"}));
	ASSERT_EQ (frame->getInvalidRects ().size (), 1u);
	EXPECT_EQ (frame->getInvalidRects ()[0], CRect (0, 0, 40, 40));
	// A changed value shows at the next idle.
	frame->clearInvalidRects ();
	knob->setValue (0.5f);
	EXPECT_TRUE (knob->isDirty ());
	frame->idle ();
	EXPECT_EQ (frame->getInvalidRects ().size (), 1u);
	EXPECT_FALSE (knob->isDirty ());
}

TEST_F (Controls, NewControlsAreDirtyUntilDrawnOrInvalidated)
{
	Owned<CKnob> fresh (new CKnob (CRect (0, 0, 40, 40), nullptr, 0, nullptr, nullptr));
	EXPECT_TRUE (fresh->isDirty ());
	// Whatever value it starts with.
	fresh->setValue (1.f);
	EXPECT_TRUE (fresh->isDirty ());
	// Copied while the original is still dirty. The copy keeps its own flag, so drawing the
	// original below leaves it dirty.
	Owned<CKnob> copy (new CKnob (*fresh));
	auto picture = image (40, 40);
	fresh->draw (picture.get ());
	EXPECT_FALSE (fresh->isDirty ());
	EXPECT_TRUE (copy->isDirty ());
	fresh->setValue (0.5f);
	EXPECT_TRUE (fresh->isDirty ());
	// Invalidating clears the flag as drawing does, because the redraw has then been asked for.
	fresh->invalid ();
	EXPECT_FALSE (fresh->isDirty ());

	// Made before it is attached, a control shows at the first idle of the
	// frame it comes to.
	HeadlessFrame frame;
	auto* box = new CViewContainer (CRect (100, 0, 200, 100));
	auto* knob = new CKnob (CRect (10, 10, 50, 50), nullptr, 0, nullptr, nullptr);
	box->addView (knob);
	EXPECT_TRUE (knob->isDirty ());
	frame->addView (box);
	EXPECT_TRUE (knob->isDirty ());
	// Removes the rectangle from adding the box, leaving only what idle reports for the knob
	// inside it.
	frame->clearInvalidRects ();
	frame->idle ();
	ASSERT_EQ (frame->getInvalidRects ().size (), 1u);
	// Invalid rectangles are in frame coordinates: the knob's left edge 10 plus the box's 100
	// gives 110.
	EXPECT_EQ (frame->getInvalidRects ()[0], CRect (110, 10, 150, 50));
	EXPECT_FALSE (knob->isDirty ());
	// Added to an attached container it is redrawn at once.
	auto* later = new CKnob (CRect (0, 60, 40, 100), nullptr, 0, nullptr, nullptr);
	frame->clearInvalidRects ();
	frame->addView (later);
	EXPECT_FALSE (later->isDirty ());
	ASSERT_EQ (frame->getInvalidRects ().size (), 1u);
	EXPECT_EQ (frame->getInvalidRects ()[0], CRect (0, 60, 40, 100));
}

TEST_F (Controls, EditsGoToTheListenerAndThroughTheFrameToTheEditor)
{
	Listener listener;
	RecordingEditor editor;
	HeadlessFrame frame (&editor);
	auto* knob = new CKnob (CRect (0, 0, 40, 40), &listener, 100, nullptr, nullptr);
	frame->addView (knob);
	knob->beginEdit ();
	EXPECT_TRUE (knob->isEditing ());
	knob->endEdit ();
	EXPECT_FALSE (knob->isEditing ());
	EXPECT_EQ (listener.events, (std::vector<std::string> {"begin", "end"}));
	EXPECT_EQ (editor.edits, (std::vector<RecordingEditor::Edit> {{true, 100}, {false, 100}}));
}

TEST_F (Controls, KnobDragIsOneEditOfVerticalSteps)
{
	Listener listener;
	RecordingEditor editor;
	HeadlessFrame frame (&editor);
	auto* knob = new CKnob (CRect (20, 20, 80, 80), &listener, 100, nullptr, nullptr);
	frame->addView (knob);
	knob->setValue (0.5f);
	// The drag is measured from here. Ten pixels up add 0.05, so 0.5 becomes 0.55, and at 20
	// pixels up it is 0.6. The sideways step to x = 60 adds nothing.
	EXPECT_EQ (frame.down (50, 50), kMouseEventHandled);
	frame.move (50, 40);
	frame.move (60, 30);
	frame.move (60, 30);
	EXPECT_EQ (frame.up (60, 30), kMouseEventHandled);
	// There are three moves but two changes: the repeated position leaves the value as it was and
	// so is not reported.
	ASSERT_EQ (listener.values.size (), 2u);
	EXPECT_NEAR (listener.values[0], 0.55f, 1e-6);
	EXPECT_NEAR (listener.values[1], 0.6f, 1e-6);
	EXPECT_EQ (listener.events,
	           (std::vector<std::string> {"begin", "changed 100", "changed 100", "end"}));
	EXPECT_EQ (editor.edits, (std::vector<RecordingEditor::Edit> {{true, 100}, {false, 100}}));

	// Shift drags finely; dragging beyond the ends stops there.
	listener.values.clear ();
	// With shift, 20 pixels add 0.01 instead of 0.1, taking the 0.6 left by the first drag to
	// 0.61.
	frame.down (50, 50, kLButton | kShift);
	frame.move (50, 30, kLButton | kShift);
	frame.up (50, 30, kLButton | kShift);
	EXPECT_NEAR (knob->getValue (), 0.61f, 1e-6);
	frame.down (50, 50);
	frame.move (50, -500);
	frame.up (50, -500);
	EXPECT_EQ (knob->getValue (), 1.f);
}

TEST_F (Controls, CircularKnobsFollowTheMouse)
{
	Listener listener;
	RecordingEditor editor;
	// Set before the frame and the presses, since the knob takes its mode from the editor.
	editor.knobMode = kCircularMode;
	HeadlessFrame frame (&editor);
	auto* knob = new CKnob (CRect (0, 0, 100, 100), &listener, 1, nullptr, nullptr);
	frame->addView (knob);
	// The value runs clockwise over 270 degrees from bottom left to bottom right. Straight left is
	// 45 degrees along, so 45 / 270 = 1/6; the top is 135 / 270 = 0.5. Coordinates stop at 99.999
	// because 100 is already outside the half-open rectangle.
	struct Case
	{
		CCoord x, y;
		float value;
	} cases[] = {{50, 0, 0.5f}, {0, 50, 1.f / 6}, {99.999, 50, 5.f / 6}, {0, 99.999, 0.f}, {99.999, 99.999, 1.f},
	             // The gap at the bottom snaps to the nearer end.
	             {45, 99.9, 0.f}, {55, 99.9, 1.f}};
	for (const auto& c : cases)
	{
		frame.down (c.x, c.y);
		frame.up (c.x, c.y);
		EXPECT_NEAR (knob->getValue (), c.value, 1e-4) << c.x << "," << c.y;
	}
}

TEST_F (Controls, KnobWheelAndModifierClicks)
{
	Listener listener;
	RecordingEditor editor;
	HeadlessFrame frame (&editor);
	auto* knob = new CKnob (CRect (0, 0, 40, 40), &listener, 3, nullptr, nullptr);
	frame->addView (knob);
	// Each unit of wheel distance is worth 0.1, so 2 units lift the knob from 0 to 0.2. The
	// inverted flag below turns the sign around.
	EXPECT_TRUE (frame->onWheel (CPoint (20, 20), kMouseWheelAxisY, 2.f, 0));
	EXPECT_NEAR (knob->getValue (), 0.2f, 1e-6);
	EXPECT_TRUE (frame->onWheel (CPoint (20, 20), kMouseWheelAxisY, 1.f, kMouseWheelInverted));
	EXPECT_NEAR (knob->getValue (), 0.1f, 1e-6);
	// Each wheel event is a complete edit, so two of them leave two begin and end pairs.
	EXPECT_EQ (editor.edits.size (), 4u);
	// A listener that takes a modifier click ends the press there.
	listener.events.clear ();
	listener.takeModifierClicks = 1;
	EXPECT_EQ (frame.down (20, 20, kLButton | kAlt), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
	// No begin is logged, so the click was offered to the listener before any edit opened.
	EXPECT_EQ (listener.events, (std::vector<std::string> {"modifier"}));
	// Only the left button turns the knob.
	EXPECT_EQ (frame.down (20, 20, kRButton), kMouseEventNotHandled);
}

TEST_F (Controls, CancelledDragPutsTheValueBack)
{
	Listener listener;
	HeadlessFrame frame;
	auto* knob = new CKnob (CRect (0, 0, 40, 40), &listener, 3, nullptr, nullptr);
	frame->addView (knob);
	knob->setValue (0.3f);
	frame.down (20, 20);
	frame.move (20, 0);
	EXPECT_NE (knob->getValue (), 0.3f);
	frame->onMouseCancel ();
	// Compared exactly: the starting value itself comes back, with no rounding left from undoing
	// the 20 pixel movement.
	EXPECT_EQ (knob->getValue (), 0.3f);
	// A cancelled drag must still close its edit, or the begin would stay unmatched.
	EXPECT_EQ (listener.events.back (), "end");
}

TEST_F (Controls, KnobDrawsItsBackgroundAndAHandleLine)
{
	HeadlessFrame frame (nullptr, 60, 60);
	frame->setBackgroundColor (kBlackCColor);
	auto background = image (40, 40);
	background->setFillColor (kBlue);
	background->drawRect (CRect (0, 0, 40, 40), kDrawFilled);
	auto* knob = new CKnob (CRect (10, 10, 50, 50), nullptr, 0, background->getBitmap (), nullptr);
	frame->addView (knob);
	// At 0.5 the handle points straight up from the centre.
	knob->setValue (0.5f);
	Owned<COffscreenContext> up (vstgui_standin::renderView (frame.get (), 60, 60));
	EXPECT_TRUE (pixelIs (up.get (), 12, 45, kBlue, 0));
	// The background has no red in it, so a high red channel at (30, 18), 12 pixels above the
	// centre (30, 30), can only be the handle.
	EXPECT_GT (pixelAt (up.get (), 30, 18).red, 200);
	EXPECT_LT (pixelAt (up.get (), 40, 30).red, 50);
	// At 1 it points down-right.
	knob->setValue (1.f);
	Owned<COffscreenContext> right (vstgui_standin::renderView (frame.get (), 60, 60));
	EXPECT_LT (pixelAt (right.get (), 30, 18).red, 50);
	EXPECT_GT (pixelAt (right.get (), 38, 38).red, 200);
	// Angles are in radians, counted anticlockwise from the right: 225 degrees is bottom left and
	// -45 bottom right, 270 degrees apart.
	EXPECT_NEAR (CKnob::valueToAngle (0) * 180 / M_PI, 225, 1e-9);
	EXPECT_NEAR (CKnob::valueToAngle (1) * 180 / M_PI, -45, 1e-9);
}

} // namespace
} // namespace vstgui_test
