/*
 * Runs ID3DXMesh::Optimize and OptimizeInplace over the flag sets in kFlagCases and over chosen
 * cases. It checks that the face and vertex remaps, the adjacency written out, the attribute table
 * and the subsets agree with the mesh produced. optimize() builds exact-position adjacency for the
 * input, makes either a copy or an in-place sort, and gathers the outputs into an Outcome.
 * expectRemapsAgree then traces each new face and vertex back to the original through those remaps
 * and compares bytes. An in-place Outcome holds the source mesh with an extra reference, so every
 * Outcome mesh and every source are each released once.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "mesh_fixture.h"

namespace {

struct FlagCase {
    const char* name;
    DWORD flags;
};

// Vertex cache and strip reorder together are left out here because Optimize rejects that pair, as
// RejectsCacheWithStripsAndBadIndices checks.
const FlagCase kFlagCases[] = {
    {"attrsort", D3DXMESHOPT_ATTRSORT},
    {"compact", D3DXMESHOPT_COMPACT},
    {"attrsort compact", D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_COMPACT},
    {"vertexcache", D3DXMESHOPT_VERTEXCACHE},
    {"vertexcache device independent", D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_DEVICEINDEPENDENT},
    {"vertexcache donotsplit", D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_DONOTSPLIT},
    {"stripreorder compact", D3DXMESHOPT_STRIPREORDER | D3DXMESHOPT_COMPACT},
    {"stripreorder ignoreverts", D3DXMESHOPT_STRIPREORDER | D3DXMESHOPT_IGNOREVERTS},
};

struct Outcome {
    LPD3DXMESH mesh = nullptr;
    // For each new face, the old face it came from.
    std::vector<DWORD> faceRemap;
    // For each new vertex, the old vertex it copies, read from the remap buffer.
    std::vector<DWORD> vertexRemap;
    // Three entries per face, as written by the optimisation.
    std::vector<DWORD> adjacency;
};

// Checks that every new face's vertices are, byte for byte, the originals the remaps name.
void expectRemapsAgree(ID3DXMesh* original, const Outcome& out, const std::string& name) {
    std::vector<uint32_t> oldIndices = meshIndices(original), newIndices = meshIndices(out.mesh);
    std::vector<BYTE> oldVertices = meshVertices(original), newVertices = meshVertices(out.mesh);
    std::vector<DWORD> oldAttributes = meshAttributes(original), newAttributes = meshAttributes(out.mesh);
    // The optimised mesh keeps the original's vertex format, so one vertex size serves both
    // meshes.
    UINT size = original->GetNumBytesPerVertex();
    // A failed ASSERT here returns from this function only and skips the per-face checks.
    ASSERT_EQ(out.vertexRemap.size(), out.mesh->GetNumVertices()) << name;
    for (DWORD n = 0; n < out.mesh->GetNumFaces(); ++n) {
        DWORD old = out.faceRemap[n];
        ASSERT_LT(old, original->GetNumFaces()) << name;
        EXPECT_EQ(newAttributes[n], oldAttributes[old]) << name << " face " << n;
        for (int k = 0; k < 3; ++k) {
            // Corner k of a new face must map to corner k of its old face, so the corner order
            // within each face is kept.
            uint32_t nv = newIndices[3 * n + k], ov = oldIndices[3 * old + k];
            EXPECT_EQ(out.vertexRemap[nv], ov) << name << " face " << n << " corner " << k;
            EXPECT_EQ(memcmp(&newVertices[nv * size], &oldVertices[ov * size], size), 0) << name << " vertex " << nv;
        }
    }
    // Vertices that no face uses are checked as well, against the old vertex their remap names.
    for (DWORD v = 0; v < out.vertexRemap.size(); ++v)
        EXPECT_EQ(memcmp(&newVertices[v * size], &oldVertices[out.vertexRemap[v] * size], size), 0)
            << name << " unused vertex " << v;
}

Outcome optimize(ID3DXMesh* mesh, DWORD flags, bool inPlace) {
    Outcome out;
    // These buffers are sized for the original's faces, so they stay large enough when a
    // compacting sort produces fewer faces.
    out.faceRemap.assign(mesh->GetNumFaces(), 0);
    std::vector<DWORD> adjacencyIn(mesh->GetNumFaces() * 3);
    // Epsilon 0 joins edges only where positions match exactly, the same rule the test uses later
    // to regenerate adjacency for the result.
    mesh->GenerateAdjacency(0.0f, adjacencyIn.data());
    out.adjacency.assign(mesh->GetNumFaces() * 3, 0);
    LPD3DXBUFFER remap = nullptr;
    HRESULT hr;
    if (inPlace) {
        hr = mesh->OptimizeInplace(flags, adjacencyIn.data(), out.adjacency.data(), out.faceRemap.data(), &remap);
        out.mesh = mesh;
        // The caller releases out.mesh on either path, so the in-place case takes its own
        // reference to keep the source alive.
        mesh->AddRef();
    } else {
        // The copy goes to system memory like makeMesh's meshes, so its options can be compared
        // with the source's.
        hr = mesh->Optimize(flags | D3DXMESH_SYSTEMMEM, adjacencyIn.data(), out.adjacency.data(), out.faceRemap.data(),
                            &remap, &out.mesh);
    }
    // EXPECT rather than ASSERT, so a failing call still returns whatever it produced.
    EXPECT_EQ(hr, S_OK);
    if (remap) {
        const DWORD* r = static_cast<const DWORD*>(remap->GetBufferPointer());
        // The buffer holds one DWORD per new vertex.
        out.vertexRemap.assign(r, r + remap->GetBufferSize() / 4);
        remap->Release();
    }
    return out;
}

}  // namespace

TEST(MeshOptimize, RemapsAgreeWithTheOptimisedMesh) {
    // One attribute: sorting in place moves nothing, and the mesh keeps its own buffers.
    for (const TestMesh& source : {gridMesh(8, 5, 3), boxMesh(3, 4), gridMesh(8, 5)}) {
        // Three sources, two index widths and eight flag sets make 48 runs, each on a freshly made
        // mesh.
        for (DWORD options : {(DWORD)D3DXMESH_SYSTEMMEM, (DWORD)(D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT)}) {
            for (const FlagCase& c : kFlagCases) {
                std::string name = source.name + " / " + c.name + ((options & D3DXMESH_32BIT) ? " / 32-bit" : "");
                LPD3DXMESH mesh = makeMesh(source, options);
                Outcome out = optimize(mesh, c.flags, false);
                ASSERT_NE(out.mesh, nullptr) << name;
                expectRemapsAgree(mesh, out, name);
                EXPECT_EQ(out.mesh->GetOptions(), options) << name;

                // adjacency out is the new mesh's own adjacency
                std::vector<DWORD> own(out.mesh->GetNumFaces() * 3);
                // This is regenerated with the same epsilon 0, so it matches only if the
                // optimisation rewrote the adjacency for its new face order.
                out.mesh->GenerateAdjacency(0.0f, own.data());
                EXPECT_EQ(out.adjacency, own) << name;

                // the attribute table covers each attribute's faces and vertices
                auto table = attributeTable(out.mesh);
                auto attributes = meshAttributes(out.mesh);
                auto indices = meshIndices(out.mesh);
                // Compaction alone gives no table; any of the three sorting flags gives one.
                bool sorted = c.flags & (D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER);
                EXPECT_EQ(table.empty(), !sorted) << name;
                // Every face in a range carries the range's AttribId and names only vertices
                // inside the range.
                for (const D3DXATTRIBUTERANGE& r : table)
                    for (DWORD f = r.FaceStart; f < r.FaceStart + r.FaceCount; ++f) {
                        EXPECT_EQ(attributes[f], r.AttribId) << name;
                        for (int k = 0; k < 3; ++k) {
                            EXPECT_GE(indices[3 * f + k], r.VertexStart) << name;
                            EXPECT_LT(indices[3 * f + k], r.VertexStart + r.VertexCount) << name;
                        }
                    }

                // in place gives the same result
                Outcome inPlace = optimize(mesh, c.flags, true);
                EXPECT_EQ(inPlace.faceRemap, out.faceRemap) << name;
                EXPECT_EQ(inPlace.vertexRemap, out.vertexRemap) << name;
                // mesh itself has now been rewritten, so its buffers must equal the copy's.
                EXPECT_EQ(meshVertices(mesh), meshVertices(out.mesh)) << name;
                EXPECT_EQ(meshIndices(mesh), meshIndices(out.mesh)) << name;
                EXPECT_EQ(meshAttributes(mesh), attributes) << name;
                const auto inPlaceTable = attributeTable(mesh);
                ASSERT_EQ(inPlaceTable.size(), table.size()) << name;
                if (!table.empty()) {
                    EXPECT_EQ(memcmp(inPlaceTable.data(), table.data(), table.size() * sizeof(D3DXATTRIBUTERANGE)), 0)
                        << name;
                }
                // sorting what is sorted again keeps one table
                Outcome again = optimize(mesh, c.flags, true);
                // This second in-place sort works on the already sorted mesh, and its table must
                // keep the same number of ranges.
                EXPECT_EQ(attributeTable(mesh).size(), table.size()) << name;
                // again.mesh is the source mesh, holding the extra reference that optimize took.
                again.mesh->Release();
                // the mesh's index of its subsets follows the new attributes and table
                for (const D3DXATTRIBUTERANGE& r : table) {
                    LPDIRECT3DINDEXBUFFER9 inPlaceStrip = nullptr, copyStrip = nullptr;
                    DWORD inPlaceCount = 0, copyCount = 0;
                    // Equal strip lengths show that the in-place mesh picks out its subsets the
                    // same way the copy does.
                    ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(mesh, r.AttribId, 0, &inPlaceStrip, &inPlaceCount), S_OK);
                    ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(out.mesh, r.AttribId, 0, &copyStrip, &copyCount), S_OK);
                    EXPECT_EQ(inPlaceCount, copyCount) << name << " attribute " << r.AttribId;
                    if (inPlaceStrip) inPlaceStrip->Release();
                    if (copyStrip) copyStrip->Release();
                }
                // Three releases: the in-place extra reference, the copy, and the source.
                inPlace.mesh->Release();
                out.mesh->Release();
                mesh->Release();
            }
        }
    }
}

TEST(MeshOptimize, AttributeSortKeepsEveryVertexInPlace) {
    // the program pairs vertex k of the sorted copy with the k-th point of the loaded mesh
    TestMesh source = boxMesh(2, 3);
    // This source has three attributes, as the table size checked below shows.
    LPD3DXMESH mesh = makeMesh(source);
    Outcome out = optimize(mesh, D3DXMESHOPT_ATTRSORT, false);
    // Sorting faces by attribute moves no vertex, so the vertex bytes match and the remap reads 0,
    // 1, 2, ...
    EXPECT_EQ(meshVertices(out.mesh), meshVertices(mesh));
    std::vector<DWORD> identity(source.vertexCount());
    std::iota(identity.begin(), identity.end(), 0u);
    EXPECT_EQ(out.vertexRemap, identity);
    auto attributes = meshAttributes(out.mesh);
    // After the sort, attributes never decrease from one face to the next.
    EXPECT_TRUE(std::is_sorted(attributes.begin(), attributes.end()));
    auto table = attributeTable(out.mesh);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].AttribId, 1u);
    // The ranges follow one another: attribute 1 starts right where attribute 0's faces end.
    EXPECT_EQ(table[1].FaceStart, table[0].FaceCount);
    out.mesh->Release();

    // no remap or adjacency asked for, as the program calls it
    LPD3DXMESH sorted = nullptr;
    // Every optional output is null here.
    EXPECT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr, &sorted), S_OK);
    EXPECT_EQ(meshVertices(sorted), meshVertices(mesh));
    sorted->Release();
    mesh->Release();
}

TEST(MeshOptimize, RejectsCacheWithStripsAndBadIndices) {
    // The mesh has eight faces, the size faceRemap is given below.
    LPD3DXMESH mesh = makeMesh(gridMesh(2, 2));
    LPD3DXMESH out = nullptr;
    EXPECT_EQ(mesh->Optimize(D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER, nullptr, nullptr, nullptr, nullptr, &out),
              D3DERR_INVALIDCALL);
    // On rejection no mesh is returned.
    EXPECT_EQ(out, nullptr);
    WORD* indices = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    // Index 4 is face 1's second corner.
    indices[4] = 500;
    mesh->UnlockIndexBuffer();
    // An attribute sort rejects a mesh with an index out of range.
    EXPECT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &out), D3DXERR_INVALIDMESH);
    std::vector<DWORD> faceRemap(8, 0);
    ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_COMPACT, nullptr, nullptr, faceRemap.data(), nullptr, &out), S_OK);
    EXPECT_EQ(out->GetNumFaces(), 7u) << "the face with the bad index is dropped";
    // Face 1 is dropped, so new face 1 comes from old face 2. The last of the eight slots, past
    // the 7 faces kept, holds 0xFFFFFFFF.
    EXPECT_EQ(faceRemap[0], 0u);
    EXPECT_EQ(faceRemap[1], 2u);
    EXPECT_EQ(faceRemap[7], 0xFFFFFFFFu);
    out->Release();
    mesh->Release();
}

// Faces already in attribute order, sorted in place with no adjacency asked for: the mesh keeps
// its buffers and takes the attribute table, the remaps and the subsets the copy has; an index
// out of range fails both alike.
TEST(MeshOptimize, SortedFacesSortInPlaceAsTheCopyDoes) {
    TestMesh stray = gridMesh(4, 2);
    // Index 4 is in face 1 and points two past the last vertex.
    stray.indices[4] = stray.vertexCount() + 2;
    // Each case holds its TestMesh by value, so every case carries its own copy.
    const struct {
        TestMesh mesh;
        DWORD options;
        HRESULT result;
    } cases[] = {
        {gridMesh(8, 5), D3DXMESH_SYSTEMMEM, S_OK},
        {gridMesh(8, 5), D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, S_OK},
        {boxMesh(3, 6), D3DXMESH_SYSTEMMEM, S_OK},
        {boxMesh(3, 6), D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, S_OK},
        {stray, D3DXMESH_SYSTEMMEM, D3DXERR_INVALIDMESH},
    };
    for (const auto& c : cases) {
        const std::string name = c.mesh.name + ((c.options & D3DXMESH_32BIT) ? " / 32-bit" : "");
        LPD3DXMESH mesh = makeMesh(c.mesh, c.options), copy = nullptr;
        std::vector<DWORD> copyFaces(mesh->GetNumFaces()), inPlaceFaces(mesh->GetNumFaces());
        LPD3DXBUFFER copyRemap = nullptr, inPlaceRemap = nullptr;
        // The copy is made first. Making it must leave mesh unchanged, so the buffers read next
        // serve as the reference for the in-place sort.
        ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_SYSTEMMEM, nullptr, nullptr, copyFaces.data(),
                                 &copyRemap, &copy), c.result) << name;
        const std::vector<BYTE> vertices = meshVertices(mesh);
        const std::vector<uint32_t> indices = meshIndices(mesh);
        ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, inPlaceFaces.data(), &inPlaceRemap),
                  c.result) << name;
        // These checks run for the failing case too: a rejected sort leaves the buffers as they
        // were.
        EXPECT_EQ(meshVertices(mesh), vertices) << name;
        EXPECT_EQ(meshIndices(mesh), indices) << name;
        if (c.result == S_OK) {
            // The faces are already in order, so the copy keeps the same indices.
            EXPECT_EQ(meshIndices(copy), indices) << name;
            EXPECT_EQ(inPlaceFaces, copyFaces) << name;
            ASSERT_EQ(inPlaceRemap->GetBufferSize(), copyRemap->GetBufferSize()) << name;
            EXPECT_EQ(memcmp(inPlaceRemap->GetBufferPointer(), copyRemap->GetBufferPointer(), copyRemap->GetBufferSize()), 0)
                << name;
            const auto table = attributeTable(copy), inPlaceTable = attributeTable(mesh);
            ASSERT_EQ(inPlaceTable.size(), table.size()) << name;
            EXPECT_EQ(memcmp(inPlaceTable.data(), table.data(), table.size() * sizeof(D3DXATTRIBUTERANGE)), 0) << name;
            for (const D3DXATTRIBUTERANGE& r : table) {
                LPDIRECT3DINDEXBUFFER9 strip = nullptr;
                DWORD count = 0;
                ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(mesh, r.AttribId, 0, &strip, &count), S_OK) << name;
                // A strip of F triangles needs at least F + 2 indices.
                EXPECT_GE(count, r.FaceCount + 2) << name << " attribute " << r.AttribId;
                if (strip) strip->Release();
            }
            inPlaceRemap->Release();
            copyRemap->Release();
            copy->Release();
        }
        mesh->Release();
    }
}
