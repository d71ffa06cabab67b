/*
 * Checks mesh creation, FVF and declaration conversion, cloning, attribute tables, COM reference
 * counting and semantic renaming, all on meshes that have no device. Tests create meshes with
 * D3DXCreateMeshFVF or makeMesh and read their buffers back through meshVertices, meshIndices and
 * meshAttributes. Meshes are held in ReleaseOnExit so that a failed ASSERT, which returns from the
 * test early, still releases them. Several checks round-trip data, such as FVF to declaration and
 * back, or clone to clone and back, to show that no bits or settings are lost.
 */
#include <gtest/gtest.h>

#include "mesh_fixture.h"

namespace {

// Position, normal and one two-float texture coordinate: 12 + 12 + 8 = 32 bytes per vertex.
const DWORD kStandardFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Releases object when the scope ends, including when an ASSERT leaves the test early; a null
// object is skipped, so a failed create needs no special handling.
struct ReleaseOnExit {
    IUnknown* object;
    ~ReleaseOnExit() {
        if (object) object->Release();
    }
};

}  // namespace

TEST(Mesh, CreateGivesZeroFilledBuffersOfTheNamedLayout) {
    for (DWORD options : {(DWORD)D3DXMESH_SYSTEMMEM, (DWORD)(D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT), (DWORD)D3DXMESH_MANAGED}) {
        LPD3DXMESH mesh = nullptr;
        ASSERT_EQ(D3DXCreateMeshFVF(3, 5, options, kStandardFvf, nullptr, &mesh), S_OK);
        ReleaseOnExit guard{mesh};
        EXPECT_EQ(mesh->GetNumFaces(), 3u);
        EXPECT_EQ(mesh->GetNumVertices(), 5u);
        EXPECT_EQ(mesh->GetFVF(), kStandardFvf);
        EXPECT_EQ(mesh->GetOptions(), options);
        EXPECT_EQ(mesh->GetNumBytesPerVertex(), 32u);
        // Every byte of the vertex, index and attribute buffers starts at zero.
        for (BYTE b : meshVertices(mesh)) ASSERT_EQ(b, 0);
        for (uint32_t i : meshIndices(mesh)) ASSERT_EQ(i, 0u);
        for (DWORD a : meshAttributes(mesh)) ASSERT_EQ(a, 0u);

        LPDIRECT3DINDEXBUFFER9 ib = nullptr;
        ASSERT_EQ(mesh->GetIndexBuffer(&ib), S_OK);
        D3DINDEXBUFFER_DESC desc;
        ib->GetDesc(&desc);
        EXPECT_EQ(desc.Format, (options & D3DXMESH_32BIT) ? D3DFMT_INDEX32 : D3DFMT_INDEX16);
        // 3 faces need 9 indices: 18 bytes at 16 bits or 36 bytes at 32 bits.
        EXPECT_EQ(desc.Size, 9u * ((options & D3DXMESH_32BIT) ? 4 : 2));
        // GetIndexBuffer added one reference, and this Release gives it back.
        EXPECT_EQ(ib->Release(), 1u) << "the mesh keeps its own reference";
        LPDIRECT3DVERTEXBUFFER9 vb = nullptr;
        ASSERT_EQ(mesh->GetVertexBuffer(&vb), S_OK);
        EXPECT_EQ(vb->Release(), 1u);
    }
    LPD3DXMESH mesh = nullptr;
    // A mesh with zero faces is refused.
    EXPECT_EQ(D3DXCreateMeshFVF(0, 5, 0, kStandardFvf, nullptr, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateMeshFVF(1, 70000, D3DXMESH_SYSTEMMEM, kStandardFvf, nullptr, &mesh), D3DERR_INVALIDCALL)
        << "16-bit indices cannot reach the vertices";
    // Neither failed call writes a mesh into the output pointer.
    EXPECT_EQ(mesh, nullptr);
}

TEST(Mesh, DeclarationListsTheFvfComponentsWithPackedOffsets) {
    LPD3DXMESH mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_SYSTEMMEM, kStandardFvf, nullptr, &mesh), S_OK);
    ReleaseOnExit guard{mesh};
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(mesh->GetDeclaration(decl), S_OK);
    // Each float3 takes 12 bytes, so the normal starts at 12 and the texture coordinate at 24,
    // with no padding.
    const D3DVERTEXELEMENT9 want[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                      {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                      D3DDECL_END()};
    // The memcmp covers the D3DDECL_END terminator too.
    EXPECT_EQ(memcmp(decl, want, sizeof(want)), 0);
}

