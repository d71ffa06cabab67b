// What the device draws, read back from the back buffer as small pixel grids.
#include "device_fixture.h"

namespace d3d9test {
namespace {

// Pixels are looked up without alpha: black, blue, red, green and white.
const std::map<uint32_t, char> kLegend = {
    {0x000000, '.'}, {0x0000FF, 'b'}, {0xFF0000, 'r'}, {0x00FF00, 'g'}, {0xFFFFFF, 'w'}};

using RenderingTest = DeviceTest;

// Two triangles covering the rectangle; pixel centres at integers, so x0 - 0.5 to
// x1 - 0.5 covers pixels x0 to x1 - 1.
std::vector<ScreenVertex> quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour) {
    // quad(4, 2, 12, 6) runs from 3.5 to 11.5 across and 1.5 to 5.5 down, covering pixels 4 to 11
    // of rows 2 to 5.
    x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
    // Both triangles wind clockwise on screen, so the default counter-clockwise culling keeps
    // them.
    return {{x0, y0, z, 1, colour, 0, 0}, {x1, y0, z, 1, colour, 1, 0}, {x0, y1, z, 1, colour, 0, 1},
            {x0, y1, z, 1, colour, 0, 1}, {x1, y0, z, 1, colour, 1, 0}, {x1, y1, z, 1, colour, 1, 1}};
}

TEST_F(RenderingTest, ClearFillsTheViewportAndOnlyTheGivenRectangles) {
    // The colour is given with alpha 0, yet the back buffer reads back with alpha 0xFF.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0), D3D_OK);
    Image cleared = backBuffer();
    EXPECT_EQ(cleared.at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(cleared.at(15, 15), 0xFF0000FFu);

    // Each rectangle excludes its right and bottom edges. {2, 1, 5, 3} clears columns 2 to 4 of
    // rows 1 and 2. {10, 12, 12, 20} clears columns 10 and 11 from row 12, clipped at the buffer's
    // last row, 15.
    D3DRECT rects[] = {{2, 1, 5, 3}, {10, 12, 12, 20}};
    ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0), D3D_OK);
    std::string expected = joinRows({
        "bbbbbbbbbbbbbbbb", "bbrrrbbbbbbbbbbb", "bbrrrbbbbbbbbbbb", "bbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb",
        "bbbbbbbbbbrrbbbb", "bbbbbbbbbbrrbbbb", "bbbbbbbbbbrrbbbb", "bbbbbbbbbbrrbbbb",
    });
    EXPECT_EQ(gridOf(backBuffer(), kLegend), expected);
}

TEST_F(RenderingTest, ClearOfTheDepthBufferNeedsOne) {
    // With no depth surface bound, only the depth clear is refused; a target clear still succeeds.
    device->SetDepthStencilSurface(nullptr);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
}

TEST_F(RenderingTest, ScreenSpaceQuadCoversExactlyItsPixels) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->SetFVF(kScreenFvf);
    // SELECTARG2 with the diffuse argument makes the output the vertex colour alone, with no
    // texture involved.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    auto vertices = quad(4, 2, 12, 6, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices.data(), sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    Image image = backBuffer();
    std::string grid = gridOf(image, kLegend);
    // Only the first seven rows are compared: the grid is a prefix match, with each row followed
    // by a newline.
    std::string expectedTop = joinRows({"................", "................", "....wwwwwwww....", "....wwwwwwww....",
                                        "....wwwwwwww....", "....wwwwwwww....", "................"});
    EXPECT_EQ(grid.substr(0, expectedTop.size()), expectedTop) << grid;
}

