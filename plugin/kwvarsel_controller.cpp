#include "kwvarsel_controller.h"

#include "kwvarsel.h"
#include "kwvarsel_editor.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_state.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Steinberg {
namespace Vst {

KwVarselController::KwVarselController () : dependents (0, 10) {}

KwVarselController::~KwVarselController () {}

FUnknown* KwVarselController::createInstance (void* /*context*/)
{
	// The cast picks one of several FUnknown bases; a direct conversion would be ambiguous. The
	// caller receives the object's first reference.
	return static_cast<IEditController*> (new KwVarselController);
}

tresult PLUGIN_API KwVarselController::initialize (FUnknown* context)
{
	tresult result = EditController::initialize (context);
	if (!parameters.getParameter (kPanParamId))
		parameters.addParameter (newPanParameter ());
	return result;
}

tresult PLUGIN_API KwVarselController::terminate ()
{
	dependents.removeAll ();
	return EditController::terminate ();
}

tresult PLUGIN_API KwVarselController::getState (IBStream* state)
{
	// Values are stored normalized: Pan at 0 degrees gives {100, 0.5}, as (0 + 90) / 180 = 0.5.
	std::vector<KwStateEntry> entries;
	const int32 count = parameters.getParameterCount ();
	for (int32 i = 0; i < count; ++i)
	{
		if (Parameter* parameter = parameters.getParameterByIndex (i))
			entries.push_back ({parameter->getInfo ().id, parameter->getNormalized ()});
	}
	return writeKwVarselState (state, entries.data (), static_cast<int32> (entries.size ())) ? kResultOk
	                                                                                         : kResultFalse;
}

tresult PLUGIN_API KwVarselController::setState (IBStream* state)
{
	{
		KwVarselStateReader reader (state);
		// An unrecognised state leaves parameters and editors untouched, yet still counts as
		// success.
		if (!reader.isState ())
			return kResultOk;
		KwStateEntry entry {};
		for (int32 i = 0; i < reader.count () && reader.next (entry); ++i)
		{
			// NaN fails both comparisons of a clamp to [0, 1], so it is caught before
			// setNormalized.
			if (!std::isfinite (entry.value))
				continue;
			if (Parameter* parameter = parameters.getParameter (entry.id))
				parameter->setNormalized (entry.value);
		}
	}
	// Every open editor shows the restored values (also when the state held
	// no parameters). The list is read afresh at each step, in case a host
	// lets an editor go while it hears of the edit.
	for (int32 i = 0; i < dependents.total (); ++i)
		dependents.at (i)->syncView (&parameters);
	return kResultOk;
}

tresult PLUGIN_API KwVarselController::setComponentState (IBStream* state)
{
	return setState (state);
}

tresult PLUGIN_API KwVarselController::setParamNormalized (ParamID tag, ParamValue value)
{
	const tresult result = EditController::setParamNormalized (tag, value);
	if (result != kResultOk || tag != kPanParamId)
		return result;
	// The editors show what the parameter holds (clamped to [0, 1]). This
	// also runs for a turn of a knob, which reaches the controller here: the
	// other editors follow it.
	const ParamValue stored = getParamNormalized (tag);
	for (int32 i = 0; i < dependents.total (); ++i)
		dependents.at (i)->update (tag, stored);
	return result;
}

IPlugView* PLUGIN_API KwVarselController::createView (FIDString name)
{
	if (name && std::strcmp (name, ViewType::kEditor) == 0)
		return new KwVarselEditorView (this);
	return nullptr;
}

void KwVarselController::editorAttached (EditorView* editor)
{
	if (auto* view = dynamic_cast<KwVarselEditorView*> (editor))
		dependents.add (view);
}

void KwVarselController::editorRemoved (EditorView* editor)
{
	if (auto* view = dynamic_cast<KwVarselEditorView*> (editor))
		dependents.remove (view);
}

void KwVarselController::forgetDependentView (KwVarselEditorView* view)
{
	// remove takes out one entry per call. A view added twice would otherwise leave a dangling
	// pointer for setState to call.
	while (dependents.remove (view))
	{
	}
}

void KwVarselController::addDependentView (KwVarselEditorView* view)
{
	dependents.add (view);
}

void KwVarselController::removeDependentView (KwVarselEditorView* view)
{
	dependents.remove (view);
}

} // namespace Vst
} // namespace Steinberg
