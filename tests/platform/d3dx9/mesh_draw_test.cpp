// Meshes drawn through the Direct3D 9 device: DrawSubset, and the strips of a subset drawn the
// way the program draws them, give the same pixels.
#include <gtest/gtest.h>

#include "../d3d9/device_fixture.h"
#include "d3dx9.h"

namespace {

using d3d9test::Image;

// Pretransformed vertex: x and y are pixel coordinates and rhw is 1. The member order must match
// kFvf's layout, four floats and then the colour, 20 bytes in all.
struct ScreenColourVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
const DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// The low 24 bits of these colours are the keys that grid maps to 'r' and 'g'.
const D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

// Two 4 x 4 grids of 2 x 2-pixel cells side by side on a 16 x 8 view: the left one red with
// attribute 0, the right one green with attribute 1; faces clockwise on the screen, interleaved
// so that neither subset is one run of faces.
class MeshDrawTest : public d3d9test::DeviceTest {
protected:
    void SetUp() override {
        createDevice(16, 8);
        // Taking the second argument, the diffuse colour, makes each pixel show the vertex colour
        // with no texture involved.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // Each grid has 4 x 4 cells and so 5 x 5 vertices, giving 50 vertices for the two grids.
        const UINT cells = 4, side = cells + 1;
        std::vector<ScreenColourVertex> vertices;
        // Positions are shifted by half a pixel so that edges fall between pixel centres. The left
        // grid spans -0.5 to 7.5 and covers columns 0 to 7; the right one spans 7.5 to 15.5 and
        // covers columns 8 to 15; rows likewise cover 0 to 7.
        for (UINT g = 0; g < 2; ++g)
            for (UINT y = 0; y < side; ++y)
                for (UINT x = 0; x < side; ++x)
                    vertices.push_back({8.0f * g + 2.0f * x - 0.5f, 2.0f * y - 0.5f, 0.5f, 1.0f, g ? kGreen : kRed});
        std::vector<WORD> indices;
        std::vector<DWORD> attributes;
        // g varies fastest, so each cell adds two red faces and then two green ones. The attribute
        // buffer therefore runs 0,0,1,1,0,0,... for 64 faces in all.
        for (UINT y = 0; y < cells; ++y)
            for (UINT x = 0; x < cells; ++x)
                for (UINT g = 0; g < 2; ++g) {
                    // This is the top-left vertex of cell (x, y) in grid g. For grid 1, x 2, y 1
                    // it is 25 + 5 + 2 = 32, and the bottom-left vertex one row down is 37.
                    WORD topLeft = (WORD)(g * side * side + y * side + x), bottomLeft = (WORD)(topLeft + side);
                    // Top-left, top-right, bottom-left turns clockwise on a screen whose y grows
                    // downwards, and the second triangle turns the same way.
                    indices.insert(indices.end(), {topLeft, (WORD)(topLeft + 1), bottomLeft});
                    indices.insert(indices.end(), {(WORD)(topLeft + 1), (WORD)(bottomLeft + 1), bottomLeft});
                    attributes.insert(attributes.end(), {g, g});
                }
        // Without the 32-bit flag the index buffer holds WORDs, which is what the copy below
        // writes.
        ASSERT_EQ(D3DXCreateMeshFVF((DWORD)attributes.size(), (DWORD)vertices.size(), D3DXMESH_SYSTEMMEM, kFvf, device,
                                    &mesh),
                  S_OK);
        void* data = nullptr;
        mesh->LockVertexBuffer(0, &data);
        memcpy(data, vertices.data(), vertices.size() * sizeof(vertices[0]));
        mesh->UnlockVertexBuffer();
        mesh->LockIndexBuffer(0, &data);
        memcpy(data, indices.data(), indices.size() * sizeof(WORD));
        mesh->UnlockIndexBuffer();
        DWORD* attributeData = nullptr;
        mesh->LockAttributeBuffer(0, &attributeData);
        memcpy(attributeData, attributes.data(), attributes.size() * sizeof(DWORD));
        mesh->UnlockAttributeBuffer();
    }

    void TearDown() override {
        // The strip test leaves the mesh's vertex buffer bound to stream 0. Both bindings are
        // cleared before the mesh and the device are released.
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        if (mesh) mesh->Release();
        d3d9test::DeviceTest::TearDown();
    }

    template <typename Draw>
    Image drawn(Draw draw) {
        // The clear is opaque black, which grid shows as '.', so any pixel that no triangle covers
        // stays '.'.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        return backBuffer();
    }

    std::string grid(const Image& image) { return d3d9test::gridOf(image, {{0x000000, '.'}, {0xFF0000, 'r'}, {0x00FF00, 'g'}}); }

    // This stays null if SetUp stops before the mesh is made, which is why TearDown checks it.
    LPD3DXMESH mesh = nullptr;
};

}  // namespace