TEST_F(RenderingTest, DepthTestKeepsTheNearerSurface) {
    device->SetFVF(kScreenFvf);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    struct Case {
        const char* name;
        DWORD zEnable;
        DWORD zFunc;
        char overlap;  // what the overlapping pixels show
    } cases[] = {
        {"less-equal keeps the near red", D3DZB_TRUE, D3DCMP_LESSEQUAL, 'r'},
        {"greater lets the far green through", D3DZB_TRUE, D3DCMP_GREATER, 'g'},
        {"no depth test: the last one drawn", D3DZB_FALSE, D3DCMP_LESSEQUAL, 'g'},
    };
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->SetRenderState(D3DRS_ZENABLE, c.zEnable);
        device->SetRenderState(D3DRS_ZFUNC, c.zFunc);
        // Red at z 0.2 covers pixels 0 to 7 and green at z 0.6 covers 4 to 11, so they overlap on
        // 4 to 7 in both directions.
        auto nearRed = quad(0, 0, 8, 8, 0.2f, 0xFFFF0000);
        auto farGreen = quad(4, 4, 12, 12, 0.6f, 0xFF00FF00);
        device->BeginScene();
        // Red is always drawn with LESSEQUAL, so it lands on the cleared depth of 1.0 in every
        // case. Green then meets the case's compare: 0.6 is not <= 0.2, so red stays, but 0.6 >
        // 0.2 lets green through.
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, nearRed.data(), sizeof(ScreenVertex));
        device->SetRenderState(D3DRS_ZFUNC, c.zFunc);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, farGreen.data(), sizeof(ScreenVertex));
        device->EndScene();
        Image image = backBuffer();
        std::string grid = gridOf(image, kLegend);
        // Rows are 16 characters plus a newline, so row * 17 + column indexes a pixel. (6, 6) lies
        // in the overlap and (1, 1) in red alone.
        EXPECT_EQ(grid[6 * 17 + 6], c.overlap) << c.name << "\n" << grid;
        EXPECT_EQ(grid[1 * 17 + 1], 'r') << c.name;
    }
}

