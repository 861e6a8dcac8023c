// Helpers shared by the tests of the drawing layer.
#pragma once

#include "vstgui/standin.h"
#include <cairo.h>
#include <gtest/gtest.h>

namespace vstgui_test {

using namespace VSTGUI;
using vstgui_standin::liveObjects;
using vstgui_standin::ObjectKind;
using vstgui_standin::pixelAt;

// Owns one reference to a counted object.
template <class T>
class Owned
{
public:
	// Takes over a reference the caller already holds, such as the one from new, and adds none of
	// its own. A borrowed pointer must be remembered before it is wrapped, or its reference is
	// released once too often.
	explicit Owned (T* object = nullptr) : object (object) {}
	~Owned ()
	{
		if (object)
			object->forget ();
	}
	// A copy would forget the same single reference a second time. image () can still return an
	// Owned by value, because the result is built straight in the caller's variable.
	Owned (const Owned&) = delete;
	Owned& operator= (const Owned&) = delete;
	T* operator-> () const { return object; }
	T* get () const { return object; }
	T& operator* () const { return *object; }
	explicit operator bool () const { return object != nullptr; }

private:
	T* object;
};

// Every test leaves as many live objects as it found.
class LeakChecked : public ::testing::Test
{
protected:
	// A fixture that overrides this calls it before creating anything, and calls
	// LeakChecked::TearDown after releasing everything; otherwise its own objects upset the count.
	void SetUp () override { before = liveObjects (); }
	void TearDown () override { EXPECT_EQ (liveObjects (), before) << "objects left alive"; }

private:
	int before {0};
};

inline Owned<COffscreenContext> image (CCoord w, CCoord h)
{
	return Owned<COffscreenContext> (vstgui_standin::createImageContext (w, h));
}

constexpr CColor kRed (255, 0, 0, 255);
constexpr CColor kBlue (0, 0, 255, 255);
constexpr CColor kGreen (0, 255, 0, 255);
constexpr CColor kNone (0, 0, 0, 0);

inline ::testing::AssertionResult pixelIs (const COffscreenContext* c, int x, int y, const CColor& expected,
                                           int tolerance = 2)
{
	const CColor got = pixelAt (c, x, y);
	if (vstgui_standin::near (got, expected, tolerance))
		return ::testing::AssertionSuccess ();
	return ::testing::AssertionFailure ()
	       << "pixel (" << x << "," << y << ") is " << int (got.red) << "," << int (got.green) << ","
	       << int (got.blue) << "," << int (got.alpha) << " not " << int (expected.red) << ","
	       << int (expected.green) << "," << int (expected.blue) << "," << int (expected.alpha);
}

// Columns and rows that hold any ink (alpha above the threshold).
struct InkBox
{
	int left {-1}, top {-1}, right {-1}, bottom {-1};
	bool empty () const { return left < 0; }
};

// The edges are inclusive: a single inked pixel at (3, 4) gives left = right = 3 and top = bottom
// = 4.
inline InkBox inkBox (const COffscreenContext* c, int threshold = 0)
{
	InkBox box;
	for (int y = 0; y < int (c->getHeight ()); ++y)
		for (int x = 0; x < int (c->getWidth ()); ++x)
			if (pixelAt (c, x, y).alpha > threshold)
			{
				// -1 stands for no ink so far. Without that check x < -1 would never hold and left
				// would stay unset.
				if (box.left < 0 || x < box.left)
					box.left = x;
				if (box.right < 0 || x > box.right)
					box.right = x;
				if (box.top < 0 || y < box.top)
					box.top = y;
				if (box.bottom < 0 || y > box.bottom)
					box.bottom = y;
			}
	return box;
}

} // namespace vstgui_test
