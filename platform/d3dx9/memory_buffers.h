// Vertex and index buffers held in plain memory, for meshes made without a device.
#pragma once
#include "d3d9.h"

namespace d3dx {

HRESULT createMemoryVertexBuffer(UINT length, DWORD usage, DWORD fvf, IDirect3DVertexBuffer9** out);
HRESULT createMemoryIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, IDirect3DIndexBuffer9** out);

}  // namespace d3dx
