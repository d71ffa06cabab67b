// The Direct3D object: its adapter, modes and the questions the device enumeration asks.
#include <d3d9.h>
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace d3d9test {
namespace {

// Each test gets a fresh IDirect3D9. TearDown expects its last Release to return 0, so a test must
// give back every reference it took.
class Direct3DTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(direct3D = Direct3DCreate9(D3D_SDK_VERSION), nullptr); }
    void TearDown() override { EXPECT_EQ(direct3D->Release(), 0u); }
    IDirect3D9* direct3D = nullptr;
};

// 31 and 32 are accepted, and so is 32 with its top bit set. 220 is refused with a null result.
TEST(Direct3DCreate, AcceptsTheSdkVersionsOfDirectX9cOnly) {
    for (UINT version : {31u, 32u, 0x80000020u}) {
        IDirect3D9* d3d = Direct3DCreate9(version);
        EXPECT_NE(d3d, nullptr) << version;
        if (d3d) d3d->Release();
    }
    EXPECT_EQ(Direct3DCreate9(220), nullptr);
}

// Mode indices run from 0 to count - 1, and index count is refused. A8R8G8B8 is not a display
// format and adapter 1 does not exist, so both report zero modes.
TEST_F(Direct3DTest, OneAdapterWithModesInBothDisplayFormats) {
    EXPECT_EQ(direct3D->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER9 identifier;
    ASSERT_EQ(direct3D->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    EXPECT_GT(strlen(identifier.Description), 0u);
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        UINT count = direct3D->GetAdapterModeCount(0, format);
        ASSERT_GT(count, 0u);
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode;
            ASSERT_EQ(direct3D->EnumAdapterModes(0, format, i, &mode), D3D_OK);
            EXPECT_EQ(mode.Format, format);
            EXPECT_GE(mode.Width, 640u);
        }
        D3DDISPLAYMODE past;
        EXPECT_EQ(direct3D->EnumAdapterModes(0, format, count, &past), D3DERR_INVALIDCALL);
    }
    EXPECT_EQ(direct3D->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
    EXPECT_EQ(direct3D->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(direct3D->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desktop.Width, static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)));
    // The flag becomes true once any enumerated X8R8G8B8 mode has the desktop's width and height.
    bool listed = false;
    for (UINT i = 0; i < direct3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8); ++i) {
        D3DDISPLAYMODE mode;
        direct3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &mode);
        listed |= mode.Width == desktop.Width && mode.Height == desktop.Height;
    }
    EXPECT_TRUE(listed) << "the desktop's mode is among the modes";
}

