// Flexible vertex formats and their equivalent vertex declarations: the one place
// that knows FVF layouts, used by the device and by the D3DX mesh code.
#pragma once
#include "d3d9/windows_headers.h"
#include <vector>

namespace plat::d3d9 {

using Elements = std::vector<D3DVERTEXELEMENT9>;  // without the end marker

// Bytes of one D3DDECLTYPE value; 0 for D3DDECLTYPE_UNUSED and unknown types.
UINT declTypeSize(BYTE type);

// The elements an FVF lays out, in stream 0. False for unknown position bits or more
// than eight texture sets; an FVF without a position gives the other elements.
bool fvfLayout(DWORD fvf, Elements* elements);
// The same for a vertex the device can draw: false also when there is no position.
bool elementsFromFvf(DWORD fvf, Elements* elements);
// Bytes of one vertex of an FVF the device can draw, or 0.
UINT fvfVertexSize(DWORD fvf);

// The FVF whose layout is exactly these elements; false when no FVF describes them.
bool fvfFromElements(const D3DVERTEXELEMENT9* elements, UINT count, DWORD* fvf);
// The same for a declaration's elements: the FVF, or 0 when none describes them.
DWORD fvfFromElements(const Elements& elements);

}  // namespace plat::d3d9
