// Flexible vertex formats and vertex declarations, converted both ways.
#include <string.h>

#include "vertex_format.h"

namespace d3dx {

bool isDeclEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF && e.Type == D3DDECLTYPE_UNUSED; }

const D3DVERTEXELEMENT9* findElement(const D3DVERTEXELEMENT9* decl, BYTE usage, BYTE usageIndex) {
    for (UINT i = 0; i < MAX_FVF_DECL_SIZE && !isDeclEnd(decl[i]); ++i)
        if (decl[i].Stream == 0 && decl[i].Usage == usage && decl[i].UsageIndex == usageIndex) return &decl[i];
    return nullptr;
}

const D3DVERTEXELEMENT9* findPosition(const D3DVERTEXELEMENT9* decl) {
    const D3DVERTEXELEMENT9* e = findElement(decl, D3DDECLUSAGE_POSITION, 0);
    return e ? e : findElement(decl, D3DDECLUSAGE_POSITIONT, 0);
}

}  // namespace d3dx

namespace {

using d3dx::isDeclEnd;

void copyWithEnd(const plat::d3d9::Elements& elements, D3DVERTEXELEMENT9* out) {
    for (size_t i = 0; i < elements.size(); ++i) out[i] = elements[i];
    out[elements.size()] = D3DVERTEXELEMENT9 D3DDECL_END();
}

}  // namespace

HRESULT WINAPI D3DXDeclaratorFromFVF(DWORD FVF, D3DVERTEXELEMENT9 pDeclarator[MAX_FVF_DECL_SIZE]) {
    if (!pDeclarator) return D3DERR_INVALIDCALL;
    plat::d3d9::Elements elements;
    if (!plat::d3d9::fvfLayout(FVF, &elements)) return D3DERR_INVALIDCALL;
    copyWithEnd(elements, pDeclarator);
    return S_OK;
}

// The FVF whose declaration is exactly this one; D3DERR_INVALIDCALL when there is none.
HRESULT WINAPI D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* pDeclarator, DWORD* pFVF) {
    if (!pDeclarator || !pFVF) return D3DERR_INVALIDCALL;
    DWORD fvf = 0;
    if (!plat::d3d9::fvfFromElements(pDeclarator, D3DXGetDeclLength(pDeclarator), &fvf)) return D3DERR_INVALIDCALL;
    *pFVF = fvf;
    return S_OK;
}

UINT WINAPI D3DXGetFVFVertexSize(DWORD FVF) {
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(FVF, decl))) return 0;
    return D3DXGetDeclVertexSize(decl, 0);
}

UINT WINAPI D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* pDecl, DWORD Stream) {
    if (!pDecl) return 0;
    UINT size = 0;
    for (UINT i = 0; i < MAX_FVF_DECL_SIZE && !isDeclEnd(pDecl[i]); ++i) {
        if (pDecl[i].Stream != Stream) continue;
        UINT end = pDecl[i].Offset + d3dx::declTypeSize(pDecl[i].Type);
        if (end > size) size = end;
    }
    return size;
}

UINT WINAPI D3DXGetDeclLength(const D3DVERTEXELEMENT9* pDecl) {
    if (!pDecl) return 0;
    UINT length = 0;
    while (length < MAX_FVF_DECL_SIZE && !isDeclEnd(pDecl[length])) ++length;
    return length;
}