TEST_F(RenderingTest, CullingFollowsScreenWinding) {
    device->SetFVF(kScreenFvf);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Clockwise as seen on the screen (y grows downwards), and the same reversed.
    ScreenVertex clockwise[] = {{2, 2, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {14, 2, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                {2, 14, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    // Swapping two vertices reverses the winding while covering the same pixels.
    ScreenVertex counterClockwise[] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        const char* name;
        // A value of 0 skips the SetRenderState call, so the first case sees the device's own
        // default.
        DWORD cullMode;  // 0: the default
        bool clockwiseDrawn;
        bool counterClockwiseDrawn;
    } cases[] = {
        {"default culls counter-clockwise", 0, true, false},
        {"CULL_CCW", D3DCULL_CCW, true, false},
        {"CULL_CW", D3DCULL_CW, false, true},
        {"CULL_NONE", D3DCULL_NONE, true, true},
    };
    DWORD defaultCull = 0;
    device->GetRenderState(D3DRS_CULLMODE, &defaultCull);
    EXPECT_EQ(defaultCull, static_cast<DWORD>(D3DCULL_CCW));
    for (const Case& c : cases) {
        // Modes carry over from case to case; the default case must therefore come first.
        if (c.cullMode) device->SetRenderState(D3DRS_CULLMODE, c.cullMode);
        for (int winding = 0; winding < 2; ++winding) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            device->BeginScene();
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, winding == 0 ? clockwise : counterClockwise,
                                    sizeof(ScreenVertex));
            device->EndScene();
            // Pixel (4, 4) lies inside the triangle (2, 2), (14, 2), (2, 14), since 4 + 4 is below
            // 16.
            bool drawn = backBuffer().at(4, 4) == 0xFFFFFFFFu;
            EXPECT_EQ(drawn, winding == 0 ? c.clockwiseDrawn : c.counterClockwiseDrawn)
                << c.name << (winding == 0 ? ", clockwise" : ", counter-clockwise");
        }
    }
}

// Colours interpolated between the corners may round differently by a step.
::testing::AssertionResult sameImage(const Image& a, const Image& b) {
    // Compares pixel by pixel, using a's size, with near allowing a difference of 1. The first
    // pixel outside that is reported with its x and y.
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (!near(a.pixels[i], b.pixels[i], 1))
            return ::testing::AssertionFailure() << "pixel " << i % a.width << "," << i / a.width << ": " << std::hex
                                                 << a.pixels[i] << " against " << b.pixels[i];
    return ::testing::AssertionSuccess();
}

// One quad with a colour per corner, drawn through each primitive type.
TEST_F(RenderingTest, StripsFansAndListsOfTheSameTrianglesGiveTheSameImage) {
    device->SetFVF(kScreenFvf);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Culling is off, so no triangle is dropped for the winding in which its primitive type hands
    // it on.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const D3DCOLOR a = 0xFFFF0000, b = 0xFF00FF00, c = 0xFF0000FF, d = 0xFFFFFFFF;
    // Corners of a quad with a colour each, smoothly shaded.
    ScreenVertex p0{1.5f, 1.5f, 0.5f, 1, a, 0, 0}, p1{13.5f, 2.5f, 0.5f, 1, b, 0, 0},
        p2{2.5f, 13.5f, 0.5f, 1, c, 0, 0}, p3{12.5f, 12.5f, 0.5f, 1, d, 0, 0};

    // The strip p0 p1 p2 p3 makes the triangles p0 p1 p2 and p1 p2 p3; `list` writes them out as
    // separate triangles.
    std::vector<ScreenVertex> list = {p0, p1, p2, p2, p1, p3};
    std::vector<ScreenVertex> strip = {p0, p1, p2, p3};
    // The fan splits the quad along p0 to p3 rather than p1 to p2, so its colours interpolate
    // differently. It is compared with fanList, its own two triangles, not with the list image.
    std::vector<ScreenVertex> fan = {p0, p1, p3, p2};
    std::vector<ScreenVertex> fanList = {p0, p1, p3, p0, p3, p2};
    WORD stripIndices[] = {0, 1, 2, 3};
    // Indices into `strip`, giving the same two triangles as `list`.
    WORD listIndices[] = {0, 1, 2, 2, 1, 3};

    auto draw = [&](auto&& issue) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        issue();
        device->EndScene();
        return backBuffer();
    };
    Image listImage = draw([&] { device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list.data(), sizeof(ScreenVertex)); });
    Image stripImage =
        draw([&] { device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip.data(), sizeof(ScreenVertex)); });
    Image indexedList = draw([&] {
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, listIndices, D3DFMT_INDEX16, strip.data(),
                                       sizeof(ScreenVertex));
    });
    Image indexedStrip = draw([&] {
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, 4, 2, stripIndices, D3DFMT_INDEX16, strip.data(),
                                       sizeof(ScreenVertex));
    });
    EXPECT_TRUE(sameImage(listImage, stripImage));
    EXPECT_TRUE(sameImage(listImage, indexedList));
    EXPECT_TRUE(sameImage(listImage, indexedStrip));
    Image fanImage = draw([&] { device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan.data(), sizeof(ScreenVertex)); });
    Image fanAsList =
        draw([&] { device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, fanList.data(), sizeof(ScreenVertex)); });
    EXPECT_TRUE(sameImage(fanImage, fanAsList));
    EXPECT_NE(listImage.at(7, 7), 0xFF000000u) << "the quad was drawn";
    // (0, 15) lies outside the quad, to the left of the edge from p0 to p2, so it keeps the black
    // of the clear.
    EXPECT_EQ(listImage.at(0, 15), 0xFF000000u);
}

