// Parsing an X file into a Scene. The standard templates have fixed layouts, so the
// templates a file declares are skipped; objects we do not use are skipped whole.
// Every count is checked against the bytes left before anything is sized by it.
#include "xfile_reader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "d3d9/fvf.h"
#include "kernel/page_prefault.h"
#include "xfile_binary_format.h"
#include "xfile_mszip.h"
#include "xfile_tokens.h"

namespace xfile {

uint32_t declTypeSize(uint32_t type) { return type <= 0xFF ? plat::d3d9::declTypeSize(static_cast<BYTE>(type)) : 0; }

namespace {

constexpr int kMaxFrameDepth = 128;
constexpr uint8_t kUsageNormal = 3, kUsageTexCoord = 5, kUsageColor = 10, kUsagePSize = 4;
constexpr uint8_t kTypeFloat1 = 0, kTypeFloat2 = 1, kTypeFloat3 = 2, kTypeColor = 4;

bool sameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

uint32_t colorFromFloats(const float rgba[4]) {
    auto channel = [](float f) -> uint32_t {
        if (!(f > 0)) return 0;
        if (f >= 1) return 255;
        return uint32_t(f * 255.0f + 0.5f);
    };
    return channel(rgba[3]) << 24 | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
}

// The elements an FVF code describes, position excluded (FVFData holds "the mesh data
// minus the position data").
std::vector<VertexElement> elementsOfFvf(uint32_t fvf) {
    std::vector<VertexElement> e;
    if (fvf & 0x10) e.push_back({kTypeFloat3, 0, kUsageNormal, 0});
    if (fvf & 0x20) e.push_back({kTypeFloat1, 0, kUsagePSize, 0});
    if (fvf & 0x40) e.push_back({kTypeColor, 0, kUsageColor, 0});
    if (fvf & 0x80) e.push_back({kTypeColor, 0, kUsageColor, 1});
    uint32_t sets = (fvf >> 8) & 0xF;
    for (uint32_t i = 0; i < sets && i < 8; ++i) {
        static const uint8_t typeOfSizeCode[] = {kTypeFloat2, kTypeFloat3, 3, kTypeFloat1};
        e.push_back({typeOfSizeCode[(fvf >> (16 + 2 * i)) & 3], 0, kUsageTexCoord, uint8_t(i)});
    }
    return e;
}

class Parser {
public:
    explicit Parser(TokenReader& t) : t_(t) {}

    Status parse(Scene& scene) {
        for (;;) {
            TokenKind k = t_.peek();
            if (k == TokenKind::End) return Status::Ok;
            if (k == TokenKind::Comma || k == TokenKind::Semicolon) {
                t_.skip();
                continue;
            }
            if (k == TokenKind::Template) {
                std::string name;
                if (!t_.skip() || !t_.readName(name) || !t_.accept(TokenKind::OBrace) || !t_.skipBlock())
                    return Status::InvalidData;
                continue;
            }
            if (k != TokenKind::Name) return Status::InvalidData;
            if (!frameChild(scene.root, 0)) return Status::InvalidData;
        }
    }

private:
    // identifier [name] { [<guid>]
    bool objectHeader(std::string& type, std::string& name) {
        name.clear();
        if (!t_.readName(type)) return false;
        TokenKind k = t_.peek();
        if ((k == TokenKind::Name || k == TokenKind::Value) && !t_.readName(name)) return false;
        if (!t_.accept(TokenKind::OBrace)) return false;
        if (t_.peek() == TokenKind::Guid) {
            Guid g;
            if (!t_.readGuid(g)) return false;
        }
        return true;
    }

    // { name [<guid>] }, the opening brace already seen.
    bool reference(std::string& name) {
        name.clear();
        TokenKind k = t_.peek();
        if ((k == TokenKind::Name || k == TokenKind::Value) && !t_.readName(name)) return false;
        if (t_.peek() == TokenKind::Guid) {
            Guid g;
            if (!t_.readGuid(g)) return false;
        }
        return t_.accept(TokenKind::CBrace);
    }

