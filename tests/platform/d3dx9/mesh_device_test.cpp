/*
 * Runs meshes against RecordingDevice, which keeps a reference count, a list of created buffers
 * and each device call as a string. The tests check which pool, usage and format the mesh options
 * map to. They check which draw calls DrawSubset issues with and without an attribute table, and
 * that subsets follow attributes and tables changed after a draw. They also check how a mesh
 * without an FVF sets its declaration, and that strip index buffers come from the mesh's device.
 * Meshes built by makeMesh are cloned onto the device before drawing.
 */
#include <gtest/gtest.h>

#include "mesh_fixture.h"
#include "recording_device.h"

namespace {

// Position, normal and one 2D texture coordinate make 12 + 12 + 8 = 32 bytes per vertex, the
// stride in the stream calls, shown as 0x112 in SetFVF.
const DWORD kStandardFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

}  // namespace

TEST(MeshOnDevice, BuffersTakeThePoolAndUsageTheOptionsName) {
    struct Case {
        const char* name;
        DWORD options;
        D3DPOOL vertexPool, indexPool;
        DWORD vertexUsage, indexUsage;
        DWORD indexFormat;
    } cases[] = {
        {"managed", D3DXMESH_MANAGED, D3DPOOL_MANAGED, D3DPOOL_MANAGED, 0, 0, D3DFMT_INDEX16},
        {"system memory, 32-bit", D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, D3DPOOL_SYSTEMMEM, D3DPOOL_SYSTEMMEM, 0, 0,
         D3DFMT_INDEX32},
        {"default pool, write-only vertices, dynamic indices", D3DXMESH_VB_WRITEONLY | D3DXMESH_IB_DYNAMIC,
         D3DPOOL_DEFAULT, D3DPOOL_DEFAULT, D3DUSAGE_WRITEONLY, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16},
        {"vertices in system memory, indices managed", D3DXMESH_VB_SYSTEMMEM | D3DXMESH_IB_MANAGED, D3DPOOL_SYSTEMMEM,
         D3DPOOL_MANAGED, 0, 0, D3DFMT_INDEX16},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        LPD3DXMESH mesh = nullptr;
        ASSERT_EQ(D3DXCreateMeshFVF(2, 4, c.options, kStandardFvf, &device, &mesh), S_OK) << c.name;
        // The count is two: the one the device starts with and the one the mesh takes, which
        // Release gives back below.
        EXPECT_EQ(device.references, 2u) << c.name << ": the mesh holds the device";
        ASSERT_EQ(device.created.size(), 2u) << c.name;
        const RecordingDevice::Created &vb = device.created[0], &ib = device.created[1];
        EXPECT_EQ(vb.kind, "vertex buffer");
        EXPECT_EQ(vb.length, 4u * 32);
        EXPECT_EQ(vb.pool, c.vertexPool) << c.name;
        EXPECT_EQ(vb.usage, c.vertexUsage) << c.name;
        EXPECT_EQ(vb.format, kStandardFvf) << c.name;
        EXPECT_EQ(ib.kind, "index buffer");
        // Six indices for two faces, at 2 bytes each, or 4 bytes each with 32-bit indices.
        EXPECT_EQ(ib.length, 6u * (c.indexFormat == D3DFMT_INDEX32 ? 4 : 2)) << c.name;
        EXPECT_EQ(ib.pool, c.indexPool) << c.name;
        EXPECT_EQ(ib.usage, c.indexUsage) << c.name;
        EXPECT_EQ(ib.format, c.indexFormat) << c.name;
        LPDIRECT3DDEVICE9 got = nullptr;
        ASSERT_EQ(mesh->GetDevice(&got), S_OK);
        EXPECT_EQ(got, &device);
        // GetDevice adds a reference, so it is released before the count is checked.
        got->Release();
        mesh->Release();
        EXPECT_EQ(device.references, 1u) << c.name;
    }
}

TEST(MeshOnDevice, DrawSubsetScansAttributesOrFollowsTheTable) {
    RecordingDevice device;
    TestMesh grid = gridMesh(3, 1);  // six faces, eight vertices
    grid.attributes = {0, 0, 1, 1, 0, 0};
    LPD3DXMESH system = makeMesh(grid), mesh = nullptr;
    ASSERT_EQ(system->CloneMeshFVF(D3DXMESH_MANAGED, kStandardFvf, &device, &mesh), S_OK);
    // With no attribute table the attribute buffer is scanned: faces 0-1 and 4-5 carry attribute
    // 0, giving two draws that start at indices 0 and 4 * 3 = 12 over the whole vertex range.
    ASSERT_EQ(mesh->DrawSubset(0), S_OK);
    std::vector<std::string> scanned = {
        "SetFVF 0x112",
        "SetStreamSource 0 buffer 0 32",
        "SetIndices buffer",
        "DrawIndexedPrimitive 4 base 0 vertices 0+8 indices from 0, 2 triangles",
        "DrawIndexedPrimitive 4 base 0 vertices 0+8 indices from 12, 2 triangles",
    };
    EXPECT_EQ(device.calls, scanned);

    device.calls.clear();
    LPD3DXMESH sorted = nullptr;
    // Sorting by attribute builds a table, so later draws read their face and vertex ranges from
    // it.
    ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &sorted), S_OK);
    ASSERT_EQ(sorted->DrawSubset(1), S_OK);
    // Attribute 7 has no entry, so the setup calls still go out but nothing is drawn.
    ASSERT_EQ(sorted->DrawSubset(7), S_OK);
    std::vector<std::string> byTable = {
        "SetFVF 0x112",
        "SetStreamSource 0 buffer 0 32",
        "SetIndices buffer",
        // faces 2 and 3 of the grid, now after the four faces of attribute 0, use vertices 1, 2, 5, 6
        "DrawIndexedPrimitive 4 base 0 vertices 1+6 indices from 12, 2 triangles",
        "SetFVF 0x112",
        "SetStreamSource 0 buffer 0 32",
        "SetIndices buffer",
    };
    EXPECT_EQ(device.calls, byTable);
    sorted->Release();
    mesh->Release();
    system->Release();
    EXPECT_EQ(device.references, 1u);
}

