// Turning a Scene into the one mesh that loading gives out.
//
// Vertex order: every mesh of the file in the order the file states it, frames
// entered where they stand; within a mesh first the file's vertices in file order, then one vertex
// for every further (position, normal) pair that MeshNormals' face indices use, in the
// order the faces and their corners first use the pair. A file vertex takes the normal
// of its first corner; a vertex that no face uses keeps a zero normal.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "xfile_reader.h"

namespace xfile {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;

using Matrix = float[16];

void multiply(const float* a, const float* b, float* out) {  // out = a * b
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = s;
        }
}

bool isIdentity(const float* m) {
    for (int i = 0; i < 16; ++i)
        if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
    return true;
}

// Which parts any mesh of the scene has: a part no mesh has is never filled in.
struct Parts {
    bool normals = false, texCoords = false, colors = false;
    size_t vertices = 0, meshes = 0;
};

class Merger {
public:
    Merger(Geometry& out, const Parts& parts) : g_(out), parts_(parts) {}

    // The scene's arrays are taken over where they become the geometry's unchanged.
    void frame(FrameNode& node, const float* parent) {
        float world[16];
        multiply(node.matrix, parent, world);
        size_t nextMesh = 0, nextFrame = 0;
        for (bool isFrame : node.itemIsFrame) {
            if (isFrame)
                frame(node.children[nextFrame++], world);
            else
                mesh(node.meshes[nextMesh++], world);
        }
    }

    void finish(bool sameExtras) {
        g_.hasNormals = parts_.normals;
        g_.hasTexCoords = parts_.texCoords;
        g_.hasColors = parts_.colors;
        if (!sameExtras) {
            g_.extraElements.clear();
            g_.extraData.clear();
            g_.extraStride = 0;
        }
        if (g_.materials.empty()) g_.materials.push_back(defaultMaterial());
    }

private:
    // Moves from when the geometry has nothing yet, appends otherwise.
    template <class T>
    static void append(std::vector<T>& to, std::vector<T>& from, size_t n) {
        if (to.empty() && from.size() == n)
            to = std::move(from);
        else
            to.insert(to.end(), from.begin(), from.begin() + n);
    }