    // Walks an object's children up to its closing brace; onObject(type, name) parses a
    // child whose header was read, onReference(name) handles {name}.
    template <class OnObject, class OnReference>
    bool children(OnObject onObject, OnReference onReference) {
        for (;;) {
            switch (t_.peek()) {
            case TokenKind::CBrace:
                return t_.skip();
            case TokenKind::Comma:
            case TokenKind::Semicolon:
                t_.skip();
                break;
            case TokenKind::OBrace: {
                std::string name;
                if (!t_.skip() || !reference(name) || !onReference(name)) return false;
                break;
            }
            case TokenKind::Name: {
                std::string type, name;
                if (!objectHeader(type, name) || !onObject(type, name)) return false;
                break;
            }
            default:
                return false;
            }
        }
    }

    bool ignoreReference(const std::string&) { return true; }

    // Room for `n` values about to be read, present at once.
    template <class T>
    static void reserveForWriting(std::vector<T>& out, size_t n) {
        out.reserve(n);
        plat::kernel::prefaultForWriting(out.data(), n * sizeof(T));
    }

    bool count(uint32_t& n, size_t valuesEach) {
        return t_.readDword(n) && uint64_t(n) * valuesEach <= t_.remaining();
    }

    bool floats(std::vector<float>& out, size_t n) {
        reserveForWriting(out, n);
        out.resize(n);
        return t_.readFloats(out.data(), n);
    }

    // A child of a frame (or of the file's top level).
    bool frameChild(FrameNode& node, int depth) {
        std::string type, name;
        if (!objectHeader(type, name)) return false;
        return frameChildBody(node, depth, type, name);
    }

    bool frameChildBody(FrameNode& node, int depth, const std::string& type, const std::string& name) {
        if (sameName(type, "Frame")) {
            if (depth >= kMaxFrameDepth) return false;
            node.children.emplace_back();
            node.itemIsFrame.push_back(true);
            return frameBody(node.children.back(), depth + 1);
        }
        if (sameName(type, "Mesh")) {
            node.meshes.emplace_back();
            node.itemIsFrame.push_back(false);
            return mesh(node.meshes.back());
        }
        if (sameName(type, "FrameTransformMatrix")) {
            for (float& m : node.matrix)
                if (!t_.readFloat(m)) return false;
            return endOfLeaf();
        }
        if (sameName(type, "Material")) return material(name);
        return t_.skipBlock();
    }

    bool frameBody(FrameNode& node, int depth) {
        return children([&](const std::string& type, const std::string& name) { return frameChildBody(node, depth, type, name); },
                        [&](const std::string& n) { return ignoreReference(n); });
    }

    // An object whose children we do not use.
    bool endOfLeaf() {
        return children([&](const std::string&, const std::string&) { return t_.skipBlock(); },
                        [&](const std::string& n) { return ignoreReference(n); });
    }

    bool mesh(FileMesh& m) {
        uint32_t nv, nf;
        if (!count(nv, 3) || !floats(m.positions, size_t(nv) * 3)) return false;
        if (!count(nf, 1)) return false;
        m.faceStarts.reserve(size_t(nf) + 1);
        m.faceStarts.push_back(0);
        reserveForWriting(m.faceIndices, std::min(size_t(nf) * 3, t_.remaining()));  // triangles, most often
        for (uint32_t f = 0; f < nf; ++f) {
            uint32_t corners;
            if (!count(corners, 1)) return false;
            size_t first = m.faceIndices.size();
            if (first + corners > 0xFFFFFFFFu) return false;  // faceStarts holds 32-bit offsets
            m.faceIndices.resize(first + corners);
            uint32_t* indices = m.faceIndices.data() + first;
            if (!t_.readDwords(indices, corners)) return false;
            for (uint32_t c = 0; c < corners; ++c)
                if (indices[c] >= nv) return false;
            m.faceStarts.push_back(uint32_t(m.faceIndices.size()));
        }
        return children([&](const std::string& type, const std::string&) { return meshPart(m, type); },
                        [&](const std::string& n) { return ignoreReference(n); }) &&
               finishExtras(m);
    }

