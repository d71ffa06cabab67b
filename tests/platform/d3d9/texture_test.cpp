// Texture formats, locking and addressing, seen through what a draw samples.
#include "device_fixture.h"

namespace d3d9test {
namespace {

class TextureTest : public DeviceTest {
protected:
    // Each draw shows the texture alone. Lighting is off, and stage 0 passes its first argument,
    // which by default is the texture, for both colour and alpha.
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetFVF(kScreenFvf);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }

    // A screen quad over pixels (x0, y0) to (x1 - 1, y1 - 1) with the given texture coordinates.
    void drawQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // Each edge moves back half a pixel so that, under Direct3D 9 pixel-centre rules, texel
        // centres land on pixel centres. A 4-pixel quad with u from 0 to 1 then samples each of
        // the four texels once.
        x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
        ScreenVertex vertices[] = {{x0, y0, 0.5f, 1, 0xFFFFFFFF, u0, v0}, {x1, y0, 0.5f, 1, 0xFFFFFFFF, u1, v0},
                                   {x0, y1, 0.5f, 1, 0xFFFFFFFF, u0, v1}, {x1, y1, 0.5f, 1, 0xFFFFFFFF, u1, v1}};
        // The clear sets colour to 0 and depth to 1 before every draw, so pixels the quad misses
        // read 0 and nothing from an earlier draw remains.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex)), D3D_OK);
        device->EndScene();
    }
};

struct FormatCase {
    const char* name;
    D3DFORMAT format;
    std::vector<uint8_t> texel;  // one texel, repeated over a 4 x 4 texture
    uint32_t expected;           // what the draw shows (the target keeps no alpha)
};

TEST_F(TextureTest, EachFormatSamplesItsDocumentedColour) {
    // With no exclusion in the format table, a case row is only the bytes that fill the texture
    // and the RGB the back buffer should show.
    std::vector<uint8_t> dxt1 = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};  // colour 0 red, every index 0
    // In this DXT5 block the alpha endpoints are 0xFF and 0 with every alpha index 0. The colour
    // endpoints are 0 and 0x07E0, little-endian, and index bytes of 0x55 give every pixel index 1,
    // colour 1.
    std::vector<uint8_t> dxt5 = {0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xE0, 0x07, 0x55, 0x55, 0x55, 0x55};
    // Expected values follow each format's bytes in memory, low byte first. A8R8G8B8 bytes 0x30,
    // 0x20, 0x10 are blue, green and red, giving 0x102030. A4R4G4B4 bytes 0x48, 0xF2 read as
    // 0xF248, and its nibbles 2, 4, 8 widen by 17 to 0x22, 0x44, 0x88.
    const FormatCase cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x30, 0x20, 0x10, 0x80}, 0x102030},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0x102030},
        {"R5G6B5 pure green", D3DFMT_R5G6B5, {0xE0, 0x07}, 0x00FF00},
        {"X1R5G5B5 pure blue", D3DFMT_X1R5G5B5, {0x1F, 0x00}, 0x0000FF},
        {"A1R5G5B5 pure red", D3DFMT_A1R5G5B5, {0x00, 0xFC}, 0xFF0000},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, {0x48, 0xF2}, 0x224488},
        {"L8", D3DFMT_L8, {0x7F}, 0x7F7F7F},
        {"A8 shows black", D3DFMT_A8, {0xFF}, 0x000000},
        {"DXT1 block of colour 0", D3DFMT_DXT1, dxt1, 0xFF0000},
        {"DXT5 block of colour 1", D3DFMT_DXT5, dxt5, 0x00FF00},
    };
    for (const FormatCase& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK) << c.name;
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK) << c.name;
        // A 4 x 4 DXT texture is exactly one block, so compressed formats write it once at pBits.
        // Other formats write all 16 texels, stepping each row by Pitch, which may exceed four
        // texels.
        bool compressed = c.format == D3DFMT_DXT1 || c.format == D3DFMT_DXT5;
        UINT rows = compressed ? 1 : 4, perRow = compressed ? 1 : 4;
        for (UINT y = 0; y < rows; ++y)
            for (UINT x = 0; x < perRow; ++x)
                memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + x * c.texel.size(), c.texel.data(),
                       c.texel.size());
        texture->UnlockRect(0);
        device->SetTexture(0, texture);
        drawQuad(0, 0, 4, 4, 0, 0, 1, 1);
        // Pixel (1, 1) lies inside the quad, away from its edges. Only the low 24 bits are
        // compared, within 1, to allow for rounding when 4- and 5-bit channels widen to 8.
        EXPECT_PRED3(near, backBuffer().at(1, 1) & 0xFFFFFF, c.expected, 1)
            << c.name << std::hex << " got " << backBuffer().at(1, 1);
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