    void mesh(FileMesh& m, const float* world) {
        uint32_t base = uint32_t(g_.vertexCount());
        size_t nv = m.vertexCount();
        bool transform = !isIdentity(world);
        float normalMatrix[9];
        if (transform) normalTransform(world, normalMatrix);

        if (g_.extraElements.empty() && base == 0) {
            g_.extraElements = m.extraElements;
            g_.extraStride = m.extraStride;
        }
        bool extrasMatch = m.extraElements == g_.extraElements;

        // file vertices, each part appended whole
        if (transform) {
            g_.positions.reserve(g_.positions.size() + nv * 3);
            for (size_t v = 0; v < nv; ++v) {
                const float* p = &m.positions[v * 3];
                for (int c = 0; c < 3; ++c)
                    g_.positions.push_back(p[0] * world[c] + p[1] * world[4 + c] + p[2] * world[8 + c] + world[12 + c]);
            }
        } else {
            append(g_.positions, m.positions, nv * 3);
        }
        if (parts_.texCoords) {
            if (m.hasTexCoords)
                append(g_.texCoords, m.texCoords, nv * 2);
            else
                g_.texCoords.insert(g_.texCoords.end(), nv * 2, 0.0f);
        }
        if (parts_.colors) {
            if (m.hasColors)
                append(g_.colors, m.colors, nv);
            else
                g_.colors.insert(g_.colors.end(), nv, 0xFFFFFFFF);
        }
        if (extrasMatch && g_.extraStride > 0)
            g_.extraData.insert(g_.extraData.end(), m.extraData.begin(), m.extraData.begin() + nv * m.extraStride);
        else
            g_.extraData.insert(g_.extraData.end(), nv * g_.extraStride, 0);
        g_.pointReps.reserve(g_.pointReps.size() + nv);
        for (size_t v = 0; v < nv; ++v)
            g_.pointReps.push_back(base + uint32_t(m.duplicationIndices.empty() ? v : m.duplicationIndices[v]));
        if (!extrasMatch) mismatchedExtras_ = true;

        // corners: resolve (position, normal) pairs into vertices, in place of the position indices
        std::vector<uint32_t>& corner = m.faceIndices;
        bool sharedNormals = m.hasNormals && m.normalFaceIndices.empty();
        if (sharedNormals && !transform && g_.normals.empty() && m.normals.size() == nv * 3) {
            // one normal per file vertex, indexed as the positions: the file's normals are the
            // vertices' normals, save that a vertex no face uses has none
            std::vector<uint8_t> used(nv, 0);
            for (uint32_t& c : corner) used[c] = 1, c += base;
            g_.normals = std::move(m.normals);
            for (size_t v = 0; v < nv; ++v)
                if (!used[v]) std::fill_n(&g_.normals[v * 3], 3, 0.0f);
        } else if (m.hasNormals) {
            g_.normals.insert(g_.normals.end(), nv * 3, 0.0f);
            std::vector<uint32_t> normalOf(nv, kNone);
            std::unordered_map<uint64_t, uint32_t> split;
            for (size_t c = 0; c < corner.size(); ++c) {
                uint32_t p = corner[c], n = sharedNormals ? p : m.normalFaceIndices[c];
                if (normalOf[p] == kNone) {
                    normalOf[p] = n;
                    setNormal(base + p, &m.normals[size_t(n) * 3], transform, normalMatrix);
                    corner[c] = base + p;
                } else if (normalOf[p] == n) {
                    corner[c] = base + p;
                } else {
                    uint64_t key = uint64_t(p) << 32 | n;
                    auto it = split.find(key);
                    if (it == split.end()) {
                        uint32_t v = appendCopy(base + p);
                        setNormal(v, &m.normals[size_t(n) * 3], transform, normalMatrix);
                        it = split.emplace(key, v).first;
                    }
                    corner[c] = it->second;
                }
            }
        } else {
            if (parts_.normals) g_.normals.insert(g_.normals.end(), nv * 3, 0.0f);
            for (uint32_t& c : corner) c += base;
        }

        // materials
        uint32_t materialBase;
        if (m.hasMaterialList) {
            materialBase = uint32_t(g_.materials.size());
            g_.materials.insert(g_.materials.end(), m.materials.begin(), m.materials.end());
            g_.hadMaterialList = true;
        } else {
            if (defaultIndex_ == kNone) {
                defaultIndex_ = uint32_t(g_.materials.size());
                g_.materials.push_back(defaultMaterial());
            }
            materialBase = defaultIndex_;
        }

        // triangles: fans over each face
        size_t nf = m.faceCount();
        bool allTriangles = corner.size() == nf * 3;
        for (size_t f = 0; f < nf && allTriangles; ++f) allTriangles = m.faceStarts[f + 1] - m.faceStarts[f] == 3;
        if (allTriangles && g_.indices.empty()) {
            g_.indices = std::move(corner);
            if (!m.hasMaterialList)
                g_.attributes.assign(nf, materialBase);
            else if (materialBase == 0)
                g_.attributes = std::move(m.faceMaterials);
            else
                for (uint32_t a : m.faceMaterials) g_.attributes.push_back(materialBase + a);
            return;
        }
        size_t triangles = 0;
        for (size_t f = 0; f < nf; ++f) triangles += std::max<uint32_t>(m.faceStarts[f + 1] - m.faceStarts[f], 2) - 2;
        g_.indices.reserve(g_.indices.size() + triangles * 3);
        g_.attributes.reserve(g_.attributes.size() + triangles);
        for (size_t f = 0; f < nf; ++f) {
            uint32_t first = m.faceStarts[f], n = m.faceStarts[f + 1] - first;
            uint32_t attribute = materialBase + (m.hasMaterialList ? m.faceMaterials[f] : 0);
            for (uint32_t i = 1; i + 1 < n; ++i) {
                g_.indices.push_back(corner[first]);
                g_.indices.push_back(corner[first + i]);
                g_.indices.push_back(corner[first + i + 1]);
                g_.attributes.push_back(attribute);
            }
        }
    }

    uint32_t appendCopy(uint32_t v) {
        uint32_t n = uint32_t(g_.vertexCount());
        for (int c = 0; c < 3; ++c) g_.positions.push_back(g_.positions[size_t(v) * 3 + c]);
        g_.normals.insert(g_.normals.end(), 3, 0.0f);
        if (parts_.texCoords)
            for (int c = 0; c < 2; ++c) g_.texCoords.push_back(g_.texCoords[size_t(v) * 2 + c]);
        if (parts_.colors) g_.colors.push_back(g_.colors[v]);
        for (uint32_t b = 0; b < g_.extraStride; ++b) g_.extraData.push_back(g_.extraData[size_t(v) * g_.extraStride + b]);
        g_.pointReps.push_back(g_.pointReps[v]);
        return n;
    }

    void setNormal(uint32_t v, const float* n, bool transform, const float* nm) {
        float* out = &g_.normals[size_t(v) * 3];
        if (!transform) {
            std::memcpy(out, n, 12);
            return;
        }
        float r[3];
        for (int c = 0; c < 3; ++c) r[c] = n[0] * nm[c] + n[1] * nm[3 + c] + n[2] * nm[6 + c];
        float len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        for (int c = 0; c < 3; ++c) out[c] = len > 0 ? r[c] / len : 0.0f;
    }

    // Normals go through the inverse transpose of the upper 3x3 (its cofactors, signed
    // by the determinant), so that non-uniform scales keep them perpendicular.
    static void normalTransform(const float* m, float* out) {
        auto a = [&](int r, int c) { return m[r * 4 + c]; };
        float cof[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                cof[r * 3 + c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
            }
        float det = a(0, 0) * cof[0] + a(0, 1) * cof[1] + a(0, 2) * cof[2];
        float sign = det < 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 9; ++i) out[i] = cof[i] * sign;
    }

public:
    bool mismatchedExtras_ = false;

private:
    Geometry& g_;
    const Parts parts_;
    uint32_t defaultIndex_ = kNone;
};