    bool meshPart(FileMesh& m, const std::string& type) {
        if (sameName(type, "MeshNormals")) return normals(m);
        if (sameName(type, "MeshTextureCoords")) return texCoords(m);
        if (sameName(type, "MeshVertexColors")) return vertexColors(m);
        if (sameName(type, "MeshMaterialList")) return materialList(m);
        if (sameName(type, "VertexDuplicationIndices")) return duplicationIndices(m);
        if (sameName(type, "FVFData")) return fvfData(m);
        if (sameName(type, "DeclData")) return declData(m);
        return t_.skipBlock();
    }

    bool normals(FileMesh& m) {
        uint32_t nn, nf;
        if (!count(nn, 3) || !floats(m.normals, size_t(nn) * 3)) return false;
        if (!t_.readDword(nf) || nf != m.faceCount()) return false;
        // Files most often index normals as they index positions: then no second list is kept.
        m.normalFaceIndices.clear();
        bool shared = true;
        std::vector<uint32_t> face;
        for (uint32_t f = 0; f < nf; ++f) {
            uint32_t corners;
            if (!t_.readDword(corners) || corners != m.faceStarts[f + 1] - m.faceStarts[f]) return false;
            face.resize(corners);
            if (!t_.readDwords(face.data(), corners)) return false;
            for (uint32_t c = 0; c < corners; ++c)
                if (face[c] >= nn) return false;
            const uint32_t* positions = m.faceIndices.data() + m.faceStarts[f];
            if (shared && !std::equal(face.begin(), face.end(), positions)) {
                shared = false;
                m.normalFaceIndices.reserve(m.faceIndices.size());
                m.normalFaceIndices.assign(m.faceIndices.begin(), m.faceIndices.begin() + m.faceStarts[f]);
            }
            if (!shared) m.normalFaceIndices.insert(m.normalFaceIndices.end(), face.begin(), face.end());
        }
        m.hasNormals = true;
        return endOfLeaf();
    }

    bool texCoords(FileMesh& m) {
        uint32_t n;
        if (!count(n, 2) || n < m.vertexCount() || !floats(m.texCoords, size_t(n) * 2)) return false;
        m.texCoords.resize(m.vertexCount() * 2);
        m.hasTexCoords = true;
        return endOfLeaf();
    }

    bool vertexColors(FileMesh& m) {
        uint32_t n;
        if (!count(n, 5)) return false;
        m.colors.assign(m.vertexCount(), 0xFFFFFFFF);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t index;
            float rgba[4];
            if (!t_.readDword(index) || index >= m.vertexCount()) return false;
            for (float& c : rgba)
                if (!t_.readFloat(c)) return false;
            m.colors[index] = colorFromFloats(rgba);
        }
        m.hasColors = true;
        return endOfLeaf();
    }

    bool materialList(FileMesh& m) {
        uint32_t nm, nfi;
        if (!t_.readDword(nm) || !count(nfi, 1)) return false;
        std::vector<uint32_t> indices(nfi);
        if (!t_.readDwords(indices.data(), nfi)) return false;
        for (uint32_t i : indices)
            if (i >= nm) return false;
        std::vector<Material> list;
        bool ok = children(
            [&](const std::string& type, const std::string& name) {
                if (!sameName(type, "Material")) return t_.skipBlock();
                if (!material(name)) return false;
                list.push_back(lastMaterial_);
                return true;
            },
            [&](const std::string& name) {
                auto it = named_.find(name);
                if (it == named_.end()) return false;
                list.push_back(it->second);
                return true;
            });
        if (!ok || list.size() < nm) return false;
        if (nm == 0) return true;  // nothing to assign: the mesh keeps the default material
        list.resize(nm);
        // a short list repeats its last index over the remaining faces; a long one is cut
        uint32_t last = indices.empty() ? 0 : indices.back();
        indices.resize(m.faceCount(), last);
        m.faceMaterials = std::move(indices);
        m.materials = std::move(list);
        m.hasMaterialList = true;
        return true;
    }

