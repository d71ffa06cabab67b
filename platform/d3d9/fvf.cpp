#include "d3d9/fvf.h"

namespace plat::d3d9 {

namespace {

constexpr DWORD kTexCoordSizeShift = 16;

D3DVERTEXELEMENT9 element(WORD offset, BYTE type, BYTE usage, BYTE usageIndex) {
    return D3DVERTEXELEMENT9{0, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
}

BYTE floatType(UINT count) { return static_cast<BYTE>(D3DDECLTYPE_FLOAT1 + count - 1); }

BYTE texCoordType(DWORD fvf, UINT set) {
    switch ((fvf >> (kTexCoordSizeShift + set * 2)) & 3) {
    case D3DFVF_TEXTUREFORMAT1: return D3DDECLTYPE_FLOAT1;
    case D3DFVF_TEXTUREFORMAT3: return D3DDECLTYPE_FLOAT3;
    case D3DFVF_TEXTUREFORMAT4: return D3DDECLTYPE_FLOAT4;
    default: return D3DDECLTYPE_FLOAT2;
    }
}

bool sameLayout(const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b) {
    return a.Stream == b.Stream && a.Offset == b.Offset && a.Type == b.Type && a.Usage == b.Usage &&
           a.UsageIndex == b.UsageIndex;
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

bool fvfLayout(DWORD fvf, Elements* elements) {
    elements->clear();
    WORD offset = 0;
    auto add = [&](BYTE type, BYTE usage, BYTE index = 0) {
        elements->push_back(element(offset, type, usage, index));
        offset = static_cast<WORD>(offset + declTypeSize(type));
    };
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    switch (position) {
    case 0: break;
    case D3DFVF_XYZ: add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION); break;
    case D3DFVF_XYZRHW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT); break;
    case D3DFVF_XYZW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION); break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5: {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION);
        const UINT betas = (position - D3DFVF_XYZRHW) / 2;  // XYZB1 is 6, XYZB5 is 0xE
        const bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        const UINT weights = lastIsIndices ? betas - 1 : betas;
        if (weights > 4) return false;  // no declaration type holds five floats
        if (weights > 0) add(floatType(weights), D3DDECLUSAGE_BLENDWEIGHT);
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
    const UINT texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8) return false;
    for (UINT set = 0; set < texCount; ++set)
        add(texCoordType(fvf, set), D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(set));
    return true;
}

bool elementsFromFvf(DWORD fvf, Elements* elements) {
    return (fvf & D3DFVF_POSITION_MASK) != 0 && fvfLayout(fvf, elements);
}

UINT fvfVertexSize(DWORD fvf) {
    // Buffers are made by the thousand with one format: lay it out once.
    thread_local DWORD lastFvf = 0;
    thread_local UINT lastSize = 0;
    if (fvf == lastFvf && lastSize) return lastSize;
    Elements elements;
    if (!elementsFromFvf(fvf, &elements)) return 0;
    const D3DVERTEXELEMENT9& last = elements.back();
    lastFvf = fvf;
    lastSize = last.Offset + declTypeSize(last.Type);
    return lastSize;
}

bool fvfFromElements(const D3DVERTEXELEMENT9* elements, UINT count, DWORD* fvf) {
    DWORD result = 0;
    UINT weights = 0, texCount = 0;
    BYTE indicesType = D3DDECLTYPE_UNUSED;
    for (UINT i = 0; i < count; ++i) {
        const D3DVERTEXELEMENT9& e = elements[i];
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITION: result |= e.Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_XYZW : D3DFVF_XYZ; break;
        case D3DDECLUSAGE_POSITIONT: result |= D3DFVF_XYZRHW; break;
        case D3DDECLUSAGE_BLENDWEIGHT: weights = e.Type <= D3DDECLTYPE_FLOAT4 ? e.Type - D3DDECLTYPE_FLOAT1 + 1 : 0; break;
        case D3DDECLUSAGE_BLENDINDICES: indicesType = e.Type; break;
        case D3DDECLUSAGE_NORMAL: result |= D3DFVF_NORMAL; break;
        case D3DDECLUSAGE_PSIZE: result |= D3DFVF_PSIZE; break;
        case D3DDECLUSAGE_COLOR: result |= e.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR; break;
        case D3DDECLUSAGE_TEXCOORD: {
            if (e.UsageIndex >= 8 || e.Type > D3DDECLTYPE_FLOAT4) return false;
            static const DWORD kSizeCode[] = {D3DFVF_TEXTUREFORMAT1, D3DFVF_TEXTUREFORMAT2, D3DFVF_TEXTUREFORMAT3,
                                              D3DFVF_TEXTUREFORMAT4};
            result |= kSizeCode[e.Type - D3DDECLTYPE_FLOAT1] << (kTexCoordSizeShift + 2 * e.UsageIndex);
            if (e.UsageIndex + 1u > texCount) texCount = e.UsageIndex + 1u;
            break;
        }
        default: return false;
        }
    }
    const UINT betas = weights + (indicesType != D3DDECLTYPE_UNUSED ? 1 : 0);
    if (betas > 0) {
        if ((result & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || betas > 5) return false;
        result = (result & ~static_cast<DWORD>(D3DFVF_POSITION_MASK)) | (D3DFVF_XYZRHW + 2 * betas);
        if (indicesType == D3DDECLTYPE_UBYTE4) result |= D3DFVF_LASTBETA_UBYTE4;
        else if (indicesType == D3DDECLTYPE_D3DCOLOR) result |= D3DFVF_LASTBETA_D3DCOLOR;
        else if (indicesType != D3DDECLTYPE_UNUSED) return false;
    }
    result |= texCount << D3DFVF_TEXCOUNT_SHIFT;
    // only elements laid out exactly as the FVF's own have an FVF
    Elements expected;
    if (!fvfLayout(result, &expected) || expected.size() != count) return false;
    for (UINT i = 0; i < count; ++i)
        if (!sameLayout(expected[i], elements[i])) return false;
    *fvf = result;
    return true;
}

DWORD fvfFromElements(const Elements& elements) {
    DWORD fvf = 0;
    if (elements.empty() || !fvfFromElements(elements.data(), static_cast<UINT>(elements.size()), &fvf)) return 0;
    return (fvf & D3DFVF_POSITION_MASK) != 0 ? fvf : 0;
}

}  // namespace plat::d3d9
