/*
 * Checks D3DX geometry helpers on the built-in sphere and box and on meshes from makeMesh. It
 * covers bounding sphere and box over strided positions, how the shapes are built, normal
 * generation, adjacency and point representatives, mesh validation, welding, and behaviour when
 * the index buffer names vertices past the end. Most meshes are made without a device and read
 * back through meshVertices and meshIndices, which give raw vertex bytes and indices widened to 32
 * bits. Each test makes and releases its own meshes, so no state passes from one to another.
 */
#include <gtest/gtest.h>
#include <math.h>

#include <set>

#include "d3dx9/vertex_normals.h"
#include "mesh_fixture.h"

TEST(Bounds, SphereAndBoxOverAStridedArray) {
    // The stride is 32 bytes with the position first. The 9s in the first vertex's padding would
    // enter the results if the stride were not used.
    struct Vertex {
        D3DXVECTOR3 position;
        float padding[5];
    } vertices[] = {{{0, 0, 0}, {9, 9, 9, 9, 9}}, {{2, 0, 0}, {}}, {{0, 2, 0}, {}}, {{0, 0, 2}, {}}};
    D3DXVECTOR3 centre, low, high;
    float radius = 0;
    ASSERT_EQ(D3DXComputeBoundingSphere(&vertices[0].position, 4, sizeof(Vertex), &centre, &radius), S_OK);
    // The centre is the mean of the four positions: (0+2+0+0)/4 = 0.5 on each axis.
    EXPECT_EQ(centre, D3DXVECTOR3(0.5f, 0.5f, 0.5f));
    // The radius reaches the farthest point. (2,0,0) lies at (1.5,-0.5,-0.5) from the centre, a
    // squared distance of 2.25 + 0.25 + 0.25 = 2.75, more than the origin's 0.75.
    EXPECT_FLOAT_EQ(radius, sqrtf(2.75f));
    ASSERT_EQ(D3DXComputeBoundingBox(&vertices[0].position, 4, sizeof(Vertex), &low, &high), S_OK);
    EXPECT_EQ(low, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(high, D3DXVECTOR3(2, 2, 2));
    // A single point gives that point as the centre and a zero radius.
    ASSERT_EQ(D3DXComputeBoundingSphere(&vertices[1].position, 1, sizeof(Vertex), &centre, &radius), S_OK);
    EXPECT_EQ(centre, D3DXVECTOR3(2, 0, 0));
    EXPECT_EQ(radius, 0.0f);
    // No points at all still succeeds, with radius 0.
    EXPECT_EQ(D3DXComputeBoundingSphere(&vertices[0].position, 0, sizeof(Vertex), &centre, &radius), S_OK);
    EXPECT_EQ(radius, 0.0f);
    // A null position array or a null output pointer is rejected with D3DERR_INVALIDCALL.
    EXPECT_EQ(D3DXComputeBoundingSphere(nullptr, 4, 12, &centre, &radius), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXComputeBoundingBox(&vertices[0].position, 4, sizeof(Vertex), nullptr, &high), D3DERR_INVALIDCALL);
}

TEST(Shapes, SphereAndBoxAreClosedAndFaceOutwards) {
    struct Case {
        const char* name;
        LPD3DXMESH mesh;
        LPD3DXBUFFER adjacency;
        DWORD vertices, faces;
    } cases[2] = {};
    cases[0].name = "sphere";
    ASSERT_EQ(D3DXCreateSphere(nullptr, 2.0f, 8, 5, &cases[0].mesh, &cases[0].adjacency), S_OK);
    // Eight slices and five stacks give two poles plus four rings of eight, 34 vertices. Faces are
    // 2 x 8 triangles at the caps plus 8 x 3 x 2 between rings, 64 in all.
    cases[0].vertices = 2 + 8 * 4;
    cases[0].faces = 2 * 8 * 4;
    cases[1].name = "box";
    ASSERT_EQ(D3DXCreateBox(nullptr, 2.0f, 4.0f, 6.0f, &cases[1].mesh, &cases[1].adjacency), S_OK);
    // Each side has its own normal and so its own four vertices: 6 x 4 = 24.
    cases[1].vertices = 24;
    cases[1].faces = 12;
    for (Case& c : cases) {
        ID3DXMesh* mesh = c.mesh;
        EXPECT_EQ(mesh->GetNumVertices(), c.vertices) << c.name;
        EXPECT_EQ(mesh->GetNumFaces(), c.faces) << c.name;
        EXPECT_EQ(mesh->GetFVF(), (DWORD)(D3DFVF_XYZ | D3DFVF_NORMAL)) << c.name;
        const DWORD* adjacency = static_cast<const DWORD*>(c.adjacency->GetBufferPointer());
        // 0xFFFFFFFF marks an edge with no neighbour. Finding none means every edge is shared and
        // the surface is closed.
        for (DWORD i = 0; i < c.faces * 3; ++i) EXPECT_NE(adjacency[i], 0xFFFFFFFFu) << c.name << ": closed";
        EXPECT_EQ(D3DXValidMesh(mesh, adjacency, nullptr), S_OK) << c.name;
        std::vector<BYTE> bytes = meshVertices(mesh);
        // Each vertex is a position then a normal, 24 bytes, so v[2i] is vertex i's position and
        // v[2i+1] its normal.
        const D3DXVECTOR3* v = reinterpret_cast<const D3DXVECTOR3*>(bytes.data());
        for (DWORD i = 0; i < c.vertices; ++i) EXPECT_NEAR(D3DXVec3Length(&v[2 * i + 1]), 1.0f, 1e-5f) << c.name;
        std::vector<uint32_t> indices = meshIndices(mesh);
        for (DWORD f = 0; f < c.faces; ++f) {
            // Both shapes are centred on the origin, so the centroid points outwards. A positive
            // dot product with the edge cross product therefore shows the face's winding.
            D3DXVECTOR3 a = v[2 * indices[3 * f]], b = v[2 * indices[3 * f + 1]], d = v[2 * indices[3 * f + 2]];
            D3DXVECTOR3 e1 = b - a, e2 = d - a, n, centroid = (a + b + d) / 3.0f;
            D3DXVec3Cross(&n, &e1, &e2);
            EXPECT_GT(D3DXVec3Dot(&n, &centroid), 0.0f) << c.name << " face " << f << " is clockwise from outside";
        }
        D3DXVECTOR3 low, high;
        // 24 is the vertex stride. A 2 x 4 x 6 box centred on the origin reaches half of each size
        // either way.
        D3DXComputeBoundingBox(v, c.vertices, 24, &low, &high);
        if (c.mesh == cases[1].mesh) {
            EXPECT_EQ(low, D3DXVECTOR3(-1, -2, -3));
            EXPECT_EQ(high, D3DXVECTOR3(1, 2, 3));
        }
        c.adjacency->Release();
        mesh->Release();
    }
}

TEST(Normals, AngleWeightedAndSmoothedAcrossAdjacency) {
    LPD3DXMESH box = nullptr;
    LPD3DXBUFFER adjacency = nullptr;
    ASSERT_EQ(D3DXCreateBox(nullptr, 2, 2, 2, &box, &adjacency), S_OK);
    // The box has side 2, with corners at plus or minus 1 on each axis.
    std::vector<BYTE> flat = meshVertices(box);
    // without adjacency each side's own vertices keep the side's normal
    ASSERT_EQ(D3DXComputeNormals(box, nullptr), S_OK);
    std::vector<BYTE> recomputed = meshVertices(box);
    // The comparison goes one float at a time over every vertex, positions and normals alike.
    for (size_t i = 0; i < flat.size(); i += 4)
        EXPECT_EQ(*reinterpret_cast<const float*>(&recomputed[i]), *reinterpret_cast<const float*>(&flat[i])) << i / 4;
    // with adjacency the copies at a corner share the corner's diagonal
    ASSERT_EQ(D3DXComputeNormals(box, static_cast<DWORD*>(adjacency->GetBufferPointer())), S_OK);
    // Corners are at (±1,±1,±1), length √3, so the shared normal is the position divided by √3:
    // (0.577, 0.577, 0.577) at (1,1,1).
    std::vector<BYTE> smooth = meshVertices(box);
    const D3DXVECTOR3* v = reinterpret_cast<const D3DXVECTOR3*>(smooth.data());
    for (DWORD i = 0; i < 24; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[2 * i + 1][c], v[2 * i][c] / sqrtf(3.0f), 1e-5f) << "vertex " << i;

    LPD3DXMESH noNormals = nullptr;
    // A clone with positions only has no normal to write, and ComputeNormals refuses it.
    ASSERT_EQ(box->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, nullptr, &noNormals), S_OK);
    EXPECT_EQ(D3DXComputeNormals(noNormals, nullptr), D3DERR_INVALIDCALL);
    noNormals->Release();
    adjacency->Release();
    box->Release();
}

