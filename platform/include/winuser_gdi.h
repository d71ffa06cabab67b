#pragma once
// Window drawing and painting helpers of USER that GDI implements (GetDC, FillRect, DrawTextA ...).
#include "windef.h"
