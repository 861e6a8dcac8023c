// The edit controller and its "Pan" parameter.
#include "kwvarsel_controller.h"
#include "kwvarsel_ids.h"

#include "kwhost.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Shows the list of open views.
class Controller : public KwVarselController
{
public:
	const TArray<KwVarselEditorView*>& views () const { return dependents; }
};

KwVarselEditorView* view (uintptr_t n)
{
	return reinterpret_cast<KwVarselEditorView*> (n * 16);
}

TEST (Controller, PanParameter)
{
	auto* ctrl = new Controller;
	ASSERT_EQ (ctrl->initialize (nullptr), kResultOk);
	ASSERT_EQ (ctrl->getParameterCount (), 1);
	ParameterInfo info {};
	ASSERT_EQ (ctrl->getParameterInfo (0, info), kResultOk);
	EXPECT_EQ (info.id, kPanParamId);
	EXPECT_EQ (kwhost::toUtf8 (info.title), "Pan");
	EXPECT_EQ (kwhost::toUtf8 (info.units), "");
	EXPECT_EQ (info.stepCount, 0);
	EXPECT_EQ (info.defaultNormalizedValue, 0.5);
	EXPECT_EQ (info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList);
	EXPECT_EQ (info.unitId, kRootUnitId);
	EXPECT_EQ (ctrl->getParamNormalized (kPanParamId), 0.5);
	// The plain value is the angle in degrees: 0.75 * 180 - 90 = 45. The ends 0 and 1 give -90 and
	// 90, and the default 0.5 is the centre.
	EXPECT_EQ (ctrl->normalizedParamToPlain (kPanParamId, 0.75), 45.0);
	EXPECT_EQ (ctrl->normalizedParamToPlain (kPanParamId, 0.0), -90.0);
	EXPECT_EQ (ctrl->plainParamToNormalized (kPanParamId, 90.0), 1.0);
	// The view name is compared with its case, so a capital E gives no view.
	EXPECT_EQ (ctrl->createView ("Editor"), nullptr);
	ctrl->terminate ();
	ctrl->release ();
}

TEST (Controller, SecondInitialisationAddsNoSecondPan)
{
	auto* ctrl = new Controller;
	FUnknown* context = kwhost::newHostContext ();
	EXPECT_EQ (ctrl->initialize (context), kResultOk);
	// The second call is refused and the parameter count stays at 1, where another Pan with the
	// same id would make lookups by id ambiguous.
	EXPECT_EQ (ctrl->initialize (context), kResultFalse);
	EXPECT_EQ (ctrl->getParameterCount (), 1);
	// After terminate a new initialisation brings the parameter back.
	ctrl->terminate ();
	EXPECT_EQ (ctrl->getParameterCount (), 0);
	EXPECT_EQ (ctrl->initialize (context), kResultOk);
	EXPECT_EQ (ctrl->getParameterCount (), 1);
	ctrl->terminate ();
	ctrl->release ();
	context->release ();
}

TEST (Controller, DependentViews)
{
	auto* ctrl = new Controller;
	ctrl->initialize (nullptr);
	ctrl->addDependentView (view (1));
	ctrl->addDependentView (view (2));
	// Duplicates are kept, which makes the list 1, 2, 1. One removal then takes out the first
	// match and leaves 2, 1, so the order of the rest is kept as well.
	ctrl->addDependentView (view (1));
	ASSERT_EQ (ctrl->views ().total (), 3);
	ctrl->removeDependentView (view (1));
	ASSERT_EQ (ctrl->views ().total (), 2);
	EXPECT_EQ (ctrl->views ().at (0), view (2));
	EXPECT_EQ (ctrl->views ().at (1), view (1));
	ctrl->removeDependentView (view (3)); // not listed
	EXPECT_EQ (ctrl->views ().total (), 2);
	// Terminating empties the list even though views are still on it.
	ctrl->terminate ();
	EXPECT_EQ (ctrl->views ().total (), 0);
	ctrl->release ();
}

} // namespace
