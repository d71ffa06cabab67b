// Many small lit draws, each with buffers and a world matrix of its own, the way the
// program draws a marker at every vertex: the device may gather them into fewer GL
// draws, and the picture must be exactly the one of the same draws sent one by one
// through the user-pointer path.
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "d3d9/device.h"
#include "d3d9/streaming_buffer.h"
#include "device_fixture.h"

namespace d3d9test {
namespace {

struct BoxVertex {
    float x, y, z, nx, ny, nz;
};
constexpr DWORD kBoxFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
const WORD kBoxFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};

std::vector<BoxVertex> boxVertices(float half) {
    std::vector<BoxVertex> vertices;
    for (int k = 0; k < 8; ++k) {
        float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? 1.0f : -1.0f, sz = (k & 4) ? 1.0f : -1.0f;
        vertices.push_back({sx * half, sy * half, sz * half, sx * 0.577f, sy * 0.577f, sz * 0.577f});
    }
    return vertices;
}

// A box turned a little about y and z, placed at (x, y, z).
D3DMATRIX placement(float x, float y, float z, float turn) {
    float c = std::cos(turn), s = std::sin(turn);
    return D3DMATRIX{{{c, s, 0, 0, -s * c, c * c, s, 0, s * s, -s * c, c, 0, x, y, z, 1}}};
}

D3DMATERIAL9 material(float r, float g, float b) {
    D3DMATERIAL9 m = {};
    m.Diffuse = {r, g, b, 1};
    m.Ambient = {r * 0.5f, g * 0.5f, b * 0.5f, 1};
    return m;
}

struct Box {
    D3DMATRIX world;
    D3DMATERIAL9 material;
};

class SmallDrawsTest : public DeviceTest {
protected:
    void SetUp() override {
        createDevice(48, 48);
        device->SetFVF(kBoxFvf);
        device->SetRenderState(D3DRS_AMBIENT, 0x00202020);
        D3DLIGHT9 light = {};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        light.Ambient = {0.2f, 0.2f, 0.2f, 1};
        light.Direction = {0.4f, -0.6f, 1.0f};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        D3DMATRIX view = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1}}};
        // Near plane 1, far plane 10.
        D3DMATRIX projection = {{{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 10.0f / 9, 1, 0, 0, -10.0f / 9, 0}}};
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
    }
    void TearDown() override {
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        for (IDirect3DVertexBuffer9* buffer : vertexBuffers) buffer->Release();
        for (IDirect3DIndexBuffer9* buffer : indexBuffers) buffer->Release();
        DeviceTest::TearDown();
    }

    // A vertex and an index buffer holding one box, as the program holds a marker.
    void addBuffers(float half) {
        std::vector<BoxVertex> vertices = boxVertices(half);
        addBuffers(vertices, kBoxFaces, std::size(kBoxFaces));
    }
    void addBuffers(const std::vector<BoxVertex>& vertices, const WORD* indices, size_t indexCount) {
        IDirect3DVertexBuffer9* vb = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(UINT(vertices.size() * sizeof(BoxVertex)), 0, kBoxFvf, D3DPOOL_MANAGED,
                                             &vb, nullptr),
                  D3D_OK);
        IDirect3DIndexBuffer9* ib = nullptr;
        ASSERT_EQ(device->CreateIndexBuffer(UINT(indexCount * sizeof(WORD)), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib,
                                            nullptr),
                  D3D_OK);
        vertexBuffers.push_back(vb);
        indexBuffers.push_back(ib);
        write(vb, vertices.data(), vertices.size() * sizeof(BoxVertex));
        write(ib, indices, indexCount * sizeof(WORD));
    }
    template <typename Buffer>
    static void write(Buffer* buffer, const void* bytes, size_t size) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        memcpy(data, bytes, size);
        buffer->Unlock();
    }

    // One box drawn from memory alone in a frame.
    Image frameFromMemory(const Box& box, const std::vector<BoxVertex>& vertices, const WORD* faces) {
        device->SetTransform(D3DTS_WORLD, &box.world);
        device->SetMaterial(&box.material);
        beginFrame();
        EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(vertices.size()), 12, faces, D3DFMT_INDEX16,
                                                 vertices.data(), sizeof(BoxVertex)),
                  D3D_OK);
        return endFrame();
    }

    void drawFromBuffers(const Box& box, size_t buffers) {
        device->SetTransform(D3DTS_WORLD, &box.world);
        device->SetMaterial(&box.material);
        device->SetStreamSource(0, vertexBuffers[buffers], 0, sizeof(BoxVertex));
        device->SetIndices(indexBuffers[buffers]);
        EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 12), D3D_OK);
    }

    void drawFromMemory(const Box& box, float half) {
        std::vector<BoxVertex> vertices = boxVertices(half);
        device->SetTransform(D3DTS_WORLD, &box.world);
        device->SetMaterial(&box.material);
        EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 8, 12, kBoxFaces, D3DFMT_INDEX16,
                                                 vertices.data(), sizeof(BoxVertex)),
                  D3D_OK);
    }

    void beginFrame() {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0);
        device->BeginScene();
    }
    Image endFrame() {
        device->EndScene();
        return backBuffer();
    }
    // Pixels not of the background colour: a comparison of empty pictures proves nothing.
    static size_t inkOf(const Image& image) {
        size_t ink = 0;
        for (uint32_t pixel : image.pixels) ink += (pixel & 0xFFFFFF) != 0x000040;
        return ink;
    }

    std::vector<IDirect3DVertexBuffer9*> vertexBuffers;
    std::vector<IDirect3DIndexBuffer9*> indexBuffers;
};

