// The module's own start and end hooks, which the entry points call.
#pragma once

// Defined by the plug-in. InitModule runs on the first entry, DeinitModule on
// the last exit; false from either makes the entry or exit fail.
bool InitModule ();
bool DeinitModule ();

// The handle that the host passed to the first ModuleEntry (null outside).
extern void* moduleHandle;
