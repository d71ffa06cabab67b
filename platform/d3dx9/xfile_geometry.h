// The X file reader's and writer's neutral records: what a file holds, independent of
// any device or D3DX interface, so they can be read, written, tested and fuzzed alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace xfile {

enum class Status {
    Ok,
    InvalidData,  // not an X file, malformed, truncated, a count or index out of range
    Unsupported,  // a valid header naming an encoding we do not read
    CannotOpen,
    WriteFailed,
    OutOfMemory,
};

// A text that copies of a record share: a material a file refers to a thousand times
// holds its texture name once.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : empty(); }
    operator const std::string&() const { return str(); }
    size_t size() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }
    // The same for every copy of one text, different for texts made apart.
    const void* identity() const { return text_.get(); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend bool operator==(const char* a, const SharedText& b) { return b.str() == a; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.str(); }

private:
    static const std::string& empty() {
        static const std::string none;
        return none;
    }
    std::shared_ptr<const std::string> text_;
};

struct Material {
    float faceColor[4] = {1, 1, 1, 1};  // r, g, b, a
    float power = 0;
    float specular[3] = {0, 0, 0};
    float emissive[3] = {0, 0, 0};
    bool hasTexture = false;
    SharedText textureFilename;
};

// One element of extra per-vertex data (DeclData, FVFData): D3DDECLTYPE, METHOD, USAGE, index.
struct VertexElement {
    uint8_t type = 0;
    uint8_t method = 0;
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
    bool operator==(const VertexElement& o) const {
        return type == o.type && method == o.method && usage == o.usage && usageIndex == o.usageIndex;
    }
};

// Bytes of one element of the given D3DDECLTYPE; 0 for a type we do not know.
uint32_t declTypeSize(uint32_t type);

// One Mesh object as the file states it: polygons, per-position attributes and the
// normals with their own face indices.
struct FileMesh {
    std::vector<float> positions;       // 3 per file vertex
    std::vector<uint32_t> faceStarts;   // face f uses faceIndices[faceStarts[f] .. faceStarts[f+1])
    std::vector<uint32_t> faceIndices;  // position indices of every face's corners
    bool hasNormals = false;
    std::vector<float> normals;               // 3 per normal
    std::vector<uint32_t> normalFaceIndices;  // parallel to faceIndices; empty: the same as faceIndices
    bool hasTexCoords = false;
    std::vector<float> texCoords;  // 2 per file vertex
    bool hasColors = false;
    std::vector<uint32_t> colors;  // D3DCOLOR (ARGB) per file vertex
    bool hasMaterialList = false;
    std::vector<uint32_t> faceMaterials;  // one per face
    std::vector<Material> materials;
    std::vector<uint32_t> duplicationIndices;  // per file vertex, or empty
    std::vector<VertexElement> extraElements;  // DeclData / FVFData beyond the standard parts
    std::vector<uint8_t> extraData;            // extraStride bytes per file vertex
    uint32_t extraStride = 0;

    size_t vertexCount() const { return positions.size() / 3; }
    size_t faceCount() const { return faceStarts.empty() ? 0 : faceStarts.size() - 1; }
};

struct FrameNode {
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-major, row vectors
    std::vector<FileMesh> meshes;
    std::vector<FrameNode> children;
    std::vector<bool> itemIsFrame;  // meshes and child frames in file order
};

// A whole file: the top level is a frame with the identity transform.
struct Scene {
    FrameNode root;
};

// The mesh that loading makes of a scene: triangles over vertices, every mesh of the
// file merged and transformed, split normals resolved.
struct Geometry {
    std::vector<float> positions;  // 3 per vertex
    bool hasNormals = false;
    std::vector<float> normals;  // 3 per vertex when hasNormals
    bool hasTexCoords = false;
    std::vector<float> texCoords;  // 2 per vertex when hasTexCoords
    bool hasColors = false;
    std::vector<uint32_t> colors;  // per vertex when hasColors
    std::vector<VertexElement> extraElements;
    std::vector<uint8_t> extraData;  // extraStride bytes per vertex
    uint32_t extraStride = 0;
    std::vector<uint32_t> indices;     // 3 per triangle
    std::vector<uint32_t> attributes;  // material per triangle
    std::vector<uint32_t> pointReps;   // per vertex: the first vertex at the same file position
    std::vector<Material> materials;
    bool hadMaterialList = false;  // false: materials holds the one default material

    size_t vertexCount() const { return positions.size() / 3; }
    size_t triangleCount() const { return indices.size() / 3; }
};

enum class Encoding { Text, Binary, CompressedText, CompressedBinary };

}  // namespace xfile
