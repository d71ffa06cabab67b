// Shaders, patches and queries: the device offers the fixed-function pipeline only,
// as its caps say (shader versions 0.0, no patch caps).
#include "d3d9/device.h"

namespace plat::d3d9 {

HRESULT Device::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
    if (shader) *shader = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader) { return shader ? D3DERR_INVALIDCALL : D3D_OK; }

HRESULT Device::GetVertexShader(IDirect3DVertexShader9** shader) {
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    return D3D_OK;
}

HRESULT Device::SetVertexShaderConstantF(UINT start, const float* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::GetVertexShaderConstantF(UINT start, float* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::SetVertexShaderConstantI(UINT start, const int* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::GetVertexShaderConstantI(UINT start, int* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::GetVertexShaderConstantB(UINT start, BOOL* data, UINT count) { return D3DERR_INVALIDCALL; }

HRESULT Device::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
    if (shader) *shader = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader) { return shader ? D3DERR_INVALIDCALL : D3D_OK; }

HRESULT Device::GetPixelShader(IDirect3DPixelShader9** shader) {
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    return D3D_OK;
}

HRESULT Device::SetPixelShaderConstantF(UINT start, const float* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::GetPixelShaderConstantF(UINT start, float* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::SetPixelShaderConstantI(UINT start, const int* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::GetPixelShaderConstantI(UINT start, int* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) { return D3DERR_INVALIDCALL; }
HRESULT Device::GetPixelShaderConstantB(UINT start, BOOL* data, UINT count) { return D3DERR_INVALIDCALL; }

HRESULT Device::DrawRectPatch(UINT handle, const float* segments, const D3DRECTPATCH_INFO* info) {
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::DrawTriPatch(UINT handle, const float* segments, const D3DTRIPATCH_INFO* info) {
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::DeletePatch(UINT handle) { return D3DERR_INVALIDCALL; }

HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
    if (query) *query = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::ProcessVertices(UINT sourceStart, UINT destIndex, UINT vertexCount, IDirect3DVertexBuffer9* destination,
                                IDirect3DVertexDeclaration9* declaration, DWORD flags) {
    return D3DERR_INVALIDCALL;
}

}  // namespace plat::d3d9