// The normals are gathered in the mesh's own normal components: every index width, with and
// without adjacency, gives bit for bit the normals of the positions alone, and the other
// components keep their values.
TEST(Normals, WrittenInPlaceAsComputedFromThePositions) {
    TestMesh box = boxMesh(3);
    // Stretching y makes the corner angles of the faces unequal, so the angle weights are not all
    // alike.
    for (size_t i = 0; i < box.positions.size(); i += 3) box.positions[i + 1] *= 2.5f;  // uneven angles
    TestMesh stray = box;
    // The extra face's third index lies past the last vertex. An attribute goes with it so that
    // there is still one attribute per face.
    stray.indices.insert(stray.indices.end(), {0, 1, stray.vertexCount() + 4});  // left out
    stray.attributes.push_back(0);
    const struct {
        const char* name;
        // This is a reference to box or stray, both of which outlive the loop.
        const TestMesh& mesh;
        DWORD options;
        bool adjacency;
    } cases[] = {
        {"16-bit", box, D3DXMESH_SYSTEMMEM, false},
        {"32-bit", box, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, false},
        {"16-bit with adjacency", box, D3DXMESH_SYSTEMMEM, true},
        {"32-bit with adjacency", box, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, true},
        {"a face past the vertices", stray, D3DXMESH_SYSTEMMEM, false},
    };
    for (const auto& c : cases) {
        LPD3DXMESH mesh = makeMesh(c.mesh, c.options);
        ASSERT_NE(mesh, nullptr) << c.name;
        const DWORD n = mesh->GetNumVertices();
        std::vector<DWORD> adjacency(3 * mesh->GetNumFaces());
        std::vector<uint32_t> reps;
        if (c.adjacency) {
            // Epsilon 0 joins faces only where positions match exactly. The point representatives
            // made from this adjacency are what angleWeightedNormals uses to share normals.
            ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), S_OK) << c.name;
            reps.resize(n);
            ASSERT_EQ(mesh->ConvertAdjacencyToPointReps(adjacency.data(), reps.data()), S_OK) << c.name;
        }
        const std::vector<BYTE> before = meshVertices(mesh);
        ASSERT_EQ(D3DXComputeNormals(mesh, c.adjacency ? adjacency.data() : nullptr), S_OK) << c.name;
        const std::vector<BYTE> after = meshVertices(mesh);
        // The expected normals come from the source positions alone, 12 bytes apart, with reps
        // null when no adjacency is used.
        const std::vector<D3DXVECTOR3> want =
            d3dx::angleWeightedNormals(reinterpret_cast<const unsigned char*>(c.mesh.positions.data()), 12, n,
                                       c.mesh.indices.data(), c.mesh.faceCount(), reps.empty() ? nullptr : reps.data());
        const size_t stride = mesh->GetNumBytesPerVertex();
        for (DWORD v = 0; v < n; ++v) {
            // Bytes 0 to 11 are the position and 12 to 23 the normal. The rest, 8 bytes at
            // makeMesh's 32-byte stride, is the texture coordinate.
            const BYTE* vertex = &after[v * stride];
            EXPECT_EQ(memcmp(vertex + 12, &want[v], 12), 0) << c.name << " normal of vertex " << v;
            EXPECT_EQ(memcmp(vertex, &before[v * stride], 12), 0) << c.name << " position of vertex " << v;
            EXPECT_EQ(memcmp(vertex + 24, &before[v * stride + 24], stride - 24), 0) << c.name << " vertex " << v;
        }
        mesh->Release();
    }
}

