// Flexible vertex formats and vertex declarations, converted both ways.
#include <string.h>

#include "vertex_format.h"

namespace d3dx {

UINT declTypeSize(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR: return 4;
    case D3DDECLTYPE_UBYTE4: return 4;
    case D3DDECLTYPE_SHORT2: return 4;
    case D3DDECLTYPE_SHORT4: return 8;
    case D3DDECLTYPE_UBYTE4N: return 4;
    case D3DDECLTYPE_SHORT2N: return 4;
    case D3DDECLTYPE_SHORT4N: return 8;
    case D3DDECLTYPE_USHORT2N: return 4;
    case D3DDECLTYPE_USHORT4N: return 8;
    case D3DDECLTYPE_UDEC3: return 4;
    case D3DDECLTYPE_DEC3N: return 4;
    case D3DDECLTYPE_FLOAT16_2: return 4;
    case D3DDECLTYPE_FLOAT16_4: return 8;
    default: return 0;
    }
}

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

using d3dx::declTypeSize;
using d3dx::isDeclEnd;

const DWORD kTexCoordSizeShift = 16;

// Floats per texture coordinate set i of an FVF.
UINT texCoordFloats(DWORD fvf, UINT i) {
    switch ((fvf >> (kTexCoordSizeShift + 2 * i)) & 3) {
    case D3DFVF_TEXTUREFORMAT1: return 1;
    case D3DFVF_TEXTUREFORMAT3: return 3;
    case D3DFVF_TEXTUREFORMAT4: return 4;
    default: return 2;
    }
}

BYTE floatType(UINT count) { return (BYTE)(D3DDECLTYPE_FLOAT1 + count - 1); }

class DeclarationWriter {
public:
    explicit DeclarationWriter(D3DVERTEXELEMENT9* out) : out_(out) {}
    void add(BYTE type, BYTE usage, BYTE usageIndex) {
        out_[count_++] = {0, (WORD)offset_, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
        offset_ += declTypeSize(type);
    }
    void end() { out_[count_] = D3DVERTEXELEMENT9 D3DDECL_END(); }

private:
    D3DVERTEXELEMENT9* out_;
    UINT count_ = 0;
    UINT offset_ = 0;
};

}  // namespace

HRESULT WINAPI D3DXDeclaratorFromFVF(DWORD FVF, D3DVERTEXELEMENT9 pDeclarator[MAX_FVF_DECL_SIZE]) {
    if (!pDeclarator) return D3DERR_INVALIDCALL;
    DWORD position = FVF & D3DFVF_POSITION_MASK;
    UINT texCount = (FVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8) return D3DERR_INVALIDCALL;
    DeclarationWriter w(pDeclarator);
    if (position == D3DFVF_XYZ) {
        w.add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    } else if (position == D3DFVF_XYZW) {
        w.add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
    } else if (position == D3DFVF_XYZRHW) {
        w.add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
    } else if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
        w.add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        UINT betas = (position - D3DFVF_XYZRHW) / 2;  // XYZB1 is 6, XYZB5 is 0xE
        BYTE indicesType = (FVF & D3DFVF_LASTBETA_UBYTE4) ? D3DDECLTYPE_UBYTE4
                           : (FVF & D3DFVF_LASTBETA_D3DCOLOR) ? D3DDECLTYPE_D3DCOLOR
                                                              : D3DDECLTYPE_UNUSED;
        UINT weights = indicesType == D3DDECLTYPE_UNUSED ? betas : betas - 1;
        if (weights > 0) w.add(floatType(weights), D3DDECLUSAGE_BLENDWEIGHT, 0);
        if (indicesType != D3DDECLTYPE_UNUSED) w.add(indicesType, D3DDECLUSAGE_BLENDINDICES, 0);
    } else if (position != 0) {
        return D3DERR_INVALIDCALL;
    }
    if (FVF & D3DFVF_NORMAL) w.add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (FVF & D3DFVF_PSIZE) w.add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (FVF & D3DFVF_DIFFUSE) w.add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (FVF & D3DFVF_SPECULAR) w.add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    for (UINT i = 0; i < texCount; ++i) w.add(floatType(texCoordFloats(FVF, i)), D3DDECLUSAGE_TEXCOORD, (BYTE)i);
    w.end();
    return S_OK;
}

