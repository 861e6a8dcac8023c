#include "cursor_fixture.h"
