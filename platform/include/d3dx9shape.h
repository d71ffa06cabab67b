// D3DX shapes: simple meshes (position and normal) built on a device.
#pragma once
#include "d3dx9mesh.h"

// A sphere centred on the origin; slices around the z axis, stacks from +z to -z.
HRESULT WINAPI D3DXCreateSphere(LPDIRECT3DDEVICE9 pDevice, FLOAT Radius, UINT Slices, UINT Stacks, LPD3DXMESH* ppMesh,
                                LPD3DXBUFFER* ppAdjacency);
// An axis-aligned box centred on the origin, four vertices per side.
HRESULT WINAPI D3DXCreateBox(LPDIRECT3DDEVICE9 pDevice, FLOAT Width, FLOAT Height, FLOAT Depth, LPD3DXMESH* ppMesh,
                             LPD3DXBUFFER* ppAdjacency);