// The FVF whose declaration is exactly this one; D3DERR_INVALIDCALL when there is none.
HRESULT WINAPI D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* pDeclarator, DWORD* pFVF) {
    if (!pDeclarator || !pFVF) return D3DERR_INVALIDCALL;
    DWORD fvf = 0;
    UINT weights = 0, texCount = 0;
    BYTE indicesType = D3DDECLTYPE_UNUSED;
    UINT length = D3DXGetDeclLength(pDeclarator);
    for (UINT i = 0; i < length; ++i) {
        const D3DVERTEXELEMENT9& e = pDeclarator[i];
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITION: fvf |= e.Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_XYZW : D3DFVF_XYZ; break;
        case D3DDECLUSAGE_POSITIONT: fvf |= D3DFVF_XYZRHW; break;
        case D3DDECLUSAGE_BLENDWEIGHT: weights = e.Type <= D3DDECLTYPE_FLOAT4 ? e.Type - D3DDECLTYPE_FLOAT1 + 1 : 0; break;
        case D3DDECLUSAGE_BLENDINDICES: indicesType = e.Type; break;
        case D3DDECLUSAGE_NORMAL: fvf |= D3DFVF_NORMAL; break;
        case D3DDECLUSAGE_PSIZE: fvf |= D3DFVF_PSIZE; break;
        case D3DDECLUSAGE_COLOR: fvf |= e.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR; break;
        case D3DDECLUSAGE_TEXCOORD: {
            if (e.UsageIndex >= 8 || e.Type > D3DDECLTYPE_FLOAT4) return D3DERR_INVALIDCALL;
            static const DWORD kSizeCode[] = {D3DFVF_TEXTUREFORMAT1, D3DFVF_TEXTUREFORMAT2, D3DFVF_TEXTUREFORMAT3,
                                              D3DFVF_TEXTUREFORMAT4};
            fvf |= kSizeCode[e.Type - D3DDECLTYPE_FLOAT1] << (kTexCoordSizeShift + 2 * e.UsageIndex);
            if (e.UsageIndex + 1u > texCount) texCount = e.UsageIndex + 1u;
            break;
        }
        default: return D3DERR_INVALIDCALL;
        }
    }
    UINT betas = weights + (indicesType != D3DDECLTYPE_UNUSED ? 1 : 0);
    if (betas > 0) {
        if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || betas > 5) return D3DERR_INVALIDCALL;
        fvf = (fvf & ~(DWORD)D3DFVF_POSITION_MASK) | (D3DFVF_XYZRHW + 2 * betas);
        if (indicesType == D3DDECLTYPE_UBYTE4) fvf |= D3DFVF_LASTBETA_UBYTE4;
        else if (indicesType == D3DDECLTYPE_D3DCOLOR) fvf |= D3DFVF_LASTBETA_D3DCOLOR;
        else if (indicesType != D3DDECLTYPE_UNUSED) return D3DERR_INVALIDCALL;
    }
    fvf |= texCount << D3DFVF_TEXCOUNT_SHIFT;
    // only a declaration laid out exactly as the FVF's own has an FVF
    D3DVERTEXELEMENT9 expected[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(fvf, expected)) || D3DXGetDeclLength(expected) != length)
        return D3DERR_INVALIDCALL;
    for (UINT i = 0; i < length; ++i) {
        const D3DVERTEXELEMENT9 &a = expected[i], &b = pDeclarator[i];
        if (a.Stream != b.Stream || a.Offset != b.Offset || a.Type != b.Type || a.Usage != b.Usage ||
            a.UsageIndex != b.UsageIndex)
            return D3DERR_INVALIDCALL;
    }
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
        UINT end = pDecl[i].Offset + declTypeSize(pDecl[i].Type);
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