float halfOf(size_t i) { return 0.04f + 0.01f * float(i % 5); }

// More boxes than one gathered GL draw holds, overlapping in depth, with the
// material changing part of the way through.
std::vector<Box> crowd(int count = 300) {
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        float x = -0.9f + 1.8f * float((i * 37) % 101) / 100.0f, y = -0.9f + 1.8f * float((i * 53) % 97) / 96.0f;
        float z = float(i % 7) * 0.05f;
        boxes.push_back({placement(x, y, z, 0.1f * float(i % 9)),
                         i < count / 2 ? material(1.0f, 0.5f, 0.0f) : material(0.2f, 0.9f, 0.4f)});
    }
    return boxes;
}

TEST_F(SmallDrawsTest, DrawsFromBuffersMatchTheSameDrawsFromMemory) {
    std::vector<Box> boxes = crowd();
    beginFrame();
    for (size_t i = 0; i < boxes.size(); ++i) drawFromMemory(boxes[i], halfOf(i));
    Image expected = endFrame();

    for (size_t i = 0; i < 5; ++i) addBuffers(halfOf(i));
    beginFrame();
    for (size_t i = 0; i < boxes.size(); ++i) drawFromBuffers(boxes[i], i % 5);
    Image drawn = endFrame();
    ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
    size_t differing = 0;
    for (size_t p = 0; p < drawn.pixels.size(); ++p) differing += drawn.pixels[p] != expected.pixels[p];
    EXPECT_EQ(differing, 0u) << "pixels that differ from the draws sent one by one";
    EXPECT_GT(inkOf(expected), expected.pixels.size() / 5);
}

// Frames of thousands of draws: what the device sends for gathered draws passes
// through its buffers many times over, within a frame and from frame to frame.
TEST_F(SmallDrawsTest, FramesOfThousandsOfDrawsMatchTheSameDrawsFromMemory) {
    std::vector<Box> boxes = crowd(2500);
    beginFrame();
    for (size_t i = 0; i < boxes.size(); ++i) drawFromMemory(boxes[i], halfOf(i) * 0.5f);
    Image expected = endFrame();
    EXPECT_GT(inkOf(expected), expected.pixels.size() / 5);

    for (size_t i = 0; i < 5; ++i) addBuffers(halfOf(i) * 0.5f);
    // Each draw sends at least its vertices and indices: enough frames to go round
    // the device's streaming buffer twice.
    const size_t leastPerFrame = boxes.size() * (8 * sizeof(BoxVertex) + sizeof kBoxFaces * 2);
    const size_t ring = plat::d3d9::StreamingBuffer::kSegmentBytes * plat::d3d9::StreamingBuffer::kSegmentCount;
    const int frames = static_cast<int>(2 * ring / leastPerFrame + 1);
    for (int frame = 0; frame < frames; ++frame) {
        beginFrame();
        for (size_t i = 0; i < boxes.size(); ++i) drawFromBuffers(boxes[i], i % 5);
        EXPECT_EQ(endFrame().pixels, expected.pixels) << "frame " << frame;
    }
}

