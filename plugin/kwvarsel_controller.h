// The edit controller: owns the "Pan" parameter and keeps the list of its
// open editor views.
#pragma once

#include "base/source/tarray.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg {
namespace Vst {

class KwVarselEditorView;

class KwVarselController : public EditController
{
public:
	KwVarselController ();
	~KwVarselController () override;

	static FUnknown* createInstance (void* context);

	// Adds "Pan" (once: a second initialisation does not add another).
	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;
	// Forgets the editor views, then terminates the base.
	tresult PLUGIN_API terminate () SMTG_OVERRIDE;

	// The stored state, one entry per parameter. getState reports a save
	// that could not be written whole (kResultFalse). setState sets each
	// parameter named by an entry (clamped to [0, 1]) from a complete state
	// of this plug-in, skips unknown ids and values that are not finite, and
	// stops at the end of the entries actually stored. setComponentState
	// reads the processor's state, which has the same layout.
	tresult PLUGIN_API getState (IBStream* state) SMTG_OVERRIDE;
	tresult PLUGIN_API setState (IBStream* state) SMTG_OVERRIDE;
	tresult PLUGIN_API setComponentState (IBStream* state) SMTG_OVERRIDE;

	// Sets a parameter as the base does. A new value of "Pan" also moves the
	// knob and display of every open editor; that is no edit, so the host
	// hears nothing of it.
	tresult PLUGIN_API setParamNormalized (ParamID tag, ParamValue value) SMTG_OVERRIDE;

	// "editor" gives a new editor view (one reference); other names null.
	IPlugView* PLUGIN_API createView (FIDString name) SMTG_OVERRIDE;
	// Attached editor views join the list of open views, removed ones leave
	// it (their first entry); other views are ignored.
	void editorAttached (EditorView* editor) SMTG_OVERRIDE;
	void editorRemoved (EditorView* editor) SMTG_OVERRIDE;
	void editorDestroyed (EditorView* editor) SMTG_OVERRIDE {}

	// Appends a view to the list of open views / removes its first entry.
	void addDependentView (KwVarselEditorView* view);
	void removeDependentView (KwVarselEditorView* view);
	// Removes every entry of a view that is going away.
	void forgetDependentView (KwVarselEditorView* view);

protected:
	// The attached editor views in the order of attachment; not owned.
	TArray<KwVarselEditorView*> dependents;
};

} // namespace Vst
} // namespace Steinberg