TEST(Adjacency, PointRepsAndAdjacencyOfTheBoxCorners) {
    LPD3DXMESH box = nullptr;
    ASSERT_EQ(D3DXCreateBox(nullptr, 1, 1, 1, &box, nullptr), S_OK);
    std::vector<DWORD> byPosition(36), byIndex(36), reps(24);
    // Epsilon 0 matches edges by position, so faces on different sides meet along the box's edges.
    ASSERT_EQ(box->GenerateAdjacency(0.0f, byPosition.data()), S_OK);
    // With no point reps each vertex stands for itself, so faces meet only where they share vertex
    // numbers.
    ASSERT_EQ(box->ConvertPointRepsToAdjacency(nullptr, byIndex.data()), S_OK);
    int borders = 0;
    // Each side's two triangles share only their diagonal, which leaves two open edges per face:
    // 12 x 2 = 24.
    for (DWORD a : byIndex) borders += a == 0xFFFFFFFFu;
    EXPECT_EQ(borders, 24) << "by vertex number each side is a lone quad";
    ASSERT_EQ(box->ConvertAdjacencyToPointReps(byPosition.data(), reps.data()), S_OK);
    std::set<DWORD> distinct(reps.begin(), reps.end());
    EXPECT_EQ(distinct.size(), 8u) << "one representative per corner";
    // A vertex's representative never comes after the vertex itself.
    for (DWORD v = 0; v < 24; ++v) EXPECT_LE(reps[v], v);
    std::vector<DWORD> again(36);
    ASSERT_EQ(box->ConvertPointRepsToAdjacency(reps.data(), again.data()), S_OK);
    // Converting the reps back gives the position-based adjacency again.
    EXPECT_EQ(again, byPosition);
    box->Release();
}

