// Mouse buttons and modifiers, and the results of mouse events.
#pragma once

#include <cstdint>

namespace VSTGUI {

// Gives each mouse button, modifier key and event flag a bit of its own, so that one integer holds
// a combination of them. CButtonState wraps that integer and separates buttons from modifiers by
// mask. The remaining enums name a mouse event's outcome and the wheel's axis.
enum CButton
{
	kLButton = 1 << 1,
	kMButton = 1 << 2,
	kRButton = 1 << 3,
	kShift = 1 << 4,
	kControl = 1 << 5,
	kAlt = 1 << 6,
	kApple = 1 << 7,
	kButton4 = 1 << 8,
	kButton5 = 1 << 9,
	kDoubleClick = 1 << 10,
	kMouseWheelInverted = 1 << 11
};

//------------------------------------------------------------------------
class CButtonState
{
public:
	// kDoubleClick and kMouseWheelInverted are in neither mask, so getButtonState and
	// getModifierState both drop them.
	static constexpr int32_t kButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
	static constexpr int32_t kModifierMask = kShift | kControl | kAlt | kApple;

	CButtonState (int32_t state = 0) : state (state) {}

	// The whole state, buttons, modifiers and flags.
	int32_t operator() () const { return state; }
	int32_t getButtonState () const { return state & kButtonMask; }
	int32_t getModifierState () const { return state & kModifierMask; }
	// True for the left button alone: with shift, 18 masks to 2 and passes; with the right button,
	// 10 fails.
	bool isLeftButton () const { return getButtonState () == kLButton; }
	bool isRightButton () const { return getButtonState () == kRButton; }
	bool isDoubleClick () const { return (state & kDoubleClick) != 0; }

	int32_t operator& (int32_t mask) const { return state & mask; }
	int32_t operator| (int32_t bits) const { return state | bits; }
	// Between two states: the bits they share, and the bits of both.
	int32_t operator& (const CButtonState& s) const { return state & s.state; }
	int32_t operator| (const CButtonState& s) const { return state | s.state; }
	CButtonState& operator&= (int32_t mask)
	{
		state &= mask;
		return *this;
	}
	CButtonState& operator|= (int32_t bits)
	{
		state |= bits;
		return *this;
	}
	// Compares modifiers and flags too: a left double click (1026) differs from kLButton (2).
	bool operator== (const CButtonState& s) const { return state == s.state; }
	bool operator!= (const CButtonState& s) const { return state != s.state; }

private:
	int32_t state;
};

// Compare with the names, not as a truth value: kMouseEventNotHandled is 2.
enum CMouseEventResult
{
	kMouseEventNotImplemented = 0,
	kMouseEventHandled,
	kMouseEventNotHandled,
	kMouseDownEventHandledButDontNeedMovedOrUpEvents,
	kMouseMoveEventHandledButDontNeedMoreEvents
};

enum CMouseWheelAxis
{
	kMouseWheelAxisX = 0,
	kMouseWheelAxisY
};

} // namespace VSTGUI