TEST(VertexFormat, FvfSizesAndDeclarationsBothWays) {
    // Sizes are packed component sums. For example, D3DFVF_XYZB3 | D3DFVF_NORMAL is 12 position +
    // 12 for three weights + 12 normal = 36 bytes in 3 elements. The ubyte4 case is 12 + 12 for
    // three weights + 4 for the packed indices = 28.
    struct Case {
        const char* name;
        DWORD fvf;
        UINT size;
        UINT elements;
    } cases[] = {
        {"position normal tex1", kStandardFvf, 32, 3},
        {"position diffuse", D3DFVF_XYZ | D3DFVF_DIFFUSE, 16, 2},
        {"transformed diffuse tex1", D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28, 3},
        {"three blend weights and normal", D3DFVF_XYZB3 | D3DFVF_NORMAL, 36, 3},
        {"three weights and ubyte4 indices", D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4, 28, 3},
        {"texcoord sizes 3 and 1", D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEXCOORDSIZE1(1), 28, 3},
        {"psize specular", D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_SPECULAR, 20, 3},
        {"xyzw", D3DFVF_XYZW | D3DFVF_NORMAL, 28, 2},
    };
    // The size is checked both from the FVF and from the generated declaration, and the
    // declaration must convert back to the same FVF.
    for (const Case& c : cases) {
        EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.size) << c.name;
        D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
        ASSERT_EQ(D3DXDeclaratorFromFVF(c.fvf, decl), S_OK) << c.name;
        EXPECT_EQ(D3DXGetDeclLength(decl), c.elements) << c.name;
        EXPECT_EQ(D3DXGetDeclVertexSize(decl, 0), c.size) << c.name;
        DWORD back = 0;
        ASSERT_EQ(D3DXFVFFromDeclarator(decl, &back), S_OK) << c.name;
        EXPECT_EQ(back, c.fvf) << c.name;
    }
    // Normal before position, and a second texture set without the first, have no FVF form, so
    // both declarations must fail to convert.
    D3DVERTEXELEMENT9 swapped[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                   {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    D3DVERTEXELEMENT9 secondSetOnly[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                         {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}, D3DDECL_END()};
    DWORD fvf = 0;
    EXPECT_EQ(D3DXFVFFromDeclarator(swapped, &fvf), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXFVFFromDeclarator(secondSetOnly, &fvf), D3DERR_INVALIDCALL);
    // The vertex size can still be computed without an FVF: 12 + 8 = 20 bytes.
    EXPECT_EQ(D3DXGetDeclVertexSize(secondSetOnly, 0), 20u);
}

TEST(MeshClone, CommonComponentsKeepEveryBit) {
    TestMesh source = gridMesh(3, 2, 2);
    LPD3DXMESH mesh = makeMesh(source);
    ASSERT_NE(mesh, nullptr);
    ReleaseOnExit guard{mesh};
    {
        // bit patterns a float conversion would not keep: a NaN payload and a negative zero
        DWORD* v = nullptr;
        mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
        // With 8 DWORDs per vertex, v[3] is byte 12 of vertex 0, the normal's x. v[8 + 6] is byte
        // 24 of vertex 1, its first texture coordinate.
        v[3] = 0x7FC12345u;
        v[8 + 6] = 0x80000000u;
        mesh->UnlockVertexBuffer();
    }
    // The snapshot is taken after the edits, so every comparison includes the special bit
    // patterns.
    std::vector<BYTE> original = meshVertices(mesh);

    struct Case {
        const char* name;
        DWORD fvf;
        DWORD options;
    } cases[] = {
        {"adds diffuse and a second set", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, D3DXMESH_SYSTEMMEM},
        {"drops the normal", D3DFVF_XYZ | D3DFVF_TEX1, D3DXMESH_MANAGED},
        {"same layout, 32-bit indices", kStandardFvf, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT},
        {"three-float texture coordinate", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 0},
    };
    // Each clone is compared component by component: components in both layouts must keep the
    // source bytes exactly, and added ones must be zero.
    for (const Case& c : cases) {
        LPD3DXMESH clone = nullptr;
        ASSERT_EQ(mesh->CloneMeshFVF(c.options, c.fvf, nullptr, &clone), S_OK) << c.name;
        ReleaseOnExit cloneGuard{clone};
        EXPECT_EQ(clone->GetFVF(), c.fvf) << c.name;
        EXPECT_EQ(clone->GetOptions(), c.options) << c.name;
        EXPECT_EQ(meshIndices(clone), source.indices) << c.name;
        EXPECT_EQ(meshAttributes(clone), std::vector<DWORD>(source.attributes.begin(), source.attributes.end())) << c.name;
        std::vector<BYTE> cloned = meshVertices(clone);
        UINT size = clone->GetNumBytesPerVertex();
        D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
        clone->GetDeclaration(decl);
        for (uint32_t v = 0; v < source.vertexCount(); ++v) {
            // The source has the 32-byte position-normal-tex1 layout, so its components sit at
            // offsets 0, 12 and 24.
            const BYTE* from = &original[v * 32];
            const BYTE* to = &cloned[v * size];
            for (UINT e = 0; e < D3DXGetDeclLength(decl); ++e) {
                UINT offset = decl[e].Offset;
                if (decl[e].Usage == D3DDECLUSAGE_POSITION) {
                    EXPECT_EQ(memcmp(to + offset, from, 12), 0) << c.name << " vertex " << v;
                } else if (decl[e].Usage == D3DDECLUSAGE_NORMAL) {
                    EXPECT_EQ(memcmp(to + offset, from + 12, 12), 0) << c.name << " vertex " << v;
                } else if (decl[e].Usage == D3DDECLUSAGE_TEXCOORD && decl[e].UsageIndex == 0) {
                    // Only the first 8 bytes come from the source's two-float coordinate; a third
                    // float added by D3DFVF_TEXCOORDSIZE3 must read 0.
                    EXPECT_EQ(memcmp(to + offset, from + 24, 8), 0) << c.name << " vertex " << v;
                    if (decl[e].Type == D3DDECLTYPE_FLOAT3) {
                        float third;
                        memcpy(&third, to + offset + 8, 4);
                        EXPECT_EQ(third, 0.0f) << c.name;
                    }
                } else {
                    // In these cases the remaining components are a 4-byte D3DCOLOR diffuse or an
                    // 8-byte second texture set.
                    for (UINT b = 0; b < (decl[e].Type == D3DDECLTYPE_D3DCOLOR ? 4u : 8u); ++b)
                        EXPECT_EQ(to[offset + b], 0) << c.name << ": added components are zero";
                }
            }
        }
        // and back again
        LPD3DXMESH back = nullptr;
        // Cloning back to the source layout shows whether the clone lost anything.
        ASSERT_EQ(clone->CloneMeshFVF(D3DXMESH_SYSTEMMEM, kStandardFvf, nullptr, &back), S_OK);
        ReleaseOnExit backGuard{back};
        // The clone that dropped its normal cannot restore it, so only clones that kept the normal
        // must match the original bytes.
        if (c.fvf & D3DFVF_NORMAL) {
            EXPECT_EQ(meshVertices(back), original) << c.name << ": round trip";
        }
    }
}

TEST(MeshClone, AttributeTableAndDeclarationCloneTravel) {
    LPD3DXMESH mesh = makeMesh(gridMesh(4, 2, 2));
    ReleaseOnExit guard{mesh};
    // Fields are attribute id, face start, face count, vertex start and vertex count: faces 0 to 5
    // and 6 to 15, each over vertices 0 to 14.
    D3DXATTRIBUTERANGE table[] = {{0, 0, 6, 0, 15}, {1, 6, 10, 0, 15}};
    ASSERT_EQ(mesh->SetAttributeTable(table, 2), S_OK);
    // Texture coordinate at 12, then normal at 20: 12 + 8 + 12 = 32 bytes, the same total as
    // kStandardFvf in a different order.
    D3DVERTEXELEMENT9 decl[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}, D3DDECL_END()};
    LPD3DXMESH clone = nullptr;
    ASSERT_EQ(mesh->CloneMesh(D3DXMESH_SYSTEMMEM, decl, nullptr, &clone), S_OK);
    ReleaseOnExit cloneGuard{clone};
    EXPECT_EQ(clone->GetFVF(), 0u) << "texture coordinate before normal has no FVF";
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 32u);
    auto copied = attributeTable(clone);
    ASSERT_EQ(copied.size(), 2u);
    // The table arrives in the clone byte for byte.
    EXPECT_EQ(memcmp(copied.data(), table, sizeof(table)), 0);
    EXPECT_EQ(clone->DrawSubset(0), D3DERR_INVALIDCALL) << "a mesh without a device cannot draw";

    // a writable lock of the attributes drops the table
    DWORD* attributes = nullptr;
    clone->LockAttributeBuffer(0, &attributes);
    attributes[0] = 1;
    clone->UnlockAttributeBuffer();
    EXPECT_TRUE(attributeTable(clone).empty());
    // A face count of 99 runs past the mesh's faces, so the table is refused.
    D3DXATTRIBUTERANGE outside = {0, 0, 99, 0, 1};
    EXPECT_EQ(clone->SetAttributeTable(&outside, 1), D3DERR_INVALIDCALL);
}

