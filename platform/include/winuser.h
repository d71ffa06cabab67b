#pragma once
#include "windef.h"
#include "winerror.h"

// Declarations owned by other areas of the layer.
#include "winuser_gdi.h"
#include "winuser_controls.h"