TEST_F(RenderingTest, VertexBufferDrawsMatchUserPointerDraws) {
    device->SetFVF(kScreenFvf);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    auto vertices = quad(3, 3, 13, 11, 0.5f, 0xFF00FF00);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices.data(), sizeof(ScreenVertex));
    device->EndScene();
    Image expected = backBuffer();

    IDirect3DVertexBuffer9* buffer = nullptr;
    // A write-only buffer in the default pool, filled through Lock like the managed ones.
    ASSERT_EQ(device->CreateVertexBuffer(UINT(vertices.size() * sizeof(ScreenVertex)), D3DUSAGE_WRITEONLY, kScreenFvf,
                                         D3DPOOL_DEFAULT, &buffer, nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    memcpy(data, vertices.data(), vertices.size() * sizeof(ScreenVertex));
    // Drawing while the buffer is still locked uses what was written.
    device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    device->EndScene();
    // The unlock comes only after the draw, so the draw above has read the buffer while it was
    // locked.
    buffer->Unlock();
    EXPECT_EQ(backBuffer().pixels, expected.pixels);

    IDirect3DIndexBuffer9* indices = nullptr;
    // 24 bytes hold six 32-bit indices, 0 to 5, drawing the same six vertices in order.
    ASSERT_EQ(device->CreateIndexBuffer(6 * 4, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
    uint32_t* index = nullptr;
    indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0);
    for (uint32_t i = 0; i < 6; ++i) index[i] = i;
    indices->Unlock();
    device->SetIndices(indices);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3D_OK);
    device->EndScene();
    EXPECT_EQ(backBuffer().pixels, expected.pixels);
    // Bindings are cleared before the Releases.
    device->SetIndices(nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    indices->Release();
    buffer->Release();
}

// A stream of stride 0 gives every vertex its first element: the colour stream holds
// red, green and blue, and the whole quad is red, drawn plain and indexed.
TEST_F(RenderingTest, StreamOfStrideZeroRepeatsItsFirstVertex) {
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
        {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    struct Position {
        float x, y, z, rhw;
    };
    std::vector<Position> positions;
    // The positions come from quad; its colour argument is unused, since colours come from the
    // second stream.
    for (const ScreenVertex& v : quad(2, 3, 10, 7, 0.5f, 0)) positions.push_back({v.x, v.y, v.z, v.rhw});
    const D3DCOLOR colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    IDirect3DVertexBuffer9* positionBuffer = nullptr;
    IDirect3DVertexBuffer9* colourBuffer = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    // FVF 0: the vertex declaration, not an FVF, describes these buffers.
    ASSERT_EQ(device->CreateVertexBuffer(UINT(positions.size() * sizeof(Position)), 0, 0, D3DPOOL_MANAGED,
                                         &positionBuffer, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(sizeof colours, 0, 0, D3DPOOL_MANAGED, &colourBuffer, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
    void* data = nullptr;
    positionBuffer->Lock(0, 0, &data, 0);
    memcpy(data, positions.data(), positions.size() * sizeof(Position));
    positionBuffer->Unlock();
    colourBuffer->Lock(0, 0, &data, 0);
    memcpy(data, colours, sizeof colours);
    colourBuffer->Unlock();
    indices->Lock(0, 0, &data, 0);
    const WORD order[] = {0, 1, 2, 3, 4, 5};
    memcpy(data, order, sizeof order);
    indices->Unlock();
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, positionBuffer, 0, sizeof(Position));
    // Stride 0 on the colour stream: every vertex reads the first colour, red.
    device->SetStreamSource(1, colourBuffer, 0, 0);
    device->SetIndices(indices);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // quad(2, 3, 10, 7) covers columns 2 to 9 of rows 3 to 6.
    const std::string expected = joinRows({"................", "................", "................",
                                           "..rrrrrrrr......", "..rrrrrrrr......", "..rrrrrrrr......",
                                           "..rrrrrrrr......", "................"});
    for (bool indexed : {false, true}) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        EXPECT_EQ(indexed ? device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2)
                          : device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2),
                  D3D_OK);
        device->EndScene();
        std::string grid = gridOf(backBuffer(), kLegend);
        EXPECT_EQ(grid.substr(0, expected.size()), expected) << (indexed ? "indexed\n" : "plain\n") << grid;
    }
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetStreamSource(1, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    indices->Release();
    colourBuffer->Release();
    positionBuffer->Release();
}

TEST_F(RenderingTest, DrawsReachingPastTheirBuffersAreRefused) {
    device->SetFVF(kScreenFvf);
    auto vertices = quad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF);
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(UINT(vertices.size() * sizeof(ScreenVertex)), 0, kScreenFvf, D3DPOOL_MANAGED,
                                         &buffer, nullptr),
              D3D_OK);
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
    WORD* index = nullptr;
    indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0);
    const WORD values[] = {0, 1, 2, 3, 4, 6};  // 6 is one past the last vertex
    memcpy(index, values, sizeof values);
    indices->Unlock();
    device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    device->SetIndices(indices);
    device->BeginScene();
    // The buffer holds six vertices, so vertices 0 to 5 fit exactly.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // Starting at vertex 1, two triangles need vertices 1 to 6, one past the end.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    // The first triangle uses indices 0, 1, 2, all within the six vertices.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 1), D3D_OK);
    // The second triangle reads the index 6, beyond the six vertices.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 3, 2), D3DERR_INVALIDCALL) << "past the indices";
    // The same out-of-range index through user pointers, with six vertices given.
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 6, 2, values, D3DFMT_INDEX16, vertices.data(),
                                             sizeof(ScreenVertex)),
              D3DERR_INVALIDCALL);
    device->EndScene();
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    buffer->Release();
    indices->Release();
}