TEST(ComObjects, BufferAndMeshCountReferencesAndAnswerTheirInterfaces) {
    LPD3DXBUFFER buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(16, &buffer), S_OK);
    EXPECT_EQ(buffer->GetBufferSize(), 16u);
    // A new buffer is zero-filled.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<BYTE*>(buffer->GetBufferPointer())[i], 0);
    void* same = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IUnknown, &same), S_OK);
    // QueryInterface for IUnknown returns the same pointer and adds a reference, so the first
    // Release returns 1.
    EXPECT_EQ(same, static_cast<void*>(buffer));
    EXPECT_EQ(buffer->QueryInterface(IID_ID3DXMesh, &same), E_NOINTERFACE);
    // A failed QueryInterface clears its output.
    EXPECT_EQ(same, nullptr);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 0u);
    // A null output pointer is refused.
    EXPECT_EQ(D3DXCreateBuffer(4, nullptr), D3DERR_INVALIDCALL);

    LPD3DXMESH mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_SYSTEMMEM, kStandardFvf, nullptr, &mesh), S_OK);
    ID3DXBaseMesh* base = nullptr;
    ASSERT_EQ(mesh->QueryInterface(IID_ID3DXBaseMesh, reinterpret_cast<void**>(&base)), S_OK);
    // The base interface added one reference, so releasing it leaves only the creator's reference.
    EXPECT_EQ(base->Release(), 1u);
    // Preset to a non-null value so the test shows that GetDevice clears it when there is no
    // device.
    LPDIRECT3DDEVICE9 device = reinterpret_cast<LPDIRECT3DDEVICE9>(1);
    EXPECT_EQ(mesh->GetDevice(&device), D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(mesh->Release(), 0u);
}

