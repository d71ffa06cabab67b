// Textures and surfaces from image files through a real device: sizes, levels,
// formats, colour keys, file information and failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "d3dx9.h"
#include "image_test_files.h"

namespace {

using namespace imagetest;

HWND anyWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7F000001)); }

// Fixture giving each test a fresh IDirect3D9 and a 16 x 16 windowed HAL device. A test puts its
// texture in the texture member so that TearDown releases it.
class TextureFromFile : public testing::Test {
protected:
    // ASSERT inside SetUp ends the test before its body runs. The members may then still be null,
    // which is why TearDown checks each one.
    void SetUp() override {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(nullptr, d3d);
        D3DPRESENT_PARAMETERS p = {};
        p.BackBufferWidth = p.BackBufferHeight = 16;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = anyWindow();
        p.Windowed = TRUE;
        // The same window handle serves as both focus window and device window. Device creation
        // with hardware vertex processing must succeed, or no test in the fixture runs.
        ASSERT_EQ(D3D_OK, d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, anyWindow(),
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device));
    }
    // Release order matters here. The texture goes first, so the device's own Release can reach
    // zero. Any surface or texture a test forgets to release leaves the count above zero and fails
    // the expectation.
    void TearDown() override {
        // Whatever pointer is stored here is released. Tests that plant a placeholder value
        // therefore rely on the failing load writing nullptr back.
        if (texture) texture->Release();
        if (device) {
            EXPECT_EQ(0u, device->Release()) << "references left on the device";
        }
        if (d3d) d3d->Release();
    }

    // Level l of the texture as 0xAARRGGBB values, rows top first.
    std::vector<std::string> levelGrid(UINT level) {
        // Width, height and format come from the level itself, so the same helper reads level 0 (4
        // x 4) as well as smaller mip levels such as 2 x 2 or 1 x 1.
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT lr{};
        // LockRect is checked with EXPECT, not ASSERT, so a failed lock still records a failure
        // and the test goes on.
        EXPECT_EQ(D3D_OK, texture->LockRect(level, &lr, nullptr, D3DLOCK_READONLY));
        image::Image img;
        image::allocate(img, desc.Width, desc.Height);
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x) {
                // Rows are stepped by Pitch rather than Width * 4, because a locked row may be
                // padded. Each pixel is read as one 32-bit value, which fits the four-byte formats
                // these tests create.
                uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(lr.pBits) + y * lr.Pitch)[x];
                // In X8R8G8B8 the top byte carries no alpha. It is forced to opaque so that 24-bit
                // sources compare equal to opaque letters.
                if (desc.Format == D3DFMT_X8R8G8B8) v |= 0xFF000000u;
                uint8_t* p = img.pixel(x, y);
                // The 0xAARRGGBB value is unpacked into the image's byte order R, G, B, A. For
                // example, 0xFFFF0000 becomes 255, 0, 0, 255.
                p[0] = uint8_t(v >> 16), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v), p[3] = uint8_t(v >> 24);
            }
        // The level is unlocked before conversion, so no lock is still held when an expectation
        // later fails.
        texture->UnlockRect(level);
        // The pixels are turned into the Grid form that the tests compare against.
        return gridOf(img, 2);
    }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* texture = nullptr;
};

TEST_F(TextureFromFile, DefaultsGiveAPowerOfTwoTextureWithAFullMipChain) {
    Bytes bmp = makeBmp({"rrgg", "rrgg", "bbww", "bbww"}, BmpLayout{});
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemory(device, bmp.data(), UINT(bmp.size()), &texture));
    // With the default arguments the chain runs down to 1 x 1. From 4 x 4 that gives 4 x 4, 2 x 2
    // and 1 x 1, which is three levels.
    EXPECT_EQ(3u, texture->GetLevelCount());
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(D3DFMT_X8R8G8B8, desc.Format) << "24-bit files become X8R8G8B8";
    EXPECT_EQ(D3DPOOL_MANAGED, desc.Pool);
    EXPECT_EQ((Grid{"rrgg", "rrgg", "bbww", "bbww"}), levelGrid(0));
    // Each 2 x 2 block of level 0 is a single colour, so any averaging filter keeps that colour.
    // Level 1 is therefore one letter per block.
    EXPECT_EQ((Grid{"rg", "bw"}), levelGrid(1));
    texture->GetLevelDesc(2, &desc);
    EXPECT_EQ(1u, desc.Width);
}

