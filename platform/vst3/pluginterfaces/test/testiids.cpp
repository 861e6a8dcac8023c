// Identifiers of the test interfaces.
#include "pluginterfaces/test/itest.h"

namespace Steinberg {
DEF_CLASS_IID (ITest)
DEF_CLASS_IID (ITestResult)
DEF_CLASS_IID (ITestSuite)
DEF_CLASS_IID (ITestFactory)
} // namespace Steinberg