TEST(Mesh, UpdateSemanticsRenamesComponentsOfTheSameSize) {
    LPD3DXMESH mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_SYSTEMMEM, kStandardFvf, nullptr, &mesh), S_OK);
    ReleaseOnExit guard{mesh};
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    mesh->GetDeclaration(decl);
    // decl[2] is the texture coordinate; moving it to set 1 keeps the size but leaves no FVF.
    decl[2].UsageIndex = 1;
    ASSERT_EQ(mesh->UpdateSemantics(decl), S_OK);
    EXPECT_EQ(mesh->GetFVF(), 0u) << "a second set alone has no FVF";
    D3DVERTEXELEMENT9 back[MAX_FVF_DECL_SIZE];
    mesh->GetDeclaration(back);
    EXPECT_EQ(back[2].UsageIndex, 1);
    // FLOAT3 would add 4 bytes, making 36 instead of 32.
    decl[2].Type = D3DDECLTYPE_FLOAT3;
    EXPECT_EQ(mesh->UpdateSemantics(decl), D3DERR_INVALIDCALL) << "the vertex would grow";
    // Two float4 texture sets total 32 bytes, the same size, so the declaration is accepted even
    // without a position.
    D3DVERTEXELEMENT9 noPosition[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                      {0, 16, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 1}, D3DDECL_END()};
    ASSERT_EQ(mesh->UpdateSemantics(noPosition), S_OK);
    DWORD adjacency[3];
    // Adjacency needs positions, so the call fails here; the three-entry buffer fits the mesh's
    // one face.
    EXPECT_EQ(mesh->GenerateAdjacency(0.0f, adjacency), D3DERR_INVALIDCALL);
}

