/*
 * Checks that converting one attribute subset of a mesh to triangle strips reproduces exactly that
 * subset's triangles, whether the result is many strips with a length buffer or one single strip.
 * Each case builds a mesh with makeMesh and converts every attribute id in turn. The returned
 * index buffer is read back through readStripIndices, expanded with stripTriangles and compared
 * with subsetTriangles of the source. Empty subsets must come back with zero counts and no index
 * buffer. Later tests change the attributes after a first conversion and expect the strips to
 * follow.
 */
#include <gtest/gtest.h>

#include "mesh_fixture.h"

namespace {

// Locks the whole buffer read-only (offset and size 0) and copies count entries, widening 16-bit
// indices to uint32_t so both formats compare the same way; use32Bit must match the buffer's real
// format or entries are read at the wrong width.
std::vector<uint32_t> readStripIndices(IDirect3DIndexBuffer9* ib, DWORD count, bool use32Bit) {
    std::vector<uint32_t> out(count);
    void* data = nullptr;
    ib->Lock(0, 0, &data, D3DLOCK_READONLY);
    for (DWORD i = 0; i < count; ++i) out[i] = use32Bit ? static_cast<DWORD*>(data)[i] : static_cast<WORD*>(data)[i];
    ib->Unlock();
    return out;
}

// A mesh description paired with the options it is created with; D3DXMESH_32BIT in options also
// decides how strip indices are read back.
struct SubsetCase {
    TestMesh mesh;
    DWORD options;
};

// Mixes grids and boxes, 16- and 32-bit indices, and system or managed memory; the tests try
// attribute ids 0 to 3 on each case, so any id that no face carries takes the empty-subset path.
std::vector<SubsetCase> subsetCases() {
    return {{gridMesh(9, 4, 3), D3DXMESH_SYSTEMMEM},
            {gridMesh(9, 4, 3), D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT},
            {boxMesh(3, 2), D3DXMESH_MANAGED},
            {boxMesh(2, 4), D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT}};
}

}  // namespace

TEST(MeshStrips, ManyStripsDrawTheSubsetWithItsWinding) {
    for (const SubsetCase& c : subsetCases()) {
        LPD3DXMESH mesh = makeMesh(c.mesh, c.options);
        bool use32Bit = c.options & D3DXMESH_32BIT;
        for (uint32_t attribute = 0; attribute < 4; ++attribute) {
            std::string name = c.mesh.name + (use32Bit ? " 32-bit" : " 16-bit") + " attribute " + std::to_string(attribute);
            LPDIRECT3DINDEXBUFFER9 ib = nullptr;
            LPD3DXBUFFER lengths = nullptr;
            DWORD indexCount = 0, stripCount = 0;
            ASSERT_EQ(D3DXConvertMeshSubsetToStrips(mesh, attribute, D3DXMESH_IB_MANAGED, &ib, &indexCount, &lengths,
                                                    &stripCount),
                      S_OK)
                << name;
            auto want = subsetTriangles(c.mesh, attribute);
            if (want.empty()) {
                EXPECT_EQ(stripCount, 0u) << name;
                EXPECT_EQ(indexCount, 0u) << name;
                EXPECT_EQ(ib, nullptr) << name;
                // The lengths buffer may still come back for an empty subset, so it is released if
                // present.
                if (lengths) lengths->Release();
                continue;
            }
            ASSERT_NE(ib, nullptr) << name;
            D3DINDEXBUFFER_DESC desc;
            ib->GetDesc(&desc);
            EXPECT_EQ(desc.Format, use32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16) << name;
            std::vector<uint32_t> indices = readStripIndices(ib, indexCount, use32Bit);
            // One DWORD of triangle count per strip, so 4 bytes per strip.
            ASSERT_EQ(lengths->GetBufferSize(), stripCount * 4) << name;
            const DWORD* length = static_cast<const DWORD*>(lengths->GetBufferPointer());
            std::vector<std::array<uint32_t, 3>> drawn;
            DWORD start = 0;
            for (DWORD s = 0; s < stripCount; ++s) {
                // A strip of n triangles takes n + 2 indices: a length of 3 reads 5 indices from
                // start, and the next strip begins 5 entries later.
                auto t = stripTriangles(&indices[start], length[s] + 2);
                EXPECT_EQ(t.size(), length[s]) << name;
                drawn.insert(drawn.end(), t.begin(), t.end());
                start += length[s] + 2;
            }
            // The strips must consume the index buffer exactly, with nothing left over.
            EXPECT_EQ(start, indexCount) << name;
            // Checking the count next to the triangleSet comparison means the strips may neither
            // add nor lose triangles.
            EXPECT_EQ(drawn.size(), want.size()) << name;
            EXPECT_EQ(triangleSet(drawn), triangleSet(want)) << name;
            ib->Release();
            lengths->Release();
        }
        mesh->Release();
    }
}