TEST_F(RenderingTest, RenderTargetsOfTheirOwnAndStretchRect) {
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(4, 4, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr), D3D_OK);
    IDirect3DSurface9* depth = nullptr;
    // X8R8G8B8 is not a depth format, so the surface is refused; a D16 one of the same size is
    // accepted.
    EXPECT_EQ(device->CreateDepthStencilSurface(4, 4, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateDepthStencilSurface(4, 4, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr),
              D3D_OK);
    IDirect3DSurface9* backBufferSurface = nullptr;
    // GetRenderTarget adds a reference; it is given back at the end.
    device->GetRenderTarget(0, &backBufferSurface);
    ASSERT_EQ(device->SetRenderTarget(0, target), D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth), D3D_OK);
    D3DVIEWPORT9 viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 4u) << "the viewport follows the new target";
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FF0000, 1.0f, 0), D3D_OK);

    // This clear, and not the red one above, decides what StretchRect copies: black, with the top
    // row made white next.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);  // the small target, black again
    D3DRECT topRow = {0, 0, 4, 1};
    device->Clear(1, &topRow, D3DCLEAR_TARGET, 0x00FFFFFF, 1.0f, 0);
    device->SetRenderTarget(0, backBufferSurface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x000000FF, 1.0f, 0);
    // Point filtering turns each pixel of the 4x4 target into a 2x2 block. Rows 0 and 1 of columns
    // 0 to 7 come out white, rows 2 to 7 black, and the rest stays blue.
    RECT into = {0, 0, 8, 8};
    ASSERT_EQ(device->StretchRect(target, nullptr, backBufferSurface, &into, D3DTEXF_POINT), D3D_OK);
    std::string grid = gridOf(backBuffer(), kLegend);
    EXPECT_EQ(grid.substr(0, 17 * 3), joinRows({"wwwwwwwwbbbbbbbb", "wwwwwwwwbbbbbbbb", "........bbbbbbbb"})) << grid;
    // The small depth surface is unbound before it is released.
    device->SetDepthStencilSurface(nullptr);
    backBufferSurface->Release();
    depth->Release();
    target->Release();
}

TEST_F(RenderingTest, DrawingOutsideASceneIsRefused) {
    device->SetFVF(kScreenFvf);
    auto vertices = quad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices.data(), sizeof(ScreenVertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    // Scenes do not nest: a second BeginScene is refused, and the open scene still ends normally.
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

}  // namespace
}  // namespace d3d9test
