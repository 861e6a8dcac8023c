// Basic types of the VSTGUI 4 drawing and view layer, and the reference
// counted base of its shared objects.
#pragma once

#include <cstdint>

namespace VSTGUI {

typedef double CCoord;
typedef const char* UTF8StringPtr;

class CBaseObject;
class CBitmap;
class CDrawContext;
class CFontDesc;
class CFrame;
class CGradient;
class CGraphicsPath;
class COffscreenContext;
class CView;
class CViewContainer;
class CControl;
class VSTGUIEditorInterface;

// Knob modes an editor may report.
enum CKnobMode
{
	kCircularMode = 0,
	kRelativCircularMode,
	kLinearMode
};

//------------------------------------------------------------------------
// Intrusive reference count. A new object, and a copy, start with one
// reference; forget() gives one back and deletes the object with the last.
// The count is not atomic: the layer runs on the user-interface thread.
class CBaseObject
{
public:
	CBaseObject ();
	// A copy is a new object: it starts with a count of its own.
	CBaseObject (const CBaseObject&);
	// Assignment copies the value, never the count.
	CBaseObject& operator= (const CBaseObject&) { return *this; }
	virtual ~CBaseObject ();

	virtual void remember () { ++nbReference; }
	virtual void forget ();
	virtual int32_t getNbReference () const { return nbReference; }

	// Objects that cannot be copied return null.
	virtual CBaseObject* newCopy () const { return nullptr; }

private:
	int32_t nbReference {1};
};

} // namespace VSTGUI