// DrawSubset finds a subset's faces or table entries through an index kept between draws: the
// index must follow attributes and tables set after a first draw.
TEST(MeshOnDevice, DrawSubsetFollowsAttributesAndTablesSetAfterADraw) {
    RecordingDevice device;
    TestMesh grid = gridMesh(3, 1);  // six faces, eight vertices
    grid.attributes = {0, 0, 1, 1, 0, 0};
    LPD3DXMESH system = makeMesh(grid), mesh = nullptr;
    ASSERT_EQ(system->CloneMeshFVF(D3DXMESH_MANAGED, kStandardFvf, &device, &mesh), S_OK);
    auto drawsOf = [&](DWORD attribute) {
        device.calls.clear();
        EXPECT_EQ(mesh->DrawSubset(attribute), S_OK);
        std::vector<std::string> draws;
        for (const std::string& call : device.calls)
            if (call.rfind("DrawIndexedPrimitive", 0) == 0) draws.push_back(call.substr(21));
        return draws;
    };
    using Draws = std::vector<std::string>;
    EXPECT_EQ(drawsOf(1), (Draws{"4 base 0 vertices 0+8 indices from 6, 2 triangles"}));

    DWORD* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), S_OK);
    const DWORD rewritten[6] = {1, 0, 0, 1, 1, 9};
    memcpy(attributes, rewritten, sizeof(rewritten));
    mesh->UnlockAttributeBuffer();
    // Consecutive faces with the same attribute merge into one draw: face 0 alone from index 0,
    // then faces 3 and 4 from index 9.
    EXPECT_EQ(drawsOf(1), (Draws{"4 base 0 vertices 0+8 indices from 0, 1 triangles",
                                 "4 base 0 vertices 0+8 indices from 9, 2 triangles"}));
    EXPECT_EQ(drawsOf(9), (Draws{"4 base 0 vertices 0+8 indices from 15, 1 triangles"}));
    EXPECT_EQ(drawsOf(0), (Draws{"4 base 0 vertices 0+8 indices from 3, 2 triangles"}));

    // a table in no order, one attribute in two entries: drawn in the table's order
    const D3DXATTRIBUTERANGE table[3] = {{4, 4, 2, 2, 4}, {2, 0, 1, 0, 3}, {4, 1, 1, 1, 3}};
    // The entries are attribute, face start, face count, vertex start and vertex count; attribute
    // 4 has two entries, faces 4-5 and face 1.
    ASSERT_EQ(mesh->SetAttributeTable(table, 3), S_OK);
    EXPECT_EQ(drawsOf(4), (Draws{"4 base 0 vertices 2+4 indices from 12, 2 triangles",
                                 "4 base 0 vertices 1+3 indices from 3, 1 triangles"}));
    EXPECT_EQ(drawsOf(2), (Draws{"4 base 0 vertices 0+3 indices from 0, 1 triangles"}));
    EXPECT_EQ(drawsOf(1), Draws{}) << "the table, not the attributes, names the subsets";
    mesh->Release();
    system->Release();
}

TEST(MeshOnDevice, MeshWithoutFvfDrawsThroughOneDeclaration) {
    RecordingDevice device;
    // Position at offset 0 and a two-float texture coordinate at offset 12 make a 20-byte stride.
    D3DVERTEXELEMENT9 decl[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}, D3DDECL_END()};
    LPD3DXMESH mesh = nullptr;
    ASSERT_EQ(D3DXCreateMesh(1, 3, D3DXMESH_MANAGED, decl, &device, &mesh), S_OK);
    mesh->DrawSubset(0);
    mesh->DrawSubset(0);
    // The declaration is created once, on the first draw, and set again on every draw.
    std::vector<std::string> want = {
        "CreateVertexDeclaration", "SetVertexDeclaration", "SetStreamSource 0 buffer 0 20", "SetIndices buffer",
        "DrawIndexedPrimitive 4 base 0 vertices 0+3 indices from 0, 1 triangles",
        "SetVertexDeclaration", "SetStreamSource 0 buffer 0 20", "SetIndices buffer",
        "DrawIndexedPrimitive 4 base 0 vertices 0+3 indices from 0, 1 triangles",
    };
    EXPECT_EQ(device.calls, want);
    mesh->Release();
}

TEST(MeshOnDevice, StripIndexBuffersAreMadeOnTheMeshDevice) {
    RecordingDevice device;
    LPD3DXMESH system = makeMesh(gridMesh(4, 2)), mesh = nullptr;
    ASSERT_EQ(system->CloneMeshFVF(D3DXMESH_SYSTEMMEM, kStandardFvf, &device, &mesh), S_OK);
    // Clears the clone's buffers so only the strip's index buffer is counted.
    device.created.clear();
    LPDIRECT3DINDEXBUFFER9 ib = nullptr;
    DWORD count = 0;
    ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(mesh, 0, D3DXMESH_IB_MANAGED, &ib, &count), S_OK);
    ASSERT_EQ(device.created.size(), 1u);
    EXPECT_EQ(device.created[0].pool, D3DPOOL_MANAGED);
    EXPECT_EQ(device.created[0].format, (DWORD)D3DFMT_INDEX16);
    // The length is count * 2 bytes, so count is the number of 16-bit indices in the strip.
    EXPECT_EQ(device.created[0].length, count * 2);
    ib->Release();
    mesh->Release();
    system->Release();
}
