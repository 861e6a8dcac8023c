// An editor view's second face for hosts without a display: draw it into
// memory and feed it mouse events. Editors on VSTGUIEditor answer it through
// queryInterface on their IPlugView.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Steinberg {
namespace Vst {

class IHeadlessView : public FUnknown
{
public:
	enum MouseEvent
	{
		kMouseDown = 0,
		kMouseMoved,
		kMouseUp
	};

	// Draws the open editor into 32-bit premultiplied ARGB pixels in native
	// byte order (stride in bytes). kResultFalse when the editor is not open
	// or the memory does not fit.
	virtual tresult PLUGIN_API render (uint32* pixels, int32 width, int32 height, int32 stride) = 0;
	// A mouse event at (x, y) in the editor's pixels, with VSTGUI button bits
	// (2 for the left button). The view's answer (a VSTGUI mouse event
	// result) goes to result when it is not null.
	virtual tresult PLUGIN_API mouse (int32 event, double x, double y, int32 buttons, int32* result) = 0;
	// The vertical wheel at (x, y); kResultTrue when a view took it.
	virtual tresult PLUGIN_API wheel (double x, double y, float distance, int32 buttons) = 0;
	// What the host's idle timer would do.
	virtual tresult PLUGIN_API idle () = 0;

	static const FUID iid;
};

DECLARE_CLASS_IID (IHeadlessView, 0x6B1F2C47, 0x9E3A4D8B, 0xA1C05E72, 0x3D94F6B0)
// Defined here, so that hosts need nothing but this header (units that
// define every identifier they include get theirs from the macro above).
#ifndef INIT_CLASS_IID
inline const FUID IHeadlessView::iid (IHeadlessView_iid);
#endif

} // namespace Vst
} // namespace Steinberg
