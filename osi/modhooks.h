// The two hooks that a module carrying the runtime library defines for the
// module entry points (module.h): every module image provides its own.
#pragma once

// The module's identifier text, returned by MdlModuleID. A constant string
// that the caller does not free; never null.
const char* moduleID();

// Called by MdlRegisterModuleInstance once the loading module's instance
// object for this module has been recorded.
void registerModule();
