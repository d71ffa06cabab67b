// Memory the layer frees in large blocks (a mesh's buffers and GL's copies of them, the working
// bytes of a mesh saved) is handed back to the system once the next frame has been shown;
// blocks freed and taken again, and small ones, stay with the heap. That the heap then gives
// the memory back is checked by process_heap_test.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "d3d9/device.h"
#include "kernel/process_heap.h"

namespace d3d9test {
namespace {

const UINT kMiB = 1u << 20;

class HeapHandBack : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        plat::kernel::settleHeap();  // nothing left over from before
    }

    IDirect3DVertexBuffer9* makeBuffer(UINT bytes) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(bytes, 0, kScreenFvf, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
        return buffer;
    }

    void drawFrom(IDirect3DVertexBuffer9* buffer) {
        device->BeginScene();
        device->SetFVF(kScreenFvf);
        device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
        device->SetStreamSource(0, nullptr, 0, 0);
        device->EndScene();
    }

    bool presentFrame() { return device->Present(nullptr, nullptr, nullptr, nullptr) == D3D_OK; }
};

TEST_F(HeapHandBack, BuffersFreedAreHandedBackAfterTheNextFrame) {
    struct Case {
        const char* name;
        std::vector<UINT> sizes;
        bool drawn;
        bool due;
    };
    // Where GL keeps a copy of a drawn buffer, the copy is freed with it.
    const bool glKeepsCopies = !static_cast<plat::d3d9::Device*>(device)->drawsBuffersInPlace();
    const Case cases[] = {
        {"two 20 MB buffers", {20 * kMiB, 20 * kMiB}, false, true},
        {"one 20 MB buffer, drawn", {20 * kMiB}, true, glKeepsCopies},
        {"one 20 MB buffer, never drawn", {20 * kMiB}, false, false},
        {"a hundred buffers of half a megabyte", std::vector<UINT>(100, kMiB / 2), true, false},
    };
    for (const Case& c : cases) {
        std::vector<IDirect3DVertexBuffer9*> buffers;
        for (UINT size : c.sizes) buffers.push_back(makeBuffer(size));
        for (IDirect3DVertexBuffer9* b : buffers)
            if (c.drawn && b) drawFrom(b);
        EXPECT_FALSE(plat::kernel::heapHandBackDue()) << c.name << ": nothing is freed yet";
        for (IDirect3DVertexBuffer9* b : buffers)
            if (b) b->Release();
        EXPECT_EQ(c.due, plat::kernel::heapHandBackDue()) << c.name;
        ASSERT_TRUE(presentFrame()) << c.name;
        EXPECT_FALSE(plat::kernel::heapHandBackDue()) << c.name << ": the frame shown settles the heap";
    }
}

TEST_F(HeapHandBack, ABufferMadeAnewForEveryFrameStaysWithTheHeap) {
    IDirect3DVertexBuffer9* copy = makeBuffer(24 * kMiB);
    for (int frame = 0; frame < 6; ++frame) {
        drawFrom(copy);
        ASSERT_TRUE(presentFrame());
        copy->Release();
        copy = makeBuffer(24 * kMiB);
        EXPECT_FALSE(plat::kernel::heapHandBackDue()) << "frame " << frame;
    }
    copy->Release();
}

TEST_F(HeapHandBack, SavingALargeMeshHandsItsWorkingBytesBack) {
    struct Case {
        const char* name;
        DWORD vertices;
        bool due;
    } cases[] = {{"700,000 vertices", 700000, true}, {"1,000 vertices", 1000, false}};
    for (const Case& c : cases) {
        ID3DXMesh* mesh = nullptr;
        ASSERT_EQ(D3DXCreateMeshFVF(1, c.vertices, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT,
                                    D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, device, &mesh),
                  D3D_OK)
            << c.name;
        plat::kernel::settleHeap();
        const std::string path = testing::TempDir() + "/saved.x";
        ASSERT_EQ(D3DXSaveMeshToXA(path.c_str(), mesh, nullptr, nullptr, nullptr, 0, D3DXF_FILEFORMAT_BINARY), S_OK)
            << c.name;
        EXPECT_EQ(c.due, plat::kernel::heapHandBackDue()) << c.name << ", the mesh still held";
        mesh->Release();
        ASSERT_TRUE(presentFrame()) << c.name;
    }
}

}  // namespace
}  // namespace d3d9test