// Every change between two draws reaches only the later one: the light, the view,
// a render state, the viewport, the scissor rectangle.
TEST_F(SmallDrawsTest, ChangesBetweenDrawsApplyFromTheNextDrawOn) {
    const Box left{placement(-0.5f, 0, 0, 0.3f), material(1, 1, 1)};
    const Box right{placement(0.5f, 0, 0, 0.3f), material(1, 1, 1)};
    D3DLIGHT9 red = {};
    red.Type = D3DLIGHT_DIRECTIONAL;
    red.Diffuse = {1, 0, 0, 1};
    red.Direction = {0, 0, 1};
    D3DMATRIX nearer = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1}}};
    D3DVIEWPORT9 upperHalf = {0, 0, 48, 24, 0, 1};
    RECT leftHalf = {0, 0, 24, 48};
    struct Change {
        const char* name;
        std::function<void(IDirect3DDevice9*)> apply;
    };
    const Change changes[] = {
        {"light", [&](IDirect3DDevice9* d) { d->SetLight(0, &red); }},
        {"view", [&](IDirect3DDevice9* d) { d->SetTransform(D3DTS_VIEW, &nearer); }},
        {"render state", [&](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME); }},
        {"viewport", [&](IDirect3DDevice9* d) { d->SetViewport(&upperHalf); }},
        {"scissor", [&](IDirect3DDevice9* d) {
             d->SetScissorRect(&leftHalf);
             d->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
         }},
    };
    addBuffers(0.3f);
    IDirect3DStateBlock9* initial = nullptr;
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &initial), D3D_OK);
    for (const Change& change : changes) {
        initial->Apply();
        beginFrame();
        drawFromMemory(left, 0.3f);
        change.apply(device);
        drawFromMemory(right, 0.3f);
        Image expected = endFrame();
        EXPECT_GT(inkOf(expected), 100u) << change.name;

        initial->Apply();
        beginFrame();
        drawFromBuffers(left, 0);
        change.apply(device);
        drawFromBuffers(right, 0);
        EXPECT_EQ(endFrame().pixels, expected.pixels) << change.name;
    }
    initial->Apply();
    initial->Release();
}

// The device keeps what a draw read: rewriting the buffers afterwards, or clearing,
// changes only what comes later.
TEST_F(SmallDrawsTest, LaterWritesAndClearsDoNotReachEarlierDraws) {
    const Box box{placement(0, 0, 0, 0.3f), material(1, 1, 1)};
    addBuffers(0.3f);
    beginFrame();
    drawFromMemory(box, 0.3f);
    Image expected = endFrame();
    EXPECT_GT(inkOf(expected), 100u);

    beginFrame();
    drawFromBuffers(box, 0);
    void* data = nullptr;
    ASSERT_EQ(vertexBuffers[0]->Lock(0, 0, &data, 0), D3D_OK);
    memset(data, 0, 8 * sizeof(BoxVertex));
    vertexBuffers[0]->Unlock();
    EXPECT_EQ(endFrame().pixels, expected.pixels) << "rewritten vertices";

    beginFrame();
    drawFromBuffers(box, 0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0);
    Image cleared = endFrame();
    for (uint32_t pixel : cleared.pixels) ASSERT_EQ(pixel & 0xFFFFFF, 0x000040u) << "a draw before Clear showed";
}