TEST(MeshStrips, SingleStripDrawsTheSubsetWithItsWinding) {
    for (const SubsetCase& c : subsetCases()) {
        LPD3DXMESH mesh = makeMesh(c.mesh, c.options);
        bool use32Bit = c.options & D3DXMESH_32BIT;
        for (uint32_t attribute = 0; attribute < 4; ++attribute) {
            std::string name = c.mesh.name + " attribute " + std::to_string(attribute);
            LPDIRECT3DINDEXBUFFER9 ib = nullptr;
            // Starts non-zero so that an empty subset shows the call writes 0 back.
            DWORD indexCount = 7;
            ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(mesh, attribute, D3DXMESH_IB_MANAGED, &ib, &indexCount), S_OK)
                << name;
            auto want = subsetTriangles(c.mesh, attribute);
            if (want.empty()) {
                EXPECT_EQ(indexCount, 0u) << name;
                EXPECT_EQ(ib, nullptr) << name;
                continue;
            }
            auto drawn = stripTriangles(readStripIndices(ib, indexCount, use32Bit).data(), indexCount);
            EXPECT_EQ(triangleSet(drawn), triangleSet(want)) << name;
            ib->Release();
        }
        mesh->Release();
    }
}

TEST(MeshStrips, StripsOfAnOptimisedMeshFollowItsAttributeBuffer) {
    TestMesh source = boxMesh(2, 3);
    LPD3DXMESH mesh = makeMesh(source), sorted = nullptr;
    ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr, &sorted), S_OK);
    for (uint32_t attribute = 0; attribute < 3; ++attribute) {
        LPDIRECT3DINDEXBUFFER9 ib = nullptr;
        DWORD indexCount = 0;
        ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(sorted, attribute, D3DXMESH_IB_MANAGED, &ib, &indexCount), S_OK);
        // The sorted copy was made without D3DXMESH_32BIT, so its strip indices are read as
        // 16-bit.
        auto drawn = stripTriangles(readStripIndices(ib, indexCount, false).data(), indexCount);
        // Expected triangles come from the unsorted source, because sorting faces by attribute
        // must not change which triangles a subset holds.
        EXPECT_EQ(triangleSet(drawn), triangleSet(subsetTriangles(source, attribute))) << "attribute " << attribute;
        ib->Release();
    }
    sorted->Release();
    mesh->Release();
}

// Subsets are found through an index of the mesh's attributes: it must follow every way the
// attributes change after a first conversion (a written attribute buffer, an in-place sort).
TEST(MeshStrips, EachOfManySubsetsFollowsTheAttributesAsTheyChange) {
    TestMesh source = gridMesh(12, 10);  // 240 faces
    const DWORD kFarId = 0xFFFFFFF0u;
    // Every 17th face from face 5 gets kFarId; the rest get (f * 37) % 60, scattering ids 0 to 59
    // over the grid. For example, face 1 gets 37 and face 2 gets 14.
    for (uint32_t f = 0; f < source.faceCount(); ++f) source.attributes[f] = f % 17 == 5 ? kFarId : (f * 37) % 60;
    LPD3DXMESH mesh = makeMesh(source);
    auto expectEverySubset = [&](const char* stage) {
        // kFarId, 12345, which no face carries, and ids 0 to 63, of which 60 to 63 are never
        // assigned, so empty subsets are checked alongside filled ones.
        std::vector<DWORD> ids = {kFarId, 12345};
        for (DWORD id = 0; id < 64; ++id) ids.push_back(id);
        for (DWORD id : ids) {
            LPDIRECT3DINDEXBUFFER9 ib = nullptr;
            DWORD indexCount = 0;
            ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(mesh, id, D3DXMESH_IB_MANAGED, &ib, &indexCount), S_OK);
            std::vector<std::array<uint32_t, 3>> drawn;
            // An empty subset gives no index buffer, which leaves drawn empty to match an empty
            // expectation.
            if (ib) drawn = stripTriangles(readStripIndices(ib, indexCount, false).data(), indexCount);
            EXPECT_EQ(triangleSet(drawn), triangleSet(subsetTriangles(source, id))) << stage << ", attribute " << id;
            if (ib) ib->Release();
        }
    };
    expectEverySubset("as made");

    DWORD* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), S_OK);
    // Runs of 7 faces share an id cycling through 0 to 8: faces 0 to 6 get 0, and faces 63 to 69
    // get 0 again. source is updated alongside so expectations follow, and kFarId is left with no
    // faces.
    for (uint32_t f = 0; f < source.faceCount(); ++f) attributes[f] = source.attributes[f] = (f / 7) % 9;
    mesh->UnlockAttributeBuffer();
    expectEverySubset("after the attribute buffer was written");

    // The in-place sort reorders the mesh's faces while source stays as it was; the comparison
    // holds because each subset keeps the same triangles.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr), S_OK);
    expectEverySubset("after an in-place attribute sort");
    mesh->Release();
}