TEST_F(MeshDrawTest, DrawSubsetDrawsOnlyItsAttribute) {
    std::string leftOnly = d3d9test::joinRows({"rrrrrrrr........", "rrrrrrrr........", "rrrrrrrr........",
                                               "rrrrrrrr........", "rrrrrrrr........", "rrrrrrrr........",
                                               "rrrrrrrr........", "rrrrrrrr........"});
    // The mesh has no attribute table yet and the red faces are not one run, so DrawSubset(0) must
    // pick its faces out of the attribute buffer.
    EXPECT_EQ(grid(drawn([&] { EXPECT_EQ(mesh->DrawSubset(0), S_OK); })), leftOnly);
    std::string both = d3d9test::joinRows({"rrrrrrrrgggggggg", "rrrrrrrrgggggggg", "rrrrrrrrgggggggg",
                                           "rrrrrrrrgggggggg", "rrrrrrrrgggggggg", "rrrrrrrrgggggggg",
                                           "rrrrrrrrgggggggg", "rrrrrrrrgggggggg"});
    // The second draw adds to the first with no clear in between, so the two halves together fill
    // the view.
    EXPECT_EQ(grid(drawn([&] {
                  mesh->DrawSubset(0);
                  mesh->DrawSubset(1);
              })),
              both);

    LPD3DXMESH sorted = nullptr;
    // Sorting makes a copy that has an attribute table, so the copy's DrawSubset(0) draws one face
    // range instead of scanning the attributes.
    ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_MANAGED, nullptr, nullptr, nullptr, nullptr, &sorted), S_OK);
    EXPECT_EQ(grid(drawn([&] { EXPECT_EQ(sorted->DrawSubset(0), S_OK); })), leftOnly) << "by the attribute table";
    sorted->Release();
}

TEST_F(MeshDrawTest, StripsDrawTheSamePixelsAsTheSubset) {
    Image bySubset = drawn([&] {
        mesh->DrawSubset(0);
        mesh->DrawSubset(1);
    });
    // GetVertexBuffer hands out a reference, which is released once all three pictures are drawn.
    LPDIRECT3DVERTEXBUFFER9 vertices = nullptr;
    ASSERT_EQ(mesh->GetVertexBuffer(&vertices), S_OK);
    auto useMeshVertices = [&] {
        device->SetFVF(mesh->GetFVF());
        // The stride comes from the FVF: 20 bytes for this format, matching ScreenColourVertex.
        device->SetStreamSource(0, vertices, 0, D3DXGetFVFVertexSize(mesh->GetFVF()));
    };
    Image manyStrips = drawn([&] {
        useMeshVertices();
        for (DWORD attribute = 0; attribute < 2; ++attribute) {
            LPDIRECT3DINDEXBUFFER9 strips = nullptr;
            LPD3DXBUFFER lengths = nullptr;
            DWORD count = 0;
            // This gives one index buffer per attribute holding all its strips end to end, plus a
            // buffer with one DWORD triangle count per strip.
            ASSERT_EQ(D3DXConvertMeshSubsetToStrips(mesh, attribute, D3DXMESH_IB_MANAGED, &strips, nullptr, &lengths,
                                                    &count),
                      S_OK);
            device->SetIndices(strips);
            UINT start = 0;
            for (DWORD s = 0; s < count; ++s) {
                DWORD length = static_cast<DWORD*>(lengths->GetBufferPointer())[s];
                EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, mesh->GetNumVertices(), start, length),
                          S_OK);
                // A strip of n triangles takes n + 2 indices, so strips of 3 and 5 triangles start
                // at indices 0 and 5.
                start += length + 2;
            }
            device->SetIndices(nullptr);
            strips->Release();
            lengths->Release();
        }
    });
    Image singleStrip = drawn([&] {
        useMeshVertices();
        for (DWORD attribute = 0; attribute < 2; ++attribute) {
            LPDIRECT3DINDEXBUFFER9 strip = nullptr;
            DWORD indexCount = 0;
            ASSERT_EQ(D3DXConvertMeshSubsetToSingleStrip(mesh, attribute, D3DXMESH_IB_MANAGED, &strip, &indexCount), S_OK);
            device->SetIndices(strip);
            // A single strip of k indices draws k - 2 triangles, counting the triangles that join
            // one run to the next.
            EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, mesh->GetNumVertices(), 0, indexCount - 2),
                      S_OK);
            device->SetIndices(nullptr);
            strip->Release();
        }
    });
    vertices->Release();
    // A strip flips its winding with each triangle. A strip that lost its parity would have faces
    // culled and would leave black pixels.
    EXPECT_EQ(grid(manyStrips), grid(bySubset)) << "culling keeps only clockwise triangles: the windings survived";
    EXPECT_EQ(grid(singleStrip), grid(bySubset));
}