// A box turned about x, then y, then z, placed at (x, y, z).
D3DMATRIX turned(float x, float y, float z, float aboutX, float aboutY, float aboutZ) {
    const float cx = std::cos(aboutX), sx = std::sin(aboutX), cy = std::cos(aboutY), sy = std::sin(aboutY);
    const float cz = std::cos(aboutZ), sz = std::sin(aboutZ);
    // Rows: the images of the x, y and z axes (row vectors, as the device multiplies).
    const float r[3][3] = {{cy * cz, cy * sz, -sy},
                           {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
                           {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}};
    return D3DMATRIX{{{r[0][0], r[0][1], r[0][2], 0, r[1][0], r[1][1], r[1][2], 0, r[2][0], r[2][1], r[2][2], 0, x, y,
                       z, 1}}};
}

// Boxes turned every way, some with faces seen exactly edge-on, some reaching past
// the view's edges, through the near plane or behind the eye, and crowds of boxes of a
// pixel or two whose sides are slivers between the pixels' centres; under each cull
// mode and fill mode, in viewports of odd and even size: what the device leaves out
// before GL is only what GL would have drawn nothing of.
TEST_F(SmallDrawsTest, BoxesLeftPartlyOutMatchTheSameDrawsFromMemory) {
    struct Sized {
        Box box;
        size_t buffer;  // of the sizes below
    };
    const float sizes[] = {0.25f, 0.03f, 0.05f, 0.08f};
    std::vector<Sized> boxes;
    for (int i = 0; i < 400; ++i) {
        float x = -1.2f + 2.4f * float((i * 37) % 101) / 100.0f, y = -1.2f + 2.4f * float((i * 53) % 97) / 96.0f;
        float z = -0.5f + float(i % 11) * 0.2f;
        boxes.push_back({{turned(x, y, z, 0.7f * float(i), 1.3f * float(i), 0.37f * float(i)),
                          i % 2 ? material(1.0f, 0.5f, 0.0f) : material(0.2f, 0.9f, 0.4f)},
                         0});
    }
    // In front of the others, few enough to leave most of each other seen.
    for (int i = 0; i < 240; ++i) {
        float x = -0.55f + 1.1f * float((i * 41) % 103) / 102.0f, y = -0.55f + 1.1f * float((i * 59) % 89) / 88.0f;
        boxes.push_back({{turned(x, y, -1.4f + float(i % 3) * 0.1f, 0.11f * float(i), 0.23f * float(i), 0.05f * float(i)),
                          material(0.3f + 0.7f * float(i % 3) / 2, 0.6f, 0.9f)},
                         1 + size_t(i % 3)});
    }
    // Faces whose planes pass through the eye, and boxes across the near plane (the
    // view puts the eye at z = -3 and the near plane at z = -2) and behind the eye.
    for (float x : {-0.25f, 0.25f}) boxes.push_back({{turned(x, 0.3f, 0, 0, 0, 0), material(1, 1, 1)}, 0});
    boxes.push_back({{turned(0.2f, -0.2f, -2.0f, 0.3f, 0.2f, 0.1f), material(1, 1, 1)}, 0});
    boxes.push_back({{turned(0.1f, 0.1f, -3.5f, 0.3f, 0.2f, 0.1f), material(1, 1, 1)}, 0});
    // Long boxes reaching from behind the eye to beyond the near plane.
    for (int i = 0; i < 6; ++i) {
        D3DMATRIX stretched =
            turned(-0.6f + 0.25f * float(i), 0.2f * float(i % 3) - 0.2f, -2.5f, 0.05f * float(i), 0.1f, 0.2f * float(i));
        for (int k = 0; k < 3; ++k) stretched.m[2][k] *= 10.0f;
        boxes.push_back({{stretched, material(0.5f, 0.5f, 1.0f)}, 0});
    }
    for (float half : sizes) addBuffers(half);
    const D3DVIEWPORT9 viewports[] = {{3, 5, 41, 37, 0, 1}, {0, 0, 48, 48, 0, 1}};
    for (const D3DVIEWPORT9& viewport : viewports)
        for (DWORD cull : {D3DCULL_CCW, D3DCULL_CW, D3DCULL_NONE})
            for (DWORD fill : {D3DFILL_SOLID, D3DFILL_WIREFRAME}) {
                const std::string label = "viewport " + std::to_string(viewport.Width) + ", cull " +
                                          std::to_string(cull) + ", fill " + std::to_string(fill);
                device->SetViewport(&viewport);
                device->SetRenderState(D3DRS_CULLMODE, cull);
                device->SetRenderState(D3DRS_FILLMODE, fill);
                beginFrame();
                for (const Sized& b : boxes) drawFromMemory(b.box, sizes[b.buffer]);
                Image expected = endFrame();
                EXPECT_GT(inkOf(expected), expected.pixels.size() / 4) << label;

                beginFrame();
                for (const Sized& b : boxes) drawFromBuffers(b.box, b.buffer);
                Image drawn = endFrame();
                size_t differing = 0;
                for (size_t p = 0; p < drawn.pixels.size(); ++p) differing += drawn.pixels[p] != expected.pixels[p];
                EXPECT_EQ(differing, 0u) << label;
            }
}

// Whole batches of draws whose every triangle faces away send nothing, and the draws
// after them are drawn as before.
TEST_F(SmallDrawsTest, DrawsLeftOutWholeLeaveTheRestAsItWas) {
    // A square facing away from the eye (its corners turn clockwise as it sees them).
    const std::vector<BoxVertex> square = {{-0.1f, -0.1f, 0, 0, 0, -1}, {0.1f, -0.1f, 0, 0, 0, -1},
                                           {-0.1f, 0.1f, 0, 0, 0, -1}, {0.1f, 0.1f, 0, 0, 0, -1}};
    const WORD away[6] = {0, 1, 2, 2, 1, 3};
    addBuffers(square, away, std::size(away));
    IDirect3DVertexBuffer9* vb = vertexBuffers[0];
    IDirect3DIndexBuffer9* ib = indexBuffers[0];
    addBuffers(0.3f);
    const Box box{placement(0, 0, 0, 0.3f), material(1, 1, 1)};

    for (bool squaresFirst : {false, true}) {
        beginFrame();
        drawFromMemory(box, 0.3f);
        Image expected = endFrame();
        EXPECT_GT(inkOf(expected), 100u);

        beginFrame();
        if (squaresFirst) {
            device->SetStreamSource(0, vb, 0, sizeof(BoxVertex));
            device->SetIndices(ib);
            for (int i = 0; i < 600; ++i) {
                D3DMATRIX at = placement(-0.8f + 0.002f * float(i), 0.5f, 0, 0);
                device->SetTransform(D3DTS_WORLD, &at);
                EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
            }
        }
        drawFromBuffers(box, 1);
        EXPECT_EQ(endFrame().pixels, expected.pixels) << (squaresFirst ? "after the squares" : "alone");
    }
}

// A box with a corner that is not a number is left to GL as it is, draw after draw.
TEST_F(SmallDrawsTest, ABoxWithACornerNotANumberIsLeftToGl) {
    std::vector<BoxVertex> broken = boxVertices(0.3f);
    broken[5].y = std::nanf("");
    addBuffers(broken, kBoxFaces, std::size(kBoxFaces));
    const Box box{placement(0, 0, 0, 0.3f), material(1, 1, 1)};
    Image expected = frameFromMemory(box, broken, kBoxFaces);
    EXPECT_GT(inkOf(expected), 100u);
    for (int frame = 0; frame < 2; ++frame) {
        beginFrame();
        drawFromBuffers(box, 0);
        EXPECT_EQ(endFrame().pixels, expected.pixels) << "frame " << frame;
    }
}

// A buffer written again is drawn as it now is: turned inside out (its winding
// reversed), the faces culled before are the ones drawn.
TEST_F(SmallDrawsTest, BuffersWrittenAgainAreCulledAsTheyNowAre) {
    const Box box{placement(0, 0, 0, 0.3f), material(1, 1, 1)};
    addBuffers(0.3f);
    Image outside = frameFromMemory(box, boxVertices(0.3f), kBoxFaces);
    beginFrame();
    drawFromBuffers(box, 0);
    EXPECT_EQ(endFrame().pixels, outside.pixels);

    // Mirrored in x: every triangle now turns the other way.
    std::vector<BoxVertex> mirrored = boxVertices(0.3f);
    for (BoxVertex& v : mirrored) v.x = -v.x, v.nx = -v.nx;
    write(vertexBuffers[0], mirrored.data(), mirrored.size() * sizeof(BoxVertex));
    Image inside = frameFromMemory(box, mirrored, kBoxFaces);
    EXPECT_NE(inside.pixels, outside.pixels);
    beginFrame();
    drawFromBuffers(box, 0);
    EXPECT_EQ(endFrame().pixels, inside.pixels) << "rewritten vertices";

    // The same with the indices written again instead: each triangle's last two swapped.
    std::vector<BoxVertex> plain = boxVertices(0.3f);
    write(vertexBuffers[0], plain.data(), plain.size() * sizeof(BoxVertex));
    beginFrame();
    drawFromBuffers(box, 0);
    EXPECT_EQ(endFrame().pixels, outside.pixels) << "vertices written back";
    WORD reversed[36];
    for (int t = 0; t < 12; ++t)
        reversed[3 * t] = kBoxFaces[3 * t], reversed[3 * t + 1] = kBoxFaces[3 * t + 2], reversed[3 * t + 2] = kBoxFaces[3 * t + 1];
    write(indexBuffers[0], reversed, sizeof reversed);
    Image reversedExpected = frameFromMemory(box, plain, reversed);
    EXPECT_NE(reversedExpected.pixels, outside.pixels);
    beginFrame();
    drawFromBuffers(box, 0);
    EXPECT_EQ(endFrame().pixels, reversedExpected.pixels) << "rewritten indices";
}

// The device looks at gathered draws only when GL rasterises as the look assumes:
// corners snapped to a 256th of a pixel or finer and one sample a pixel, at its
// centre. Otherwise the draws go to GL whole; the picture is the same either way.
TEST_F(SmallDrawsTest, DrawsAreLookedAtOnlyUnderTheRasterisationTheLookAssumes) {
    plat::d3d9::Device* layerDevice = plat::d3d9::asDevice(device);
    // GL answers at least 4 subpixel bits: the device asked.
    EXPECT_GE(layerDevice->rasterisation().subpixelBits, 4);
    struct Case {
        const char* name;
        plat::d3d9::Rasterisation rasterisation;
        bool lookedAt;
    } cases[] = {
        {"8 subpixel bits, one sample a pixel", {8, 0}, true},
        {"12 subpixel bits, a target of one sample", {12, 1}, true},
        {"4 subpixel bits", {4, 0}, false},
        {"a target of 4 samples", {8, 4}, false},
    };
    std::vector<Box> boxes = crowd();
    beginFrame();
    for (size_t i = 0; i < boxes.size(); ++i) drawFromMemory(boxes[i], halfOf(i));
    Image expected = endFrame();
    EXPECT_GT(inkOf(expected), expected.pixels.size() / 5);
    for (size_t i = 0; i < 5; ++i) addBuffers(halfOf(i));
    for (const Case& c : cases) {
        layerDevice->assumeRasterisation(c.rasterisation);
        const uint64_t leftOutBefore = layerDevice->trianglesLeftOut();
        beginFrame();
        for (size_t i = 0; i < boxes.size(); ++i) drawFromBuffers(boxes[i], i % 5);
        EXPECT_EQ(endFrame().pixels, expected.pixels) << c.name;
        EXPECT_EQ(c.lookedAt, layerDevice->trianglesLeftOut() > leftOutBefore) << c.name;
    }
}

// Boxes seen through transforms that keep them inside the view in exact arithmetic,
// while single precision overflows on the way to the screen: corners finite but near
// the float limit (clip w alone overflows, or x, y and w as well), or tiny corners
// whose view and projection together pass the limit. Such a draw is GL's to decide;
// an ordinary box is drawn before it.
TEST_F(SmallDrawsTest, DrawsThatOverflowSinglePrecisionAreDrawnAsTheSameDrawsFromMemory) {
    struct Case {
        const char* name;
        float half;                // of the box, centred on the origin
        float viewScale, distance;  // the view's scale, and the box centre's depth after it
        float spread, depthScale;   // the projection's x and y scale, and its w per unit of depth
    } cases[] = {
        {"corners near the limit, clip w overflows", 1e38f, 1, 2.5e38f, 2, 2},
        {"corners near the limit, clip x, y and w overflow", 0.5e38f, 1, 3e38f, 7, 2},
        {"tiny corners, view and projection past the limit together", 1e-20f, 1e20f, 2.5f, 2e20f, 2e20f},
    };
    const Box ordinary{placement(-0.5f, -0.5f, 0, 0.3f), material(0.2f, 0.9f, 0.4f)};
    const Box alone{placement(0, 0, 0, 0), material(1, 0.5f, 0)};
    D3DMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    addBuffers(0.3f);
    for (const Case& c : cases) addBuffers(c.half);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const float s = c.viewScale;
        const D3DMATRIX farView = {{{s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, c.distance, 1}}};
        // Clip z is half of w: every corner lies between the near and far planes.
        const D3DMATRIX wide = {
            {{c.spread, 0, 0, 0, 0, c.spread, 0, 0, 0, 0, c.depthScale / 2, c.depthScale, 0, 0, 0, 0}}};
        auto frame = [&](bool fromBuffers) {
            device->SetTransform(D3DTS_VIEW, &view);
            device->SetTransform(D3DTS_PROJECTION, &projection);
            beginFrame();
            fromBuffers ? drawFromBuffers(ordinary, 0) : drawFromMemory(ordinary, 0.3f);
            device->SetTransform(D3DTS_VIEW, &farView);
            device->SetTransform(D3DTS_PROJECTION, &wide);
            fromBuffers ? drawFromBuffers(alone, 1 + k) : drawFromMemory(alone, c.half);
            return endFrame();
        };
        Image expected = frame(false);
        EXPECT_GT(inkOf(expected), 100u) << c.name;
        EXPECT_EQ(frame(true).pixels, expected.pixels) << c.name;
    }
}

}  // namespace
}  // namespace d3d9test
