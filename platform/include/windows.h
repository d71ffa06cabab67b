// The umbrella header, as the program includes it.
#pragma once
#include "winnt.h"
#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "winreg.h"
#include "mmsystem.h"
#include "unknwn.h"
