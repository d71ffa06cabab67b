// Sizes of declaration types and lookups in vertex declarations.
#pragma once
#include "d3dx9mesh.h"

#include "d3d9/fvf.h"

namespace d3dx {

using plat::d3d9::declTypeSize;

bool isDeclEnd(const D3DVERTEXELEMENT9& e);

// The first stream-0 element with the usage and usage index, or null.
const D3DVERTEXELEMENT9* findElement(const D3DVERTEXELEMENT9* decl, BYTE usage, BYTE usageIndex);

// The position element: POSITION 0 or, failing that, POSITIONT 0; null when there is none.
const D3DVERTEXELEMENT9* findPosition(const D3DVERTEXELEMENT9* decl);

}  // namespace d3dx
