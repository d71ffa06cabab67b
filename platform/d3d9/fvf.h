// Flexible vertex formats and their equivalent vertex declarations.
#pragma once
#include "d3d9/windows_headers.h"
#include <vector>

namespace plat::d3d9 {

using Elements = std::vector<D3DVERTEXELEMENT9>;  // without the end marker

// False for FVF codes that describe no valid vertex (no position, unknown bits).
bool elementsFromFvf(DWORD fvf, Elements* elements);
UINT fvfVertexSize(DWORD fvf);
// The FVF that describes exactly these elements, or 0 when none does.
DWORD fvfFromElements(const Elements& elements);
UINT declTypeSize(BYTE type);

}  // namespace plat::d3d9
