// Mesh creation options and copies of a mesh in another memory pool.
#pragma once
#include <windows.h>
#include <d3dx9.h>

// The options with the memory pool replaced by system memory.
inline DWORD SystemMemoryOptions(DWORD options) {
    const DWORD pools = D3DXMESH_VB_SYSTEMMEM | D3DXMESH_IB_SYSTEMMEM | D3DXMESH_VB_MANAGED | D3DXMESH_IB_MANAGED |
                        D3DXMESH_VB_DYNAMIC | D3DXMESH_IB_DYNAMIC | D3DXMESH_VB_WRITEONLY | D3DXMESH_IB_WRITEONLY;
    return (options & ~pools) | D3DXMESH_SYSTEMMEM;
}

// A copy of the mesh with its own layout and index size, made with the options.
inline HRESULT CloneWithOwnLayout(ID3DXMesh* mesh, DWORD options, IDirect3DDevice9* device, ID3DXMesh** copy) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT result = mesh->GetDeclaration(declaration);
    if (FAILED(result)) return result;
    return mesh->CloneMesh(options | (mesh->GetOptions() & D3DXMESH_32BIT), declaration, device, copy);
}
