// Large buffers are drawn by GL from their own bytes where GL can, others through a copy GL
// keeps. Either way a draw shows what the buffer held when it was drawn: what a Lock writes
// after it reaches the next draw and leaves the earlier one alone, and a buffer released after
// it is not drawn from freed memory. A large buffer drawn in place costs no second copy of its
// bytes. d3d9_gl_thread_tests runs them again with GL's calls on a thread of their own.
#include <d3d9.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "d3d9/device.h"
#include "device_fixture.h"

namespace d3d9test {
namespace {

const D3DCOLOR kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
// The left and right halves of the 16 x 16 back buffer, each as one triangle pair's first half.
const ScreenVertex kLeft[3] = {{-1, -1, 0.5f, 1, kRed, 0, 0}, {8, -1, 0.5f, 1, kRed, 0, 0}, {-1, 40, 0.5f, 1, kRed, 0, 0}};
const ScreenVertex kRight[3] = {{8, -1, 0.5f, 1, kBlue, 0, 0}, {17, -1, 0.5f, 1, kBlue, 0, 0}, {17, 40, 0.5f, 1, kBlue, 0, 0}};

long residentKilobytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class BuffersInPlace : public DeviceTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        plat::d3d9::Device::setDrawsBuffersInPlace(GetParam());
        DeviceTest::SetUp();
    }
    void TearDown() override {
        DeviceTest::TearDown();
        plat::d3d9::Device::setDrawsBuffersInPlace(true);
    }

    bool drawsInPlace() { return static_cast<plat::d3d9::Device*>(device)->drawsBuffersInPlace(); }

    IDirect3DVertexBuffer9* makeVertices(UINT count) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(count * sizeof(ScreenVertex), 0, kScreenFvf, D3DPOOL_MANAGED, &buffer,
                                             nullptr),
                  D3D_OK);
        return buffer;
    }

    void write(IDirect3DVertexBuffer9* buffer, UINT first, const ScreenVertex (&triangle)[3], DWORD flags = 0) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(first * sizeof(ScreenVertex), sizeof triangle, &data, flags), D3D_OK);
        memcpy(data, triangle, sizeof triangle);
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
    }

    void draw(IDirect3DVertexBuffer9* buffer, UINT first) {
        device->SetFVF(kScreenFvf);
        device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, first, 1), D3D_OK);
    }

    // One frame on a cleared back buffer: what `drawing` draws.
    template <class Drawing>
    void frame(Drawing drawing) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        drawing();
        device->EndScene();
    }

    // Indices, 2 bytes each; 40,000 (80 KB) are drawn in place where GL can.
    IDirect3DIndexBuffer9* makeIndices(UINT count) {
        IDirect3DIndexBuffer9* indices = nullptr;
        EXPECT_EQ(device->CreateIndexBuffer(count * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
        return indices;
    }

    // Every index picks one of the three vertices from `first` on.
    void pick(IDirect3DIndexBuffer9* indices, WORD first) {
        D3DINDEXBUFFER_DESC desc;
        indices->GetDesc(&desc);
        WORD* data = nullptr;
        ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<void**>(&data), 0), D3D_OK);
        for (UINT i = 0; i < desc.Size / 2; ++i) data[i] = WORD(first + i % 3);
        indices->Unlock();
    }

    void drawIndexed(IDirect3DVertexBuffer9* vertices, IDirect3DIndexBuffer9* indices) {
        D3DINDEXBUFFER_DESC desc;
        indices->GetDesc(&desc);
        device->SetFVF(kScreenFvf);
        device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex));
        device->SetIndices(indices);
        EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, desc.Size / 6), D3D_OK);
    }

    // The colours at the middle of the left and of the right half.
    std::pair<uint32_t, uint32_t> halves() {
        const Image image = backBuffer();
        return {image.at(2, 8) & 0xFFFFFF, image.at(13, 8) & 0xFFFFFF};
    }
};

TEST_P(BuffersInPlace, ADrawShowsWhatTheBufferHeldWhenItWasDrawn) {
    // 3 vertices go through GL's copy; 4,096 (112 KB) are drawn in place where GL can.
    for (UINT count : {3u, 4096u}) {
        SCOPED_TRACE(testing::Message() << count << " vertices");
        IDirect3DVertexBuffer9* buffer = makeVertices(count);
        ASSERT_NE(buffer, nullptr);
        write(buffer, 0, kLeft);
        frame([&] {
            draw(buffer, 0);
            // Written between two draws of one scene: the first draw keeps the left half.
            write(buffer, 0, kRight);
            draw(buffer, 0);
        });
        EXPECT_EQ(halves(), std::make_pair(0xFF0000u, 0x0000FFu));

        // Written after the frame: the next frame shows it alone.
        write(buffer, 0, kLeft);
        frame([&] { draw(buffer, 0); });
        EXPECT_EQ(halves(), std::make_pair(0xFF0000u, 0x000000u));
        buffer->Release();
    }
}

