// A windowed HAL device with a small back buffer, and read-back of what it drew.
#pragma once
#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "present_parameters.h"

namespace d3d9test {

// Pixels are stored row by row, so at(x, y) reads index y * width + x; in the 16 x 16 back buffer,
// (13, 8) is index 141.
struct Image {
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
    uint32_t at(UINT x, UINT y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Each pixel as one character of the legend ('?' for colours not in it).
inline std::string gridOf(const Image& image, const std::map<uint32_t, char>& legend) {
    std::string grid;
    for (UINT y = 0; y < image.height; ++y) {
        for (UINT x = 0; x < image.width; ++x) {
            // The alpha byte is masked off, so legend keys are 0xRRGGBB: 0xFFFF0000 looks up
            // 0xFF0000.
            auto it = legend.find(image.at(x, y) & 0x00FFFFFFu);
            grid += it == legend.end() ? '?' : it->second;
        }
        grid += '\n';
    }
    return grid;
}

// Gives every row a trailing newline, the same shape gridOf produces, so an expected grid written
// as rows compares equal to a drawn one.
inline std::string joinRows(const std::vector<std::string>& rows) {
    std::string grid;
    for (const std::string& row : rows) grid += row + "\n";
    return grid;
}

// Only blue, green and red are compared (shifts 0, 8, 16), and each must lie within tolerance:
// 0xFF0000 against 0xFC0000 with tolerance 3 gives red 255 against 252, so they are near.
inline bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        if (ca - cb > tolerance || cb - ca > tolerance) return false;
    }
    return true;
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { createDevice(16, 16); }
    // Release returns the references left on the device, so 0 holds only if the test released and
    // unbound what it made, as the tests above do before their own releases.
    void TearDown() override {
        if (device) {
            EXPECT_EQ(device->Release(), 0u) << "the test left references on the device";
        }
        if (direct3D) direct3D->Release();
    }

    void createDevice(UINT width, UINT height) {
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        parameters = windowedParameters(width, height);
        ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, fakeWindow(),
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
                  D3D_OK);
    }

    // Copies the back buffer into a system-memory surface of the same size and format, then locks
    // that surface and reads it.
    Image backBuffer() {
        Image image;
        IDirect3DSurface9* buffer = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &buffer), D3D_OK);
        D3DSURFACE_DESC desc;
        buffer->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr),
                  D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(buffer, copy), D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        image.width = desc.Width;
        image.height = desc.Height;
        // Rows are copied one at a time because Pitch, the bytes between rows, may exceed width *
        // 4.
        for (UINT y = 0; y < desc.Height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
            image.pixels.insert(image.pixels.end(), row, row + desc.Width);
        }
        copy->UnlockRect();
        copy->Release();
        buffer->Release();
        return image;
    }

    IDirect3DTexture9* makeTexture(UINT width, UINT height, const std::vector<uint32_t>& argb) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // argb is packed with no gaps, so row y starts at y * width; the texture's rows start
        // Pitch bytes apart.
        for (UINT y = 0; y < height; ++y)
            memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, &argb[y * width], width * 4);
        texture->UnlockRect(0);
        return texture;
    }

    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
};

// Screen-space vertices: pixel centres sit on integer coordinates.
struct ScreenVertex {
    // The field order matches the vertex format below: position with rhw, then diffuse colour,
    // then one texture coordinate pair.
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace d3d9test
