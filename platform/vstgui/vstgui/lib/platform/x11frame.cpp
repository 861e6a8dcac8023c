#include "iplatformframe.h"

namespace VSTGUI {

std::unique_ptr<IPlatformFrame> createX11Frame (CFrame*, unsigned long) { return nullptr; }

} // namespace VSTGUI