// Copies and sorted copies start in their source's layout; renaming a component of one of them
// renames it there alone.
TEST(Mesh, UpdateSemanticsOnACopyLeavesItsSourceAlone) {
    LPD3DXMESH source = makeMesh(gridMesh(3, 2));
    ReleaseOnExit guard{source};
    D3DVERTEXELEMENT9 original[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(source->GetDeclaration(original), S_OK);
    LPD3DXMESH copy = nullptr, sorted = nullptr;
    ASSERT_EQ(source->CloneMesh(D3DXMESH_SYSTEMMEM, original, nullptr, &copy), S_OK);
    ReleaseOnExit copyGuard{copy};
    ASSERT_EQ(source->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr, &sorted),
              S_OK);
    ReleaseOnExit sortedGuard{sorted};
    // The count excludes the terminator, so comparisons span length + 1 entries to include
    // D3DDECL_END.
    const UINT length = D3DXGetDeclLength(original);
    for (LPD3DXMESH changed : {copy, sorted}) {
        D3DVERTEXELEMENT9 renamed[MAX_FVF_DECL_SIZE];
        ASSERT_EQ(changed->GetDeclaration(renamed), S_OK);
        EXPECT_EQ(memcmp(renamed, original, (length + 1) * sizeof(D3DVERTEXELEMENT9)), 0);
        // Renames the last real element, the texture coordinate, to usage index 3; the size does
        // not change, so the rename is accepted.
        renamed[length - 1].UsageIndex = 3;
        ASSERT_EQ(changed->UpdateSemantics(renamed), S_OK);
        D3DVERTEXELEMENT9 after[MAX_FVF_DECL_SIZE];
        ASSERT_EQ(changed->GetDeclaration(after), S_OK);
        EXPECT_EQ(after[length - 1].UsageIndex, 3);
        // after is reused to read the source's declaration.
        ASSERT_EQ(source->GetDeclaration(after), S_OK);
        EXPECT_EQ(memcmp(after, original, (length + 1) * sizeof(D3DVERTEXELEMENT9)), 0) << "the source is unchanged";
        EXPECT_EQ(source->GetFVF(), kStandardFvf);
    }
}