TEST_P(BuffersInPlace, VerticesAddedWithoutOverwritingAreDrawnBesideTheOnesDrawnBefore) {
    IDirect3DVertexBuffer9* buffer = makeVertices(4096);
    ASSERT_NE(buffer, nullptr);
    write(buffer, 0, kLeft);
    frame([&] {
        draw(buffer, 0);
        write(buffer, 4000, kRight, D3DLOCK_NOOVERWRITE);
        draw(buffer, 4000);
    });
    EXPECT_EQ(halves(), std::make_pair(0xFF0000u, 0x0000FFu));
    buffer->Release();
}

TEST_P(BuffersInPlace, IndicesRewrittenAfterADrawPickOtherVertices) {
    IDirect3DVertexBuffer9* vertices = makeVertices(6);
    ASSERT_NE(vertices, nullptr);
    write(vertices, 0, kLeft);
    write(vertices, 3, kRight);
    IDirect3DIndexBuffer9* indices = makeIndices(40000);
    ASSERT_NE(indices, nullptr);
    pick(indices, 0);
    frame([&] { drawIndexed(vertices, indices); });
    EXPECT_EQ(halves(), std::make_pair(0xFF0000u, 0x000000u));
    pick(indices, 3);
    frame([&] { drawIndexed(vertices, indices); });
    EXPECT_EQ(halves(), std::make_pair(0x000000u, 0x0000FFu));
    device->SetIndices(nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    indices->Release();
    vertices->Release();
}

// A buffer released or rewritten right after a draw, in the same frame, leaves the frame as
// the draw was given it. Where GL runs the calls on a thread of its own, the draw reads the
// bytes after the call has returned, and only the wait keeps them as they were.
TEST_P(BuffersInPlace, ABufferReleasedOrRewrittenAfterADrawLeavesWhatTheDrawWasGiven) {
    const struct {
        const char* name;
        bool indexed;  // the large buffer: the indices, rewritten to pick the right half, else the vertices, released
    } cases[] = {
        {"vertices released", false},
        {"indices rewritten", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DVertexBuffer9* vertices = makeVertices(c.indexed ? 6 : 4096);
        ASSERT_NE(vertices, nullptr);
        write(vertices, 0, kLeft);
        write(vertices, 3, kRight);
        IDirect3DIndexBuffer9* indices = c.indexed ? makeIndices(40000) : nullptr;
        if (indices) pick(indices, 0);
        frame([&] {
            if (indices) drawIndexed(vertices, indices);
            else draw(vertices, 0);
            if (indices) {
                pick(indices, 3);
            } else {
                device->SetStreamSource(0, nullptr, 0, 0);
                vertices->Release();
                vertices = nullptr;
            }
        });
        EXPECT_EQ(halves(), std::make_pair(0xFF0000u, 0x000000u));
        device->SetIndices(nullptr);
        device->SetStreamSource(0, nullptr, 0, 0);
        if (indices) indices->Release();
        if (vertices) vertices->Release();
    }
}

TEST_P(BuffersInPlace, ALargeBufferDrawnInPlaceCostsNoSecondCopy) {
    const UINT count = (32u << 20) / sizeof(ScreenVertex);
    IDirect3DVertexBuffer9* buffer = makeVertices(count);
    ASSERT_NE(buffer, nullptr);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    memset(data, 0, count * sizeof(ScreenVertex));  // every page present before the count
    memcpy(data, kLeft, sizeof kLeft);
    buffer->Unlock();
    const long before = residentKilobytes();
    frame([&] { draw(buffer, 0); });
    const long grownMb = (residentKilobytes() - before) / 1024;
    EXPECT_EQ(halves().first, 0xFF0000u);
    // GL's copy of 32 MB shows; in place, at most a few megabytes of GL's own work do.
    if (drawsInPlace())
        EXPECT_LT(grownMb, 8) << "drawn in place";
    else
        EXPECT_GE(grownMb, 24) << "through GL's copy";
    device->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
}

INSTANTIATE_TEST_SUITE_P(, BuffersInPlace, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "InPlace" : "GlCopy"; });

}  // namespace
}  // namespace d3d9test
