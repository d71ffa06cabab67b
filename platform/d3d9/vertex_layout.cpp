#include "d3d9/vertex_layout.h"

namespace plat::d3d9 {

namespace {

// Attribute slot of a vertex element in the generated programs, or -1 for elements they ignore.
int attributeSlot(const D3DVERTEXELEMENT9& e) {
    switch (e.Usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: return e.UsageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_NORMAL: return e.UsageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_COLOR: return e.UsageIndex < 2 ? 2 + e.UsageIndex : -1;
    case D3DDECLUSAGE_TEXCOORD: return e.UsageIndex < 8 ? 4 + e.UsageIndex : -1;
    default: return -1;
    }
}

struct AttributeFormat {
    GLint size;
    GLenum type;
    GLboolean normalized;
};

bool attributeFormat(BYTE type, AttributeFormat* format) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: *format = {1, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT2: *format = {2, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT3: *format = {3, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT4: *format = {4, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_D3DCOLOR: *format = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}; return true;
    case D3DDECLTYPE_UBYTE4: *format = {4, GL_UNSIGNED_BYTE, GL_FALSE}; return true;
    case D3DDECLTYPE_UBYTE4N: *format = {4, GL_UNSIGNED_BYTE, GL_TRUE}; return true;
    case D3DDECLTYPE_SHORT2: *format = {2, GL_SHORT, GL_FALSE}; return true;
    case D3DDECLTYPE_SHORT4: *format = {4, GL_SHORT, GL_FALSE}; return true;
    case D3DDECLTYPE_SHORT2N: *format = {2, GL_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_SHORT4N: *format = {4, GL_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_USHORT2N: *format = {2, GL_UNSIGNED_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_USHORT4N: *format = {4, GL_UNSIGNED_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_FLOAT16_2: *format = {2, GL_HALF_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT16_4: *format = {4, GL_HALF_FLOAT, GL_FALSE}; return true;
    default: return false;
    }
}

uint8_t componentCount(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 1;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_FLOAT16_2: return 2;
    case D3DDECLTYPE_FLOAT3: return 3;
    default: return 4;
    }
}

void addInput(const D3DVERTEXELEMENT9& e, VertexInputs* inputs) {
    switch (e.Usage) {
    case D3DDECLUSAGE_POSITIONT: inputs->positionT = 1; break;
    case D3DDECLUSAGE_POSITION: inputs->positionW = e.Type == D3DDECLTYPE_FLOAT4; break;
    case D3DDECLUSAGE_NORMAL: inputs->hasNormal = 1; break;
    case D3DDECLUSAGE_COLOR:
        if (e.UsageIndex == 0) inputs->hasDiffuse = 1;
        if (e.UsageIndex == 1) inputs->hasSpecular = 1;
        break;
    case D3DDECLUSAGE_TEXCOORD:
        if (e.UsageIndex < 8) inputs->texCoordSizes[e.UsageIndex] = componentCount(e.Type);
        break;
    default: break;
    }
}

}  // namespace

VertexLayout makeVertexLayout(const Elements& elements) {
    VertexLayout layout;
    int atSlot[kAttributeSlots];
    for (int& index : atSlot) index = -1;
    for (const D3DVERTEXELEMENT9& e : elements) {
        addInput(e, &layout.inputs);
        int slot = attributeSlot(e);
        AttributeFormat format;
        if (slot < 0 || !attributeFormat(e.Type, &format)) continue;
        // A later element for the same slot replaces the earlier one.
        if (atSlot[slot] < 0) atSlot[slot] = layout.attributeCount++;
        layout.attributes[atSlot[slot]] = VertexAttribute{static_cast<GLuint>(slot), e.Stream, format.size, format.type,
                                                          format.normalized, e.Offset, declTypeSize(e.Type)};
    }
    for (int i = 0; i < layout.attributeCount; ++i) layout.streamMask |= 1u << layout.attributes[i].stream;
    return layout;
}

}  // namespace plat::d3d9
