// How a vertex declaration feeds the generated programs: the GL attribute of each
// element it uses and the vertex half of the pipeline key, worked out once.
#pragma once
#include <cstdint>

#include "d3d9/fvf.h"
#include "d3d9/gl_api.h"

namespace plat::d3d9 {

constexpr int kAttributeSlots = 12;

struct VertexAttribute {
    GLuint slot;
    GLuint stream;
    GLint size;  // components, or GL_BGRA for D3DCOLOR
    GLenum type;
    GLboolean normalized;
    GLuint offset;  // within the stream's vertex
    UINT bytes;
};

// What the vertex gives the programs (part of their key).
struct VertexInputs {
    uint8_t positionT;   // pre-transformed (XYZRHW) vertices
    uint8_t positionW;   // a fourth position component
    uint8_t hasNormal;
    uint8_t hasDiffuse;
    uint8_t hasSpecular;
    uint8_t texCoordSizes[8];  // 0 when the vertex lacks the set
};

struct VertexLayout {
    VertexAttribute attributes[kAttributeSlots];
    int attributeCount = 0;
    uint32_t streamMask = 0;  // streams the attributes read
    VertexInputs inputs{};
};

VertexLayout makeVertexLayout(const Elements& elements);

}  // namespace plat::d3d9