void scan(const FrameNode& node, Parts& parts) {
    for (const FileMesh& m : node.meshes) {
        parts.normals |= m.hasNormals;
        parts.texCoords |= m.hasTexCoords;
        parts.colors |= m.hasColors;
        parts.vertices += m.vertexCount();
        ++parts.meshes;
    }
    for (const FrameNode& c : node.children) scan(c, parts);
}

}  // namespace

Status buildGeometry(Scene&& scene, Geometry& out) {
    out = Geometry();
    Parts parts;
    scan(scene.root, parts);
    if (parts.vertices == 0) return Status::InvalidData;
    if (parts.meshes > 1) {
        out.positions.reserve(parts.vertices * 3);
        if (parts.normals) out.normals.reserve(parts.vertices * 3);
        if (parts.texCoords) out.texCoords.reserve(parts.vertices * 2);
        if (parts.colors) out.colors.reserve(parts.vertices);
    }
    out.pointReps.reserve(parts.vertices);
    Merger merger(out, parts);
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    merger.frame(scene.root, identity);
    if (out.vertexCount() > 0xFFFFFFFEu) return Status::InvalidData;
    merger.finish(!merger.mismatchedExtras_);
    if (out.triangleCount() == 0) return Status::InvalidData;
    return Status::Ok;
}

void computeAdjacency(const Geometry& g, std::vector<uint32_t>& adjacency) {
    adjacency.resize(g.triangleCount() * 3);
    computeAdjacency(g, adjacency.data());
}

void computeAdjacency(const Geometry& g, uint32_t* adjacency) {
    std::vector<uint32_t> scratch;
    computeAdjacency(g.indices.data(), g.triangleCount(), g.pointReps, adjacency, scratch);
}

void computeAdjacency(const uint32_t* indices, size_t triangles, const std::vector<uint32_t>& pointReps,
                      uint32_t* adjacency, std::vector<uint32_t>& scratch) {
    std::fill(adjacency, adjacency + triangles * 3, kNone);
    const uint32_t* reps = pointReps.empty() ? nullptr : pointReps.data();
    auto rep = [&](uint32_t v) { return reps ? reps[v] : v; };
    // corner k = t * 3 + e runs the edge from its own vertex to the next one of its triangle
    auto from = [&](size_t k) { return rep(indices[k]); };
    auto to = [&](size_t k) { return rep(indices[k % 3 == 2 ? k - 2 : k + 1]); };
    // Every corner filed under the vertex its edge leaves, in triangle order: the first
    // triangle found running an edge is its owner. A mesh's vertices have few edges each, and
    // neighbouring triangles file theirs close together; a vertex with many edges (the centre
    // of a fan) has its corners sorted by where they lead, so that no search walks them all.
    size_t corners = triangles * 3;
    size_t vertices = 0;
    for (size_t k = 0; k < corners; ++k) vertices = std::max<size_t>(vertices, size_t(from(k)) + 1);
    // after filing, the corners leaving v are filed[start[v] .. start[v + 1])
    std::vector<uint32_t> start(vertices + 1, 0);
    for (size_t k = 0; k < corners; ++k) ++start[from(k)];
    for (size_t v = 0; v < vertices; ++v) start[v + 1] += start[v];
    scratch.resize(corners);
    uint32_t* filed = scratch.data();
    for (size_t k = corners; k-- > 0;) filed[--start[from(k)]] = uint32_t(k);
    constexpr uint32_t kFewEdges = 32;
    auto byDestination = [&](uint32_t x, uint32_t y) {
        uint32_t tx = to(x), ty = to(y);
        return tx < ty || (tx == ty && x < y);
    };
    for (size_t v = 0; v < vertices; ++v)
        if (start[v + 1] - start[v] > kFewEdges) std::sort(filed + start[v], filed + start[v + 1], byDestination);
    // the first corner, in triangle order, that leaves b for a; kNone when there is none
    auto firstRunning = [&](uint32_t b, uint32_t a) -> uint32_t {
        uint32_t* begin = filed + start[b];
        uint32_t* end = filed + start[b + 1];
        if (end - begin > kFewEdges) {
            uint32_t* found = std::partition_point(begin, end, [&](uint32_t k) { return to(k) < a; });
            return found != end && to(*found) == a ? *found : kNone;
        }
        for (uint32_t* i = begin; i != end; ++i)
            if (to(*i) == a) return *i;
        return kNone;
    };
    for (size_t k = 0; k < corners; ++k) {
        uint32_t a = from(k), b = to(k);
        if (a == b) continue;  // a degenerate edge has no neighbour
        uint32_t owner = firstRunning(b, a);
        if (owner != kNone && owner / 3 != k / 3) adjacency[k] = owner / 3;
    }
}

}  // namespace xfile
