// The platform headers as the layer's own code includes them: without the
// min and max macros of windef.h, which would break the standard library.
#pragma once
#include <d3d9.h>
#undef min
#undef max
