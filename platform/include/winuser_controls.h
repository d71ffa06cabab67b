#pragma once
// Menus, accelerators, dialogs, controls and resource loading of USER.
#include "windef.h"