TEST_F(TextureFromFile, SizeIsRoundedUpToPowersOfTwo) {
    Bytes bmp = makeBmp({"rgb", "rgb"}, BmpLayout{});
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemory(device, bmp.data(), UINT(bmp.size()), &texture));
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // Width 3 rounds up to 4. Height 2 is already a power of two and stays 2.
    EXPECT_EQ(4u, desc.Width);
    EXPECT_EQ(2u, desc.Height);
}

TEST_F(TextureFromFile, ExactSizeFormatLevelsAndSourceInformationAsAsked) {
    TgaLayout l;
    l.depth = 32;
    l.topDown = true;
    Bytes tga = makeTga({"rg.", "hbw"}, l);
    D3DXIMAGE_INFO info{};
    // D3DX_DEFAULT_NONPOW2 keeps the file's 3 x 2 size. One level and D3DX_FILTER_NONE copy the
    // pixels unchanged into a system-memory texture of the requested format.
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemoryEx(device, tga.data(), UINT(tga.size()), D3DX_DEFAULT_NONPOW2,
                                                          D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                          D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, nullptr, &texture));
    EXPECT_EQ(1u, texture->GetLevelCount());
    EXPECT_EQ((Grid{"rg.", "hbw"}), levelGrid(0));
    // The info structure describes the source file, not the created texture: its size, its single
    // level, its 32-bit format and its TGA container.
    EXPECT_EQ(3u, info.Width);
    EXPECT_EQ(2u, info.Height);
    EXPECT_EQ(1u, info.MipLevels);
    EXPECT_EQ(D3DFMT_A8R8G8B8, info.Format);
    EXPECT_EQ(D3DXIFF_TGA, info.ImageFileFormat);
    EXPECT_EQ(D3DRTYPE_TEXTURE, info.ResourceType);
}

TEST_F(TextureFromFile, ColourKeyMakesMatchingPixelsTransparentBlack) {
    Bytes bmp = makeBmp({"rgrg", "grgr"}, BmpLayout{});
    // Width and height of 0 take the file's size, and one level is asked for. A8R8G8B8 is needed
    // so that keyed pixels can hold zero alpha. 0xFFFF0000 is opaque red, which is the colour of
    // the r pixels.
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemoryEx(device, bmp.data(), UINT(bmp.size()), 0, 0, 1, 0,
                                                          D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                          0xFFFF0000, nullptr, nullptr, &texture));
    EXPECT_EQ((Grid{".g.g", "g.g."}), levelGrid(0));
}

TEST_F(TextureFromFile, DefaultPoolTexturesAreFilledThroughAnUpload) {
    Bytes bmp = makeBmp({"rg", "bw"}, BmpLayout{});
    // Zero levels ask for a full chain, and D3DFMT_UNKNOWN takes the format from the file. Only
    // the pool of the resulting texture is checked.
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemoryEx(device, bmp.data(), UINT(bmp.size()), 0, 0, 0, 0,
                                                          D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                          nullptr, nullptr, &texture));
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(D3DPOOL_DEFAULT, desc.Pool);
}

TEST_F(TextureFromFile, FilesFromDiskAndTheirInformation) {
    std::string path = testing::TempDir() + "/texture_source.ppm";
    Bytes ppm = makePnm({"rgbw", "wbgr"}, true, 255);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(ppm.data()), std::streamsize(ppm.size()));
    D3DXIMAGE_INFO info{};
    // Information is read from the file on disk before any texture exists, so the two calls do not
    // depend on each other.
    ASSERT_EQ(D3D_OK, D3DXGetImageInfoFromFileA(path.c_str(), &info));
    EXPECT_EQ(4u, info.Width);
    EXPECT_EQ(D3DXIFF_PPM, info.ImageFileFormat);
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileA(device, path.c_str(), &texture));
    EXPECT_EQ((Grid{"rgbw", "wbgr"}), levelGrid(0));
    remove(path.c_str());
}

