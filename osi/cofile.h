// Files, paths, streams, structured files and file utilities of the runtime
// library.
#pragma once

#include "cofilepath.h"
#include "cofilestream.h"
#include "cofilestruct.h"
#include "cofileutil.h"
