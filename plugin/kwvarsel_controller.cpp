#include "kwvarsel_controller.h"

#include "kwvarsel.h"
#include "kwvarsel_ids.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {

KwVarselController::KwVarselController () : dependents (0, 10) {}

KwVarselController::~KwVarselController () {}

FUnknown* KwVarselController::createInstance (void* /*context*/)
{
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