TEST_F(TextureFromFile, SurfaceLoadFillsOnlyTheDestinationRectangle) {
    IDirect3DSurface9* surface = nullptr;
    // A 4 x 4 system-memory surface is created so its memory can be locked before and after the
    // load. It is released at the end, or TearDown's device count would not reach zero.
    ASSERT_EQ(D3D_OK, device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr));
    D3DLOCKED_RECT lr{};
    surface->LockRect(&lr, nullptr, 0);
    // Each row clears 16 bytes, which is four pixels of four bytes, stepping by Pitch. This leaves
    // any row padding untouched.
    for (int y = 0; y < 4; ++y) memset(static_cast<BYTE*>(lr.pBits) + y * lr.Pitch, 0, 16);
    surface->UnlockRect();
    Bytes bmp = makeBmp({"rgbw", "kkkk"}, BmpLayout{});
    // The source rectangle is the first two pixels of the top row, r and g. The destination is x =
    // 1 to 2 on row 2. Both are 2 x 1, so no scaling is involved.
    RECT source = {0, 0, 2, 1}, dest = {1, 2, 3, 3};
    EXPECT_EQ(D3D_OK, D3DXLoadSurfaceFromFileInMemory(surface, nullptr, &dest, bmp.data(), UINT(bmp.size()), &source,
                                                      D3DX_FILTER_NONE, 0, nullptr));
    surface->LockRect(&lr, nullptr, D3DLOCK_READONLY);
    std::vector<uint32_t> row2(static_cast<uint32_t*>(static_cast<void*>(static_cast<BYTE*>(lr.pBits) + 2 * lr.Pitch)),
                               static_cast<uint32_t*>(static_cast<void*>(static_cast<BYTE*>(lr.pBits) + 2 * lr.Pitch)) + 4);
    // This reads the pixel at x = 1 on row 1, Pitch plus 4 bytes in. That is the place right above
    // the destination, and it must stay zero.
    uint32_t row1 = *static_cast<uint32_t*>(static_cast<void*>(static_cast<BYTE*>(lr.pBits) + lr.Pitch + 4));
    surface->UnlockRect();
    // Row 2 receives opaque red and opaque green at x = 1 and 2, and the zeroed pixels on either
    // side remain.
    EXPECT_EQ((std::vector<uint32_t>{0, 0xFFFF0000, 0xFF00FF00, 0}), row2);
    EXPECT_EQ(0u, row1);
    surface->Release();
}

TEST_F(TextureFromFile, UnreadableFilesGiveInvalidDataAndNoTexture) {
    const uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 0, 0, 0, 0, 0, 0, 0};
    // A non-null placeholder proves that a failing load writes nullptr to the output rather than
    // leaving it untouched.
    texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXCreateTextureFromFileInMemory(device, garbage, sizeof garbage, &texture));
    EXPECT_EQ(nullptr, texture);
    // A path that does not exist gives the same D3DXERR_INVALIDDATA as bad bytes, not a separate
    // file-not-found code.
    EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXCreateTextureFromFileA(device, "no such file.bmp", &texture));
    D3DXIMAGE_INFO info;
    EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFileA("no such file.bmp", &info));
    // a folder (a model's texture name may be one) opens but has no bytes to read
    std::string folder = testing::TempDir() + "/folder.bmp";
    mkdir(folder.c_str(), 0700);
    EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXCreateTextureFromFileA(device, folder.c_str(), &texture));
    EXPECT_EQ(nullptr, texture);
    EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFileA(folder.c_str(), &info));
    rmdir(folder.c_str());
    // a FIFO would hold the open for ever, waiting for a writer; a device has no size
    std::string fifo = testing::TempDir() + "/fifo.bmp";
    // A FIFO left over from an earlier run would make mkfifo fail, so any old one is removed
    // first.
    remove(fifo.c_str());
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXCreateTextureFromFileA(device, path.c_str(), &texture)) << path;
        EXPECT_EQ(nullptr, texture);
        EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFileA(path.c_str(), &info)) << path;
    }
    remove(fifo.c_str());
}

}  // namespace
