#include "d3d9/fixed_function.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "d3d9/draw_batch.h"

namespace plat::d3d9 {

namespace {

// Texture coordinates as a four-component vector: the element after the last given
// one is 1, the rest 0, so a 2D set is (u, v, 1, 0) and a texture matrix's third row
// translates it.
const char* expandTexCoord(int size) {
    switch (size) {
    case 1: return "vec4(%s.x, 1.0, 0.0, 0.0)";
    case 2: return "vec4(%s.xy, 1.0, 0.0)";
    case 3: return "vec4(%s.xyz, 1.0)";
    default: return "%s";
    }
}

std::string format(const char* pattern, const std::string& argument) {
    char buffer[256];
    snprintf(buffer, sizeof buffer, pattern, argument.c_str());
    return buffer;
}

std::string materialSource(const PipelineKey& key, uint8_t source, const char* material) {
    if (!key.colorVertex) return material;
    if (source == D3DMCS_COLOR1 && key.hasDiffuse) return "aDiffuse";
    if (source == D3DMCS_COLOR2 && key.hasSpecular) return "aSpecular";
    return material;
}

std::string argument(uint8_t selector, int stage) {
    std::string base;
    switch (selector & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: base = "vDiffuse"; break;
    case D3DTA_CURRENT: base = "current"; break;
    case D3DTA_TEXTURE: base = "tex" + std::to_string(stage); break;
    case D3DTA_TFACTOR: base = "uTextureFactor"; break;
    case D3DTA_SPECULAR: base = "vSpecular"; break;
    case D3DTA_TEMP: base = "temp"; break;
    case D3DTA_CONSTANT: base = "uStageConstant[" + std::to_string(stage) + "]"; break;
    default: base = "vec4(1.0)"; break;
    }
    if (selector & D3DTA_ALPHAREPLICATE) base = "vec4(" + base + ".a)";
    if (selector & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
    return base;
}

// One texture operation on arguments a0, a1, a2 (vec4), giving the components in `part`.
std::string operation(uint8_t op, const std::string& part, int stage) {
    std::string a0 = "a0." + part, a1 = "a1." + part, a2 = "a2." + part;
    std::string tex = "tex" + std::to_string(stage);
    auto blend = [&](const std::string& factor) { return a1 + " * " + factor + " + " + a2 + " * (1.0 - " + factor + ")"; };
    switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return a1 + " * " + a2;
    case D3DTOP_MODULATE2X: return a1 + " * " + a2 + " * 2.0";
    case D3DTOP_MODULATE4X: return a1 + " * " + a2 + " * 4.0";
    case D3DTOP_ADD: return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case D3DTOP_BLENDDIFFUSEALPHA: return blend("vDiffuse.a");
    case D3DTOP_BLENDTEXTUREALPHA: return blend(tex + ".a");
    case D3DTOP_BLENDFACTORALPHA: return blend("uTextureFactor.a");
    case D3DTOP_BLENDCURRENTALPHA: return blend("current.a");
    case D3DTOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - " + tex + ".a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return a1 + " + a1.a * " + a2;
    case D3DTOP_MODULATECOLOR_ADDALPHA: return a1 + " * " + a2 + " + a1.a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR: return "(1.0 - a1.a) * " + a2 + " + " + a1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA: return "(1.0 - " + a1 + ") * " + a2 + " + a1.a";
    case D3DTOP_DOTPRODUCT3: {
        std::string dot = "dot((a1.rgb - 0.5) * 2.0, (a2.rgb - 0.5) * 2.0)";
        return part == "a" ? dot : "vec3(" + dot + ")";
    }
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP: return a0 + " * " + a1 + " + (1.0 - " + a0 + ") * " + a2;
    default: return a1;  // PREMODULATE and the bump-mapping operations pass their first argument
    }
}

const char* alphaComparison(uint8_t func) {
    switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "alpha < uAlphaReference";
    case D3DCMP_EQUAL: return "alpha == uAlphaReference";
    case D3DCMP_LESSEQUAL: return "alpha <= uAlphaReference";
    case D3DCMP_GREATER: return "alpha > uAlphaReference";
    case D3DCMP_NOTEQUAL: return "alpha != uAlphaReference";
    case D3DCMP_GREATEREQUAL: return "alpha >= uAlphaReference";
    default: return "true";
    }
}

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fprintf(stderr, "d3d9: shader compilation failed: %s\n%s\n", log, text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string vertexShaderSource(const PipelineKey& key) {
    std::ostringstream s;
    const char* interpolation = key.flatShading ? "flat " : "";
    s << "#version 330 core\n"
         "layout(location = 0) in vec4 aPosition;\n"
         "layout(location = 1) in vec3 aNormal;\n"
         "layout(location = 2) in vec4 aDiffuse;\n"
         "layout(location = 3) in vec4 aSpecular;\n";
    for (int set = 0; set < 8; ++set)
        if (key.texCoordSizes[set]) s << "layout(location = " << 4 + set << ") in vec4 aTexCoord" << set << ";\n";
    if (key.batched)
        s << "layout(location = " << kDrawIndexAttribute << ") in uint aDrawIndex;\n"
          << "struct DrawTransform { mat4 worldView; mat3 normalMatrix; };\n"
          << "layout(std140) uniform DrawTransforms { DrawTransform uDraws[" << kBatchDraws << "]; };\n";
    s << "uniform mat4 uWorldView;\n"
         "uniform mat4 uProjection;\n"
         "uniform mat3 uNormalMatrix;\n"
         "uniform vec4 uViewport;\n"
         "uniform mat4 uTextureMatrix[8];\n"
         "uniform vec4 uMaterialDiffuse, uMaterialAmbient, uMaterialSpecular, uMaterialEmissive;\n"
         "uniform float uMaterialPower;\n"
         "uniform vec4 uGlobalAmbient;\n"
         "uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];\n"
         "uniform vec3 uLightPosition[8], uLightDirection[8];\n"
         "uniform vec4 uLightAttenuation[8];\n"
         "uniform vec3 uLightSpot[8];\n";
    s << interpolation << "out vec4 vDiffuse;\n" << interpolation << "out vec4 vSpecular;\n";
    for (int stage = 0; stage < key.stageCount; ++stage) s << "out vec4 vTexCoord" << stage << ";\n";
    s << "void main() {\n";
    if (key.positionT) {
        // Screen coordinates: pixel centres sit on integers, as the device documents.
        s << "  float w = aPosition.w == 0.0 ? 1.0 : 1.0 / aPosition.w;\n"
             "  vec2 ndc = (aPosition.xy + 0.5 - uViewport.xy) * 2.0 / uViewport.zw - 1.0;\n"
             "  gl_Position = vec4(ndc * w, aPosition.z * w, w);\n"
             "  vec3 P = aPosition.xyz;\n"
             "  vec3 N = vec3(0.0);\n";
    } else {
        // A batch draws many meshes: each vertex finds its own draw's matrices.
        if (key.batched)
            s << "  mat4 worldView = uDraws[aDrawIndex].worldView;\n"
                 "  mat3 normalMatrix = uDraws[aDrawIndex].normalMatrix;\n";
        else
            s << "  mat4 worldView = uWorldView;\n"
                 "  mat3 normalMatrix = uNormalMatrix;\n";
        s << "  vec4 viewPosition = worldView * vec4(aPosition.xyz, " << (key.positionW ? "aPosition.w" : "1.0")
          << ");\n"
             "  vec4 clip = uProjection * viewPosition;\n"
             // Rows run downwards and pixel centres sit on integers: flip y, shift half a pixel.
             "  gl_Position = vec4(clip.x + clip.w / uViewport.z, -clip.y + clip.w / uViewport.w, clip.z, clip.w);\n"
             "  vec3 P = viewPosition.xyz / viewPosition.w;\n";
        if (key.hasNormal)
            s << "  vec3 N = normalMatrix * aNormal;\n" << (key.normalizeNormals ? "  N = normalize(N);\n" : "");
        else
            s << "  vec3 N = vec3(0.0);\n";
    }
    if (key.lighting && !key.positionT) {
        s << "  vec4 Cd = " << materialSource(key, key.diffuseSource, "uMaterialDiffuse") << ";\n"
          << "  vec4 Ca = " << materialSource(key, key.ambientSource, "uMaterialAmbient") << ";\n"
          << "  vec4 Cs = " << materialSource(key, key.specularSource, "uMaterialSpecular") << ";\n"
          << "  vec4 Ce = " << materialSource(key, key.emissiveSource, "uMaterialEmissive") << ";\n"
          << "  vec3 ambient = uGlobalAmbient.rgb;\n"
             "  vec3 diffuse = vec3(0.0);\n"
             "  vec3 specular = vec3(0.0);\n"
             "  vec3 toEye = "
          << (key.localViewer ? "normalize(-P)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
        for (int i = 0; i < key.lightCount; ++i) {
            std::string n = std::to_string(i);
            s << "  {\n";
            if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL) {
                s << "    vec3 L = -uLightDirection[" << n << "];\n"
                  << "    float factor = 1.0;\n";
            } else {
                s << "    vec3 toLight = uLightPosition[" << n << "] - P;\n"
                  << "    float d = length(toLight);\n"
                  << "    vec3 L = d > 0.0 ? toLight / d : vec3(0.0, 0.0, -1.0);\n"
                  << "    vec4 att = uLightAttenuation[" << n << "];\n"
                  << "    float factor = d > att.w ? 0.0 : 1.0 / max(att.x + att.y * d + att.z * d * d, 1e-20);\n";
                if (key.lightTypes[i] == D3DLIGHT_SPOT) {
                    s << "    vec3 spot = uLightSpot[" << n << "];\n"
                      << "    float rho = dot(-L, uLightDirection[" << n << "]);\n"
                      << "    if (rho <= spot.y) factor = 0.0;\n"
                      << "    else if (rho <= spot.x) factor *= pow((rho - spot.y) / max(spot.x - spot.y, 1e-20), spot.z);\n";
                }
            }
            s << "    float NdotL = dot(N, L);\n"
              << "    ambient += uLightAmbient[" << n << "].rgb * factor;\n"
              << "    if (NdotL > 0.0) {\n"
              << "      diffuse += uLightDiffuse[" << n << "].rgb * NdotL * factor;\n";
            if (key.specularEnable) {
                s << "      vec3 H = normalize(toEye + L);\n"
                  << "      float NdotH = max(dot(N, H), 0.0);\n"
                  << "      float power = uMaterialPower > 0.0 ? pow(NdotH, uMaterialPower) : 1.0;\n"
                  << "      specular += uLightSpecular[" << n << "].rgb * power * factor;\n";
            }
            s << "    }\n  }\n";
        }
        s << "  vDiffuse = vec4(clamp(Ca.rgb * ambient + Cd.rgb * diffuse + Ce.rgb, 0.0, 1.0), clamp(Cd.a, 0.0, 1.0));\n"
             "  vSpecular = vec4(clamp(Cs.rgb * specular, 0.0, 1.0), clamp(Cs.a, 0.0, 1.0));\n";
    } else {
        s << "  vDiffuse = " << (key.hasDiffuse ? "aDiffuse" : "vec4(1.0)") << ";\n"
          << "  vSpecular = " << (key.hasSpecular ? "aSpecular" : "vec4(0.0)") << ";\n";
    }
    for (int stage = 0; stage < key.stageCount; ++stage) {
        const StageKey& st = key.stages[stage];
        std::string out = "vTexCoord" + std::to_string(stage);
        std::string source;
        switch (st.texCoordGenerate) {
        case D3DTSS_TCI_CAMERASPACENORMAL >> 16: source = "vec4(N, 1.0)"; break;
        case D3DTSS_TCI_CAMERASPACEPOSITION >> 16: source = "vec4(P, 1.0)"; break;
        case D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR >> 16: source = "vec4(reflect(normalize(P), normalize(N)), 1.0)"; break;
        case D3DTSS_TCI_SPHEREMAP >> 16: {
            s << "  vec3 r" << stage << " = reflect(normalize(P), normalize(N));\n";
            source = "vec4(r" + std::to_string(stage) + ".xy * 0.5 + 0.5, 0.0, 1.0)";
            break;
        }
        default: {
            int set = st.texCoordSet;
            if (set < 8 && key.texCoordSizes[set])
                source = format(expandTexCoord(key.texCoordSizes[set]), "aTexCoord" + std::to_string(set));
            else
                source = "vec4(0.0, 0.0, 0.0, 1.0)";
        }
        }
        if (st.transformCount) source = "uTextureMatrix[" + std::to_string(stage) + "] * " + source;
        s << "  " << out << " = " << source << ";\n";
    }
    s << "}\n";
    return s.str();
}

std::string fragmentShaderSource(const PipelineKey& key) {
    std::ostringstream s;
    const char* interpolation = key.flatShading ? "flat " : "";
    s << "#version 330 core\n" << interpolation << "in vec4 vDiffuse;\n" << interpolation << "in vec4 vSpecular;\n";
    for (int stage = 0; stage < key.stageCount; ++stage)
        s << "in vec4 vTexCoord" << stage << ";\nuniform sampler2D uTexture" << stage << ";\n";
    s << "uniform vec4 uTextureFactor;\n"
         "uniform vec4 uStageConstant[8];\n"
         "uniform float uAlphaReference;\n"
         "out vec4 fragColor;\n"
         "void main() {\n"
         "  vec4 current = vDiffuse;\n"
         "  vec4 temp = vec4(0.0);\n"
         "  vec4 a0, a1, a2;\n";
    for (int stage = 0; stage < key.stageCount; ++stage) {
        const StageKey& st = key.stages[stage];
        std::string n = std::to_string(stage);
        std::string coord = "vTexCoord" + n;
        std::string uv = coord + ".xy";
        if (st.transformCount && st.projected) {
            const char* last = st.transformCount == 4 ? "w" : st.transformCount == 3 ? "z" : "y";
            uv = "(" + coord + ".xy / " + coord + "." + last + ")";
        }
        s << "  vec4 tex" << n << " = " << (st.textured ? "texture(uTexture" + n + ", " + uv + ")" : "vec4(1.0)")
          << ";\n";
        std::string result = st.resultArg == D3DTA_TEMP ? "temp" : "current";
        s << "  {\n"
          << "    a0 = " << argument(st.colorArg0, stage) << "; a1 = " << argument(st.colorArg1, stage)
          << "; a2 = " << argument(st.colorArg2, stage) << ";\n"
          << "    vec3 rgb = clamp(" << operation(st.colorOp, "rgb", stage) << ", 0.0, 1.0);\n";
        if (st.alphaOp == D3DTOP_DISABLE) {
            s << "    float alpha = current.a;\n";
        } else {
            s << "    a0 = " << argument(st.alphaArg0, stage) << "; a1 = " << argument(st.alphaArg1, stage)
              << "; a2 = " << argument(st.alphaArg2, stage) << ";\n"
              << "    float alpha = clamp(" << operation(st.alphaOp, "a", stage) << ", 0.0, 1.0);\n";
        }
        s << "    " << result << " = vec4(rgb, alpha);\n  }\n";
    }
    s << "  vec4 color = current;\n";
    if (key.specularEnable) s << "  color.rgb = clamp(color.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    if (key.alphaTest)
        s << "  float alpha = floor(color.a * 255.0 + 0.5);\n"
          << "  if (!(" << alphaComparison(key.alphaFunc) << ")) discard;\n";
    s << "  fragColor = color;\n}\n";
    return s.str();
}

size_t PipelineKeyHash::operator()(const PipelineKey& key) const {
    // FNV-1a over the key's bytes.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&key);
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < sizeof key; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

FixedFunctionPrograms::~FixedFunctionPrograms() = default;

void FixedFunctionPrograms::clear() {
    for (auto& [key, program] : programs_)
        if (program.id) glDeleteProgram(program.id);
    programs_.clear();
}

FixedFunctionProgram* FixedFunctionPrograms::get(const PipelineKey& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;

    FixedFunctionProgram program;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexShaderSource(key));
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentShaderSource(key));
    if (vertex && fragment) {
        GLuint id = glCreateProgram();
        glAttachShader(id, vertex);
        glAttachShader(id, fragment);
        glLinkProgram(id);
        GLint ok = GL_FALSE;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok) {
            program.id = id;
        } else {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            fprintf(stderr, "d3d9: program link failed: %s\n", log);
            glDeleteProgram(id);
        }
    }
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (program.id) {
        GLuint id = program.id;
        auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
        program.worldView = at("uWorldView");
        program.projection = at("uProjection");
        program.normalMatrix = at("uNormalMatrix");
        program.viewport = at("uViewport");
        program.materialDiffuse = at("uMaterialDiffuse");
        program.materialAmbient = at("uMaterialAmbient");
        program.materialSpecular = at("uMaterialSpecular");
        program.materialEmissive = at("uMaterialEmissive");
        program.materialPower = at("uMaterialPower");
        program.globalAmbient = at("uGlobalAmbient");
        program.lightDiffuse = at("uLightDiffuse");
        program.lightSpecular = at("uLightSpecular");
        program.lightAmbient = at("uLightAmbient");
        program.lightPosition = at("uLightPosition");
        program.lightDirection = at("uLightDirection");
        program.lightAttenuation = at("uLightAttenuation");
        program.lightSpot = at("uLightSpot");
        program.textureMatrix = at("uTextureMatrix");
        program.textureFactor = at("uTextureFactor");
        program.stageConstant = at("uStageConstant");
        program.alphaReference = at("uAlphaReference");
        GLuint block = glGetUniformBlockIndex(id, "DrawTransforms");
        if (block != GL_INVALID_INDEX) glUniformBlockBinding(id, block, kDrawTransformBlockBinding);
        for (int stage = 0; stage < key.stageCount; ++stage) {
            std::string name = "uTexture" + std::to_string(stage);
            glProgramUniform1i(id, glGetUniformLocation(id, name.c_str()), stage);
        }
    }
    auto& stored = programs_[key] = program;
    return stored.id ? &stored : nullptr;
}

}  // namespace plat::d3d9
