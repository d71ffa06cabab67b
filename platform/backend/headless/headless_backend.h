// A display with no screen: windows are pixel surfaces only, input comes from automation.
#pragma once
#include "backend/backend.h"

namespace plat::backend {
const Operations* headlessOperations();
}
