// Files, paths, streams and structured files of the runtime library.
#pragma once

#include "cofilepath.h"
#include "cofilestream.h"
#include "cofilestruct.h"
