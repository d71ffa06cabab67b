// The fixed-function pipeline as GLSL: one program per combination of vertex
// layout, lighting and texture-stage setup, generated on first use and kept.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "d3d9/gl_api.h"

namespace plat::d3d9 {

constexpr int kMaxStages = 8;
constexpr int kMaxLights = 8;
constexpr GLuint kDrawTransformBlockBinding = 0;

struct StageKey {
    uint8_t colorOp, colorArg0, colorArg1, colorArg2;
    uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
    uint8_t resultArg;
    uint8_t texCoordSet;       // which vertex texture coordinate set
    uint8_t texCoordGenerate;  // D3DTSS_TCI_* >> 16
    uint8_t transformCount;    // D3DTTFF_COUNTn, 0 without a texture transform
    uint8_t projected;
    uint8_t textured;
};

// Bytes only, so that equal settings compare equal byte for byte.
struct PipelineKey {
    uint8_t positionT;   // pre-transformed (XYZRHW) vertices
    uint8_t positionW;   // a fourth position component
    uint8_t hasNormal;
    uint8_t hasDiffuse;
    uint8_t hasSpecular;
    uint8_t texCoordSizes[8];  // 0 when the vertex lacks the set
    uint8_t lighting;
    uint8_t specularEnable;
    uint8_t localViewer;
    uint8_t normalizeNormals;
    uint8_t colorVertex;
    uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
    uint8_t lightCount;
    uint8_t lightTypes[kMaxLights];
    uint8_t flatShading;
    uint8_t alphaTest;
    uint8_t alphaFunc;
    uint8_t stageCount;
    StageKey stages[kMaxStages];
    uint8_t batched;  // world matrices per draw from the DrawTransforms block

    bool operator==(const PipelineKey& other) const { return memcmp(this, &other, sizeof *this) == 0; }
};

struct PipelineKeyHash {
    size_t operator()(const PipelineKey& key) const;
};

// The program's uniforms in groups that change together; each program remembers
// which version of each group it holds, so a draw sends only what changed.
enum UniformGroup { TransformUniforms, ViewportUniforms, LightingUniforms, TextureMatrixUniforms, PixelUniforms,
                    UniformGroupCount };

struct FixedFunctionProgram {
    GLuint id = 0;
    GLint worldView = -1, projection = -1, normalMatrix = -1, viewport = -1;
    GLint materialDiffuse = -1, materialAmbient = -1, materialSpecular = -1, materialEmissive = -1;
    GLint materialPower = -1, globalAmbient = -1;
    GLint lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1, lightDirection = -1;
    GLint lightAttenuation = -1, lightSpot = -1;
    GLint textureMatrix = -1, textureFactor = -1, stageConstant = -1, alphaReference = -1;
    uint64_t uploaded[UniformGroupCount] = {};
};

class FixedFunctionPrograms {
public:
    ~FixedFunctionPrograms();
    // Deletes the GL programs; the owning context must be current.
    void clear();
    // The program for these settings, or null when GL refused it.
    FixedFunctionProgram* get(const PipelineKey& key);

private:
    std::unordered_map<PipelineKey, FixedFunctionProgram, PipelineKeyHash> programs_;
};

// The GLSL of the two stages, exposed for diagnostics.
std::string vertexShaderSource(const PipelineKey& key);
std::string fragmentShaderSource(const PipelineKey& key);

}  // namespace plat::d3d9
