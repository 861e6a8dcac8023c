// Small helpers for tests of views and controls.
#pragma once

#include "../standin.h"
#include <vector>

namespace vstgui_standin {

//------------------------------------------------------------------------
// An editor that records the edits its frame passes on.
class RecordingEditor : public VSTGUI::VSTGUIEditorInterface
{
public:
	struct Edit
	{
		bool begin;
		int32_t index;
		bool operator== (const Edit& e) const { return begin == e.begin && index == e.index; }
	};

	void beginEdit (int32_t index) override { edits.push_back ({true, index}); }
	void endEdit (int32_t index) override { edits.push_back ({false, index}); }
	int32_t getKnobMode () const override { return knobMode; }

	std::vector<Edit> edits;
	int32_t knobMode {-1};
};

//------------------------------------------------------------------------
// A headless frame (500 by 400 unless asked otherwise), forgotten at the
// end of the scope.
class HeadlessFrame
{
public:
	explicit HeadlessFrame (VSTGUI::VSTGUIEditorInterface* editor = nullptr, VSTGUI::CCoord width = 500,
	                        VSTGUI::CCoord height = 400)
	: frame (new VSTGUI::CFrame (VSTGUI::CRect (0, 0, width, height), nullptr, editor))
	{
	}
	~HeadlessFrame () { frame->forget (); }
	HeadlessFrame (const HeadlessFrame&) = delete;
	HeadlessFrame& operator= (const HeadlessFrame&) = delete;

	VSTGUI::CFrame* operator-> () const { return frame; }
	VSTGUI::CFrame* get () const { return frame; }

	// Mouse events in frame coordinates.
	VSTGUI::CMouseEventResult down (VSTGUI::CCoord x, VSTGUI::CCoord y, int32_t buttons = VSTGUI::kLButton)
	{
		VSTGUI::CPoint p (x, y);
		return frame->onMouseDown (p, buttons);
	}
	VSTGUI::CMouseEventResult move (VSTGUI::CCoord x, VSTGUI::CCoord y, int32_t buttons = VSTGUI::kLButton)
	{
		VSTGUI::CPoint p (x, y);
		return frame->onMouseMoved (p, buttons);
	}
	VSTGUI::CMouseEventResult up (VSTGUI::CCoord x, VSTGUI::CCoord y, int32_t buttons = VSTGUI::kLButton)
	{
		VSTGUI::CPoint p (x, y);
		return frame->onMouseUp (p, buttons);
	}

private:
	VSTGUI::CFrame* frame;
};

} // namespace vstgui_standin