    bool material(const std::string& name) {
        Material mat;
        float* fields[] = {&mat.faceColor[0], &mat.faceColor[1], &mat.faceColor[2], &mat.faceColor[3], &mat.power,
                           &mat.specular[0],  &mat.specular[1],  &mat.specular[2],  &mat.emissive[0], &mat.emissive[1],
                           &mat.emissive[2]};
        for (float* f : fields)
            if (!t_.readFloat(*f)) return false;
        bool ok = children(
            [&](const std::string& type, const std::string&) {
                if (!sameName(type, "TextureFilename")) return t_.skipBlock();
                std::string file;
                t_.skipSeparators();
                if (!t_.readString(file)) return false;
                mat.hasTexture = true;
                mat.textureFilename = std::move(file);
                return endOfLeaf();
            },
            [&](const std::string& n) { return ignoreReference(n); });
        if (!ok) return false;
        if (!name.empty()) named_[name] = mat;
        lastMaterial_ = mat;
        return true;
    }

    bool duplicationIndices(FileMesh& m) {
        uint32_t n, original;
        if (!count(n, 1) || !t_.readDword(original)) return false;
        std::vector<uint32_t> indices(n);
        if (!t_.readDwords(indices.data(), n)) return false;
        for (uint32_t i : indices)
            if (i >= m.vertexCount()) return false;
        if (n == m.vertexCount()) m.duplicationIndices = std::move(indices);
        return endOfLeaf();
    }

    bool vertexData(FileMesh& m, std::vector<VertexElement> elements) {
        uint32_t nd;
        if (!count(nd, 1)) return false;
        std::vector<uint32_t> words(nd);
        for (uint32_t& w : words)
            if (!t_.readDword(w)) return false;
        uint32_t stride = 0;
        for (const VertexElement& e : elements) stride += declTypeSize(e.type);
        if (uint64_t(stride / 4) * m.vertexCount() != nd) return false;
        if (stride == 0) return endOfLeaf();
        pendingExtras_.push_back({std::move(elements), std::move(words), stride});
        return endOfLeaf();
    }

    bool fvfData(FileMesh& m) {
        uint32_t fvf;
        return t_.readDword(fvf) && vertexData(m, elementsOfFvf(fvf));
    }

    bool declData(FileMesh& m) {
        uint32_t ne;
        if (!count(ne, 4)) return false;
        std::vector<VertexElement> elements(ne);
        for (VertexElement& e : elements) {
            uint32_t type, method, usage, index;
            if (!t_.readDword(type) || !t_.readDword(method) || !t_.readDword(usage) || !t_.readDword(index)) return false;
            if (declTypeSize(type) == 0 || method > 6 || usage > 13 || index > 15) return false;
            e = {uint8_t(type), uint8_t(method), uint8_t(usage), uint8_t(index)};
        }
        return vertexData(m, std::move(elements));
    }

