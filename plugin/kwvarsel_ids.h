// Identifiers shared by the processor, the controller, the editor and the
// factory: the two class identifiers and the id of the "Pan" parameter.
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {

// Hosts store these in their projects: they never change.
static const FUID KwVarselProcessorUID (0xC356A247, 0xA696417F, 0xBA6DB95A, 0x1B8DDC69);
static const FUID KwVarselControllerUID (0x79E776E5, 0xECD64C06, 0xBB7F0A47, 0x69541053);

// The "Pan" parameter: the id of the processor's parameter queue, of the
// controller's parameter, of the knob's tag and of the stored state entry.
static const ParamID kPanParamId = 100;

} // namespace Vst
} // namespace Steinberg