TEST(ValidMesh, ReportsIndicesOutOfRangeAndOneSidedAdjacency) {
    LPD3DXMESH mesh = makeMesh(gridMesh(2, 1));
    std::vector<DWORD> adjacency(12);
    mesh->GenerateAdjacency(0.0f, adjacency.data());
    EXPECT_EQ(D3DXValidMesh(mesh, adjacency.data(), nullptr), S_OK);
    adjacency[0] = 3;  // face 3 does not name face 0
    LPD3DXBUFFER text = nullptr;
    // When a text buffer is asked for, the reasons come back as a string naming the faces
    // involved.
    EXPECT_EQ(D3DXValidMesh(mesh, adjacency.data(), &text), D3DXERR_INVALIDMESH);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(strstr(static_cast<const char*>(text->GetBufferPointer()), "face 0 names face 3"), nullptr);
    text->Release();
    WORD* indices = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    // Index 5 is face 1's third corner, set out of range. The mesh is rejected even when no
    // adjacency is given.
    indices[5] = 40;
    mesh->UnlockIndexBuffer();
    EXPECT_EQ(D3DXValidMesh(mesh, nullptr, nullptr), D3DXERR_INVALIDMESH);
    mesh->Release();
}

TEST(Weld, CornersMergeByPositionOnlyWhenAskedTo) {
    LPD3DXMESH box = nullptr;
    ASSERT_EQ(D3DXCreateBox(nullptr, 1, 1, 1, &box, nullptr), S_OK);
    // Flags 0 merge only vertices that are equal in every component, and here there are none.
    ASSERT_EQ(D3DXWeldVertices(box, 0, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(box->GetNumVertices(), 24u) << "the normals differ";
    std::vector<BYTE> before = meshVertices(box);
    std::vector<uint32_t> indicesBefore = meshIndices(box);
    LPD3DXBUFFER remap = nullptr;
    std::vector<DWORD> faceRemap(12), adjacency(36);
    // WELDALL merges by position alone, which leaves one vertex per corner.
    ASSERT_EQ(D3DXWeldVertices(box, D3DXWELDEPSILONS_WELDALL, nullptr, nullptr, adjacency.data(), faceRemap.data(), &remap),
              S_OK);
    EXPECT_EQ(box->GetNumVertices(), 8u);
    // The remap holds one DWORD per remaining vertex, naming the old vertex it was kept from.
    ASSERT_EQ(remap->GetBufferSize(), 8u * 4);
    const DWORD* r = static_cast<const DWORD*>(remap->GetBufferPointer());
    std::vector<BYTE> after = meshVertices(box);
    std::vector<uint32_t> indicesAfter = meshIndices(box);
    // Each kept vertex is a whole 24-byte copy of the old vertex its remap entry names.
    for (DWORD n = 0; n < 8; ++n) EXPECT_EQ(memcmp(&after[n * 24], &before[r[n] * 24], 24), 0);
    // Each corner of each face now points at a vertex with the same position as before.
    for (size_t i = 0; i < indicesAfter.size(); ++i)
        EXPECT_EQ(memcmp(&after[indicesAfter[i] * 24], &before[indicesBefore[i] * 24], 12), 0) << "same position";
    // Welding leaves the faces in their original order.
    for (DWORD f = 0; f < 12; ++f) EXPECT_EQ(faceRemap[f], f);
    // After the weld every edge of the closed box is shared.
    for (DWORD a : adjacency) EXPECT_NE(a, 0xFFFFFFFFu);
    remap->Release();
    box->Release();
}

// A mesh whose index buffer names vertices it does not have (as a damaged file can give):
// every operation answers without reading or writing outside its buffers.
TEST(CorruptIndices, EveryOperationStaysInsideItsBuffers) {
    // The table below gives this mesh 12 faces over 12 vertices, split into two attributes.
    LPD3DXMESH mesh = makeMesh(gridMesh(3, 2, 2));
    WORD* indices = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    // Indices 1 and 7 lie in faces 0 and 2, so two faces name vertices that do not exist.
    indices[1] = 0xFFFF;
    indices[7] = 60000;
    mesh->UnlockIndexBuffer();
    // The fields are attribute, first face, face count, first vertex and vertex count. Each half
    // of the faces is listed over all 12 vertices.
    D3DXATTRIBUTERANGE table[] = {{0, 0, 6, 0, 12}, {1, 6, 6, 0, 12}};
    ASSERT_EQ(mesh->SetAttributeTable(table, 2), S_OK);

    std::vector<DWORD> adjacency(36), reps(12);
    EXPECT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), S_OK);
    EXPECT_EQ(mesh->ConvertAdjacencyToPointReps(adjacency.data(), reps.data()), S_OK);
    EXPECT_EQ(D3DXComputeNormals(mesh, adjacency.data()), S_OK);
    // Only validation and a plain vertex-cache sort report the bad indices; the calls before them
    // succeed.
    EXPECT_EQ(D3DXValidMesh(mesh, adjacency.data(), nullptr), D3DXERR_INVALIDMESH);
    LPD3DXMESH out = nullptr;
    EXPECT_EQ(mesh->Optimize(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr, nullptr, &out), D3DXERR_INVALIDMESH);
    // COMPACT drops the two faces with bad indices, leaving 12 - 2 = 10, and what remains
    // validates.
    ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_COMPACT, nullptr, nullptr, nullptr, nullptr, &out), S_OK);
    EXPECT_EQ(out->GetNumFaces(), 10u);
    EXPECT_EQ(D3DXValidMesh(out, nullptr, nullptr), S_OK);
    out->Release();
    ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, nullptr, &out), S_OK);
    out->Release();
    for (DWORD attribute = 0; attribute < 2; ++attribute) {
        LPDIRECT3DINDEXBUFFER9 ib = nullptr;
        DWORD count = 0;
        // Both subsets still convert to strips, though attribute 0 holds the two damaged faces.
        EXPECT_EQ(D3DXConvertMeshSubsetToSingleStrip(mesh, attribute, 0, &ib, &count), S_OK);
        if (ib) ib->Release();
    }
    EXPECT_EQ(D3DXWeldVertices(mesh, D3DXWELDEPSILONS_WELDALL, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    mesh->Release();
}