    // Extra vertex data: an element standing for a part the mesh lacks (normals, first
    // texture coordinates, first colour) fills that part; one the mesh already has is
    // dropped; the rest stays as extra data per vertex.
    bool finishExtras(FileMesh& m) {
        std::vector<std::vector<uint8_t>> columns;  // per kept element: its bytes per vertex
        size_t nv = m.vertexCount();
        for (const PendingExtra& x : pendingExtras_) {
            uint32_t offset = 0;
            for (const VertexElement& e : x.elements) {
                uint32_t size = declTypeSize(e.type);
                auto at = [&](size_t v) { return reinterpret_cast<const uint8_t*>(x.words.data()) + v * x.stride + offset; };
                if (e.usage == kUsageNormal && e.usageIndex == 0 && e.type == kTypeFloat3) {
                    if (!m.hasNormals) {
                        m.normals.resize(nv * 3);
                        for (size_t v = 0; v < nv; ++v) std::memcpy(&m.normals[v * 3], at(v), 12);
                        m.normalFaceIndices.clear();  // indexed as the positions are
                        m.hasNormals = true;
                    }
                } else if (e.usage == kUsageTexCoord && e.usageIndex == 0 && e.type == kTypeFloat2) {
                    if (!m.hasTexCoords) {
                        m.texCoords.resize(nv * 2);
                        for (size_t v = 0; v < nv; ++v) std::memcpy(&m.texCoords[v * 2], at(v), 8);
                        m.hasTexCoords = true;
                    }
                } else if (e.usage == kUsageColor && e.usageIndex == 0 && e.type == kTypeColor) {
                    if (!m.hasColors) {
                        m.colors.resize(nv);
                        for (size_t v = 0; v < nv; ++v) std::memcpy(&m.colors[v], at(v), 4);
                        m.hasColors = true;
                    }
                } else {
                    bool duplicate = false;
                    for (const VertexElement& k : m.extraElements)
                        duplicate |= k.usage == e.usage && k.usageIndex == e.usageIndex;
                    if (!duplicate) {
                        m.extraElements.push_back(e);
                        columns.emplace_back(nv * size);
                        for (size_t v = 0; v < nv; ++v) std::memcpy(&columns.back()[v * size], at(v), size);
                    }
                }
                offset += size;
            }
        }
        pendingExtras_.clear();
        if (m.extraElements.empty()) return true;
        for (const VertexElement& e : m.extraElements) m.extraStride += declTypeSize(e.type);
        m.extraData.resize(nv * m.extraStride);
        uint32_t offset = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            uint32_t size = declTypeSize(m.extraElements[c].type);
            for (size_t v = 0; v < nv; ++v) std::memcpy(&m.extraData[v * m.extraStride + offset], &columns[c][v * size], size);
            offset += size;
        }
        return true;
    }

    struct PendingExtra {
        std::vector<VertexElement> elements;
        std::vector<uint32_t> words;
        uint32_t stride;
    };

    TokenReader& t_;
    std::map<std::string, Material> named_;
    Material lastMaterial_;
    std::vector<PendingExtra> pendingExtras_;
};

bool headerField(const uint8_t* p, const char* text) { return std::memcmp(p, text, 4) == 0; }

}  // namespace

Status readScene(const uint8_t* data, size_t size, Scene& out) {
    out = Scene();
    if (!data || size < kHeaderSize || !headerField(data, "xof ")) return Status::InvalidData;
    const uint8_t* version = data + 4;
    if (version[0] != '0' || version[1] != '3' || version[2] < '0' || version[2] > '9' || version[3] < '0' ||
        version[3] > '9')
        return Status::InvalidData;
    bool doubles;
    if (headerField(data + 12, "0032"))
        doubles = false;
    else if (headerField(data + 12, "0064"))
        doubles = true;
    else
        return Status::InvalidData;
    const uint8_t* body = data + kHeaderSize;
    size_t bodySize = size - kHeaderSize;
    std::vector<uint8_t> inflated;
    bool text;
    if (headerField(data + 8, "txt ") || headerField(data + 8, "bin ")) {
        text = data[8] == 't';
    } else if (headerField(data + 8, "tzip") || headerField(data + 8, "bzip")) {
        text = data[8] == 't';
        if (!msZipDecompress(body, bodySize, inflated, msZipInflateLimit(bodySize))) return Status::InvalidData;
        body = inflated.data();
        bodySize = inflated.size();
    } else {
        return Status::InvalidData;
    }
    std::unique_ptr<TokenReader> tokens =
        text ? makeTextTokenReader(body, bodySize, doubles) : makeBinaryTokenReader(body, bodySize, doubles);
    Parser parser(*tokens);
    return parser.parse(out);
}

Material defaultMaterial() {
    Material m;
    m.faceColor[0] = m.faceColor[1] = m.faceColor[2] = 0.5f;
    m.faceColor[3] = 1.0f;
    return m;
}

}  // namespace xfile