// The 4 x 4 texture drawn over 8 x 8 pixels shows each texel row as two pixel rows. The v ranges
// 0..1, 1..2 and -2..-1 (the last with u -3..-2) each cover the texture once, so under wrap all
// three draws must match.
TEST_F(TextureTest, WrapAddressingRepeatsSoVAndVPlusOneSampleTheSameTexel) {
    // Four rows of different colours.
    IDirect3DTexture9* texture = makeTexture(
        4, 4, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00,
               0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    device->SetTexture(0, texture);
    DWORD address = 0;
    device->GetSamplerState(0, D3DSAMP_ADDRESSV, &address);
    EXPECT_EQ(address, static_cast<DWORD>(D3DTADDRESS_WRAP)) << "wrap is the default";
    drawQuad(0, 0, 8, 8, 0, 0, 1, 1);
    Image first = backBuffer();
    drawQuad(0, 0, 8, 8, 0, 1, 1, 2);
    Image shifted = backBuffer();
    drawQuad(0, 0, 8, 8, -3, -2, -2, -1);
    Image negative = backBuffer();
    EXPECT_EQ(first.pixels, shifted.pixels);
    EXPECT_EQ(first.pixels, negative.pixels);
    const std::map<uint32_t, char> legend = {{0, '.'}, {0xFF0000, 'r'}, {0x00FF00, 'g'}, {0x0000FF, 'b'}, {0xFFFFFF, 'w'}};
    std::string grid = gridOf(first, legend);
    // Only the first eight grid rows, the quad's height, are checked. Each holds eight texel
    // pixels, then the cleared background.
    EXPECT_EQ(grid.substr(0, 17 * 8), joinRows({"rrrrrrrr........", "rrrrrrrr........", "gggggggg........",
                                                "gggggggg........", "bbbbbbbb........", "bbbbbbbb........",
                                                "wwwwwwww........", "wwwwwwww........"}));

    // Under clamp, v from 1 to 2 stays at the edge, so every quad row takes the texture's last
    // row, white.
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    drawQuad(0, 0, 8, 8, 0, 1, 1, 2);
    EXPECT_EQ(backBuffer().at(0, 0), 0xFFFFFFFFu) << "clamped beyond 1: the last row";
    device->SetTexture(0, nullptr);
    texture->Release();
}

// With 0 levels requested, a 16 x 4 texture gets the full chain, each side halving until it
// reaches 1: 16x4, 8x2, 4x1, 2x1, 1x1.
TEST_F(TextureTest, LevelsHaveHalvingSizesAndLockIndependently) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 4, 0, 0, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 5u);
    const UINT widths[] = {16, 8, 4, 2, 1}, heights[] = {4, 2, 1, 1, 1};
    for (UINT level = 0; level < 5; ++level) {
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, widths[level]) << "level " << level;
        EXPECT_EQ(desc.Height, heights[level]) << "level " << level;
        EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
        EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
    }
    D3DSURFACE_DESC desc;
    EXPECT_EQ(texture->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3D_OK);
    // Level 1 is 8 texels of 2 bytes, so a row needs at least 16 bytes. The pitch may be larger.
    EXPECT_GE(locked.Pitch, 16);
    // Locking a level that is already locked fails, and so does unlocking one that is not locked.
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "a level locks once";
    EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(1), D3DERR_INVALIDCALL);

    // A surface of a level counts its references on the texture.
    IDirect3DSurface9* surface = nullptr;
    // GetSurfaceLevel takes a reference on the texture, moving its count from 1 to 2. AddRef
    // therefore returns 3, and the Release brings it back to 2.
    ASSERT_EQ(texture->GetSurfaceLevel(2, &surface), D3D_OK);
    EXPECT_EQ(texture->AddRef(), 3u);
    texture->Release();
    IDirect3DTexture9* container = nullptr;
    // GetContainer returns the owning texture with its own reference. Once that and the surface
    // are released, the test's reference is the last, so Release returns 0.
    ASSERT_EQ(surface->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(&container)), D3D_OK);
    EXPECT_EQ(container, texture);
    container->Release();
    surface->Release();
    EXPECT_EQ(texture->Release(), 0u);
}

// Each request breaks a different rule: zero width, a depth-stencil format as a texture, and
// dynamic usage in the managed pool. Each is refused, and the out pointer stays null throughout.
TEST_F(TextureTest, UnsupportedRequestsAreRefused) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_D24S8, D3DPOOL_MANAGED, &texture, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

}  // namespace
}  // namespace d3d9test
