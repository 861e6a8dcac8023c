// The VSTGUI 4 names this platform provides: geometry, colours, fonts,
// bitmaps, draw contexts, paths, views, the frame and the controls.
#pragma once

#include "lib/cbitmap.h"
#include "lib/cbuttonstate.h"
#include "lib/ccolor.h"
#include "lib/cdrawcontext.h"
#include "lib/cfont.h"
#include "lib/cframe.h"
#include "lib/cgraphicspath.h"
#include "lib/clinestyle.h"
#include "lib/coffscreencontext.h"
#include "lib/controls/ccontrol.h"
#include "lib/controls/cknob.h"
#include "lib/controls/cparamdisplay.h"
#include "lib/controls/ctextlabel.h"
#include "lib/cpoint.h"
#include "lib/crect.h"
#include "lib/cview.h"
#include "lib/cviewcontainer.h"
#include "lib/vstguibase.h"
#include "lib/vstkeycode.h"
