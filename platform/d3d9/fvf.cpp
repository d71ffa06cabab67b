#include "d3d9/fvf.h"

namespace plat::d3d9 {

namespace {

D3DVERTEXELEMENT9 element(WORD offset, BYTE type, BYTE usage, BYTE usageIndex = 0) {
    return D3DVERTEXELEMENT9{0, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
}

BYTE texCoordType(DWORD fvf, UINT set) {
    switch ((fvf >> (set * 2 + 16)) & 3) {
    case D3DFVF_TEXTUREFORMAT1: return D3DDECLTYPE_FLOAT1;
    case D3DFVF_TEXTUREFORMAT3: return D3DDECLTYPE_FLOAT3;
    case D3DFVF_TEXTUREFORMAT4: return D3DDECLTYPE_FLOAT4;
    default: return D3DDECLTYPE_FLOAT2;
    }
}

bool sameElements(const Elements& a, const Elements& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Stream != b[i].Stream || a[i].Offset != b[i].Offset || a[i].Type != b[i].Type ||
            a[i].Usage != b[i].Usage || a[i].UsageIndex != b[i].UsageIndex)
            return false;
    }
    return true;
}

}  // namespace

UINT declTypeSize(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2: return 4;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4: return 8;
    default: return 0;
    }
}

bool elementsFromFvf(DWORD fvf, Elements* elements) {
    elements->clear();
    WORD offset = 0;
    auto add = [&](BYTE type, BYTE usage, BYTE index = 0) {
        elements->push_back(element(offset, type, usage, index));
        offset = static_cast<WORD>(offset + declTypeSize(type));
    };
    DWORD position = fvf & D3DFVF_POSITION_MASK;
    switch (position) {
    case D3DFVF_XYZ: add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION); break;
    case D3DFVF_XYZRHW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT); break;
    case D3DFVF_XYZW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION); break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5: {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION);
        UINT betas = (position - D3DFVF_XYZ) / 2;
        bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        UINT weights = lastIsIndices ? betas - 1 : betas;
        if (weights > 0) add(static_cast<BYTE>(D3DDECLTYPE_FLOAT1 + weights - 1), D3DDECLUSAGE_BLENDWEIGHT);
        if (lastIsIndices)
            add(fvf & D3DFVF_LASTBETA_UBYTE4 ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES);
        break;
    }
    default: return false;
    }
    if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL);
    if (fvf & D3DFVF_PSIZE) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (fvf & D3DFVF_SPECULAR) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    UINT texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8) return false;
    for (UINT set = 0; set < texCount; ++set)
        add(texCoordType(fvf, set), D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(set));
    return true;
}

UINT fvfVertexSize(DWORD fvf) {
    Elements elements;
    if (!elementsFromFvf(fvf, &elements) || elements.empty()) return 0;
    const D3DVERTEXELEMENT9& last = elements.back();
    return last.Offset + declTypeSize(last.Type);
}

DWORD fvfFromElements(const Elements& elements) {
    DWORD fvf = 0;
    UINT texCount = 0;
    for (const D3DVERTEXELEMENT9& e : elements) {
        if (e.Stream != 0) return 0;
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITION: fvf |= e.Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_XYZW : D3DFVF_XYZ; break;
        case D3DDECLUSAGE_POSITIONT: fvf |= D3DFVF_XYZRHW; break;
        case D3DDECLUSAGE_NORMAL: fvf |= D3DFVF_NORMAL; break;
        case D3DDECLUSAGE_PSIZE: fvf |= D3DFVF_PSIZE; break;
        case D3DDECLUSAGE_COLOR: fvf |= e.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR; break;
        case D3DDECLUSAGE_TEXCOORD:
            if (e.UsageIndex != texCount || texCount >= 8) return 0;
            switch (e.Type) {
            case D3DDECLTYPE_FLOAT1: fvf |= D3DFVF_TEXCOORDSIZE1(texCount); break;
            case D3DDECLTYPE_FLOAT3: fvf |= D3DFVF_TEXCOORDSIZE3(texCount); break;
            case D3DDECLTYPE_FLOAT4: fvf |= D3DFVF_TEXCOORDSIZE4(texCount); break;
            default: break;
            }
            ++texCount;
            break;
        default: return 0;
        }
    }
    fvf |= texCount << D3DFVF_TEXCOUNT_SHIFT;
    Elements check;
    if (!elementsFromFvf(fvf, &check) || !sameElements(check, elements)) return 0;
    return fvf;
}

}  // namespace plat::d3d9
