// The module hooks of the test executable, which carries the runtime
// library like any module.
#include "modhooks.h"
#include "testsupport.h"

namespace {
int RegisterCalls = 0;
}

const char* moduleID()
{
    return "module-tests";
}

void registerModule()
{
    ++RegisterCalls;
}

int mdltest::registerModuleCalls()
{
    return RegisterCalls;
}