// All the checks run while the array is built. The loop then compares them one by one, so each
// failure carries its case name. The reference and software device types get D3DERR_NOTAVAILABLE
// throughout.
TEST_F(Direct3DTest, ChecksAnswerForTheHardwareDeviceOnly) {
    struct Case {
        const char* name;
        HRESULT result;
        HRESULT expected;
    };
    D3DDEVTYPE hal = D3DDEVTYPE_HAL, ref = D3DDEVTYPE_REF;
    D3DFORMAT x8 = D3DFMT_X8R8G8B8;
    const Case cases[] = {
        {"windowed X8 on X8", direct3D->CheckDeviceType(0, hal, x8, x8, TRUE), D3D_OK},
        {"fullscreen A8 on X8", direct3D->CheckDeviceType(0, hal, x8, D3DFMT_A8R8G8B8, FALSE), D3D_OK},
        {"fullscreen R5G6B5", direct3D->CheckDeviceType(0, hal, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK},
        {"fullscreen X8 on R5G6B5", direct3D->CheckDeviceType(0, hal, D3DFMT_R5G6B5, x8, FALSE), D3DERR_NOTAVAILABLE},
        {"reference device", direct3D->CheckDeviceType(0, ref, x8, x8, TRUE), D3DERR_NOTAVAILABLE},
        {"D16", direct3D->CheckDeviceFormat(0, hal, x8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16), D3D_OK},
        {"D24X8", direct3D->CheckDeviceFormat(0, hal, x8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X8), D3D_OK},
        {"D24S8", direct3D->CheckDeviceFormat(0, hal, x8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8), D3D_OK},
        {"D32", direct3D->CheckDeviceFormat(0, hal, x8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32), D3D_OK},
        {"D15S1", direct3D->CheckDeviceFormat(0, hal, x8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1),
         D3DERR_NOTAVAILABLE},
        {"DXT1 texture", direct3D->CheckDeviceFormat(0, hal, x8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT1), D3D_OK},
        {"render target blending",
         direct3D->CheckDeviceFormat(0, hal, x8, D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING,
                                     D3DRTYPE_SURFACE, x8),
         D3D_OK},
        {"depth match", direct3D->CheckDepthStencilMatch(0, hal, x8, x8, D3DFMT_D24S8), D3D_OK},
        {"no multisampling", direct3D->CheckDeviceMultiSampleType(0, hal, x8, TRUE, D3DMULTISAMPLE_NONE, nullptr),
         D3D_OK},
        {"4 samples", direct3D->CheckDeviceMultiSampleType(0, hal, x8, TRUE, D3DMULTISAMPLE_4_SAMPLES, nullptr),
         D3DERR_NOTAVAILABLE},
    };
    // D3DPMISCCAPS_NULLREFERENCE clear means the device is not the non-rendering reference device.
    // A MaxPrimitiveCount above 65535 allows draws larger than a 16-bit count.
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
    D3DCAPS9 caps;
    EXPECT_EQ(direct3D->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(direct3D->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_NOTAVAILABLE);
    ASSERT_EQ(direct3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_FALSE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE);
    EXPECT_GT(caps.MaxPrimitiveCount, 65535u);
}

// Exactly one vertex-processing flag must be set: none, or two together, is refused. Only the HAL
// type can be created.
TEST_F(Direct3DTest, CreateDeviceForEachVertexProcessingKind) {
    struct Case {
        const char* name;
        D3DDEVTYPE type;
        DWORD flags;
        HRESULT expected;
    } cases[] = {
        {"software", D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3D_OK},
        {"mixed", D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING, D3D_OK},
        {"hardware", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, D3D_OK},
        {"pure hardware", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, D3D_OK},
        {"no vertex processing kind", D3DDEVTYPE_HAL, 0, D3DERR_INVALIDCALL},
        {"two kinds", D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING,
         D3DERR_INVALIDCALL},
        {"reference device", D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DERR_NOTAVAILABLE},
        {"software device", D3DDEVTYPE_SW, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DERR_NOTAVAILABLE},
    };
    for (const Case& c : cases) {
        // Fresh parameters are made for each case because CreateDevice writes back into them, as
        // the last test shows.
        D3DPRESENT_PARAMETERS parameters = windowedParameters(8, 8);
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(direct3D->CreateDevice(0, c.type, fakeWindow(), c.flags, &parameters, &device), c.expected) << c.name;
        if (device) {
            EXPECT_EQ(device->Release(), 0u) << c.name;
        }
        // A failed creation must leave the out pointer null, so the caller has nothing to release.
        if (FAILED(c.expected)) {
            EXPECT_EQ(device, nullptr) << c.name;
        }
    }
}

// CreateDevice writes its choices back into the caller's parameters. An unknown back buffer format
// becomes the desktop's X8R8G8B8, and a count of 0 becomes 1.
TEST_F(Direct3DTest, CreateDeviceFillsInWhatTheApplicationLeftOpen) {
    D3DPRESENT_PARAMETERS parameters = windowedParameters(8, 8);
    parameters.BackBufferFormat = D3DFMT_UNKNOWN;
    parameters.BackBufferCount = 0;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, fakeWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                     &device),
              D3D_OK);
    EXPECT_EQ(parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(parameters.BackBufferCount, 1u);
    EXPECT_EQ(device->Release(), 0u);
}

}  // namespace
}  // namespace d3d9test
