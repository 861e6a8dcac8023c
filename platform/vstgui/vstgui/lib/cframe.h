// The frame: the root view, tied to the editor and to a native window.
#pragma once

#include "cviewcontainer.h"
#include <memory>
#include <vector>

namespace VSTGUI {

// How the parent handed to a frame is to be read. On this platform the one
// native kind is an X11 window id to embed into.
enum PlatformType
{
	kX11EmbedWindowID,
	kDefaultNative = kX11EmbedWindowID
};

//------------------------------------------------------------------------
// What a frame needs from the editor that owns it.
class VSTGUIEditorInterface
{
public:
	virtual void doIdleStuff () {}
	// -1 when the editor has no preference.
	virtual int32_t getKnobMode () const { return -1; }
	virtual void beginEdit (int32_t index) {}
	virtual void endEdit (int32_t index) {}
	virtual CFrame* getFrame () const { return frame; }

protected:
	VSTGUIEditorInterface () = default;
	virtual ~VSTGUIEditorInterface () = default;

	CFrame* frame {nullptr};
};

class IPlatformFrame;

//------------------------------------------------------------------------
// A frame counts as attached from its construction and is its own frame.
//
// Headless mode: with a null parent, or when the parent cannot be embedded
// into (no display, not a window), the frame keeps no window. It records
// what is invalidated and draws only when asked, into any draw context
// (see vstgui/standin.h for rendering into images).
//
// With an X11 window id as parent and a display to reach, the frame embeds a
// child window and paints it; the editor pumps its events (getPlatformFd,
// handlePlatformEvents) from the host's run loop.
class CFrame : public CViewContainer
{
public:
	CFrame (const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor,
	        PlatformType platformType = kDefaultNative);

	VSTGUIEditorInterface* getEditor () const { return editor; }
	void* getSystemWindow () const { return systemWindow; }

	// Resizes to (0, 0, width, height).
	virtual bool setSize (CCoord width, CCoord height);
	// Redraws the views that are dirty, and paints what is pending.
	virtual void idle ();

	// Edits of a parameter, passed on to the editor.
	virtual void beginEdit (int32_t index);
	virtual void endEdit (int32_t index);

	// Keyboard events go to the focus view; -1 when nobody takes them.
	virtual void setFocusView (CView* view);
	CView* getFocusView () const { return focusView; }
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	int32_t onKeyUp (VstKeyCode& keyCode) override;
	// A press also gives the focus to the view under the mouse that wants it.
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	// Where the last mouse event happened, in frame coordinates.
	const CPoint& getCurrentMouseLocation () const { return mouseLocation; }

	void setViewSize (const CRect& rect, bool invalid = true) override;
	// Records the rectangle, and schedules it for painting in a window.
	void invalidRect (const CRect& rect) override;
	void invalid () override;

	bool attached (CView* parent) override { return false; }
	bool removed (CView* parent) override { return false; }
	CBaseObject* newCopy () const override { return nullptr; }

	// Called when a view of this frame is detached.
	void onViewRemoved (CView* view);

	//-- headless and platform support
	bool isHeadless () const { return !platformFrame; }
	// Every rectangle invalidated since the last clear, in frame coordinates
	// (beyond kMaxInvalidRects entries, the older ones are merged into one).
	const std::vector<CRect>& getInvalidRects () const { return invalidRects; }
	static constexpr size_t kMaxInvalidRects = 256;
	void clearInvalidRects () { invalidRects.clear (); }
	// The native event connection to watch for input (-1 when headless).
	int getPlatformFd () const;
	// Reads and dispatches pending native events, then paints.
	void handlePlatformEvents ();

protected:
	~CFrame () override;

private:
	void* systemWindow;
	VSTGUIEditorInterface* editor;
	CView* focusView {nullptr};
	CPoint mouseLocation;
	std::vector<CRect> invalidRects;
	std::unique_ptr<IPlatformFrame> platformFrame;
};

} // namespace VSTGUI
