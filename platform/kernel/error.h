#pragma once
#include "windows.h"

namespace plat::kernel {
// The platform error for the current errno.
DWORD errorFromErrno(int error);
}
