// A new device draws the common fixed-function setups once while it is made, so
// that the first frame does not wait for GL to compile them. None of it may show:
// every state the application can ask for, the buffers as the device hands them
// over, and the first frames must be exactly those of a device made without it.
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "case_names.h"
#include "d3d9/device.h"
#include "device_fixture.h"

namespace d3d9test {
namespace {

// One parameter of the suite: the back buffer format, whether the device makes its own depth
// buffer, and that buffer's format; `name` is all that failures and case names show of it.
struct Setup {
    const char* name;
    D3DFORMAT backBuffer;
    BOOL autoDepth;
    D3DFORMAT depth;
};

// gtest prints a parameter through this overload, so a failing case names its setup instead of
// dumping the struct's bytes.
void PrintTo(const Setup& setup, std::ostream* os) { *os << setup.name; }

// The third setup has no automatic depth buffer, so its depth format is D3DFMT_UNKNOWN;
// observeBindings and drawFirstFrame must then work without a depth surface.
const Setup kSetups[] = {
    {"X8R8G8B8_D24S8", D3DFMT_X8R8G8B8, TRUE, D3DFMT_D24S8},
    {"A8R8G8B8_D16", D3DFMT_A8R8G8B8, TRUE, D3DFMT_D16},
    {"X8R8G8B8_without_depth", D3DFMT_X8R8G8B8, FALSE, D3DFMT_UNKNOWN},
};

// Everything observed of one device, by name, so that a difference names what differs.
using Observations = std::map<std::string, std::string>;

// Renders a getter's result as one comparable string: the HRESULT in hex, then, only on success,
// every byte of the value (still in hex, since std::hex stays set). A DWORD 1 returned with D3D_OK
// gives "0 1 0 0 0" on a little-endian machine. A failed getter records its code alone, so
// whatever it left in the value does not count.
template <typename T>
std::string bytesOf(HRESULT hr, const T& value) {
    std::ostringstream text;
    text << std::hex << hr;
    if (SUCCEEDED(hr)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) text << ' ' << int(bytes[i]);
    }
    return text.str();
}

// The layout kLitFvf describes: position, normal, one two-component texture coordinate, eight
// floats in that order.
struct LitVertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Each case makes two devices in turn on the same fixture, one without and one with the pipeline
// preparation, and records everything readable of each.
class PipelineWarmUpTest : public DeviceTest, public ::testing::WithParamInterface<Setup> {
protected:
    // Left empty, so that the fixture makes no device before the case: createDevice makes each one
    // with the case's formats and the chosen preparation.
    void SetUp() override {}
    // The preparation switch is set on the class, not on a device, so it is set back to true here;
    // otherwise a case that ended on false would leave it for later tests.
    void TearDown() override {
        plat::d3d9::Device::setPreparesPipelines(true);
        DeviceTest::TearDown();
    }

    // Releases any earlier device, keeps one IDirect3D9 for both devices, and makes a new device.
    // The ASSERT returns only from this function, so callers must check `device` afterwards.
    void createDevice(bool prepares) {
        if (device) {
            // The count must fall to zero: a reference that the observations failed to give back
            // would show here.
            EXPECT_EQ(device->Release(), 0u);
            device = nullptr;
        }
        if (!direct3D) direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        // Must come before CreateDevice, because the warm-up runs while the device is made.
        plat::d3d9::Device::setPreparesPipelines(prepares);
        // `parameters` is kept as a member: depthAsMade reads its size, and observeDevice reuses
        // it for the Reset.
        parameters = windowedParameters(24, 16);
        parameters.BackBufferFormat = GetParam().backBuffer;
        parameters.EnableAutoDepthStencil = GetParam().autoDepth;
        parameters.AutoDepthStencilFormat = GetParam().depth;
        ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, fakeWindow(),
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
                  D3D_OK);
    }

    // Walks every number in each state range, including numbers that name no state, so a getter's
    // failure code is compared too. Ranges: render states 0 to 255, eight stages of 33 types, and
    // sixteen samplers of 14 types.
    void observeState(Observations& seen) {
        for (DWORD state = 0; state < 256; ++state) {
            DWORD value = 0;
            HRESULT hr = device->GetRenderState(D3DRENDERSTATETYPE(state), &value);
            seen["render state " + std::to_string(state)] = bytesOf(hr, value);
        }
        for (DWORD stage = 0; stage < 8; ++stage)
            for (DWORD type = 0; type < 33; ++type) {
                DWORD value = 0;
                HRESULT hr = device->GetTextureStageState(stage, D3DTEXTURESTAGESTATETYPE(type), &value);
                seen["stage " + std::to_string(stage) + " state " + std::to_string(type)] = bytesOf(hr, value);
            }
        for (DWORD sampler = 0; sampler < 16; ++sampler) {
            for (DWORD type = 0; type < 14; ++type) {
                DWORD value = 0;
                HRESULT hr = device->GetSamplerState(sampler, D3DSAMPLERSTATETYPE(type), &value);
                seen["sampler " + std::to_string(sampler) + " state " + std::to_string(type)] = bytesOf(hr, value);
            }
            IDirect3DBaseTexture9* texture = nullptr;
            HRESULT hr = device->GetTexture(sampler, &texture);
            // Only whether a texture is bound, since the pointers of two devices differ anyway.
            seen["texture " + std::to_string(sampler)] = bytesOf(hr, texture != nullptr);
            if (texture) texture->Release();
        }
        // Slot 0 is the view and slot 1 the projection; slots 2 to 9 are texture transforms 0 to
        // 7, and slots 10 to 265 are world matrices 0 to 255. Slot 12, for example, gives
        // D3DTS_WORLDMATRIX(2). Each key carries the type's own number, so no two slots share a
        // key.
        for (int slot = 0; slot < 2 + 8 + 256; ++slot) {
            D3DTRANSFORMSTATETYPE type = slot == 0 ? D3DTS_VIEW
                                         : slot == 1 ? D3DTS_PROJECTION
                                         : slot < 10 ? D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + slot - 2)
                                                     : D3DTS_WORLDMATRIX(slot - 10);
            D3DMATRIX matrix = {};
            seen["transform " + std::to_string(type)] = bytesOf(device->GetTransform(type, &matrix), matrix);
        }
        for (DWORD light = 0; light < 8; ++light) {
            D3DLIGHT9 values = {};
            BOOL enabled = FALSE;
            seen["light " + std::to_string(light)] = bytesOf(device->GetLight(light, &values), values);
            seen["light enable " + std::to_string(light)] = bytesOf(device->GetLightEnable(light, &enabled), enabled);
        }
        for (DWORD plane = 0; plane < 6; ++plane) {
            float values[4] = {};
            seen["clip plane " + std::to_string(plane)] = bytesOf(device->GetClipPlane(plane, values), values);
        }
        D3DMATERIAL9 material = {};
        seen["material"] = bytesOf(device->GetMaterial(&material), material);
        D3DVIEWPORT9 viewport = {};
        seen["viewport"] = bytesOf(device->GetViewport(&viewport), viewport);
        RECT scissor = {};
        seen["scissor"] = bytesOf(device->GetScissorRect(&scissor), scissor);
        D3DCLIPSTATUS9 clipStatus = {};
        seen["clip status"] = bytesOf(device->GetClipStatus(&clipStatus), clipStatus);
        DWORD fvf = 0;
        seen["fvf"] = bytesOf(device->GetFVF(&fvf), fvf);
        observeBindings(seen);
        // The value 0 stands for nothing read; only the returned code is compared.
        seen["cooperative level"] = bytesOf(device->TestCooperativeLevel(), 0);
        // Any memory the warm-up kept would lower this figure on the device that prepares.
        seen["texture memory"] = std::to_string(device->GetAvailableTextureMem());
        // AddRef returns the new count, and the Release just after puts it back. The count shows
        // any reference the device holds on itself beyond the test's one.
        seen["references"] = std::to_string(device->AddRef());
        device->Release();
        // Read through the platform class, because the IDirect3DDevice9 interface has no such
        // getter.
        seen["triangles left out"] = std::to_string(static_cast<plat::d3d9::Device*>(device)->trianglesLeftOut());
        // A scene may begin: the device is not left in one.
        seen["begin scene"] = bytesOf(device->BeginScene(), 0);
        // Closes the scene just begun, so that depthAsMade can begin its own.
        device->EndScene();
    }

    // Records whether each slot is bound, not the pointers, and releases every reference the
    // getters added. Unreleased references would break the zero count that createDevice expects.
    void observeBindings(Observations& seen) {
        IDirect3DVertexDeclaration9* declaration = nullptr;
        seen["declaration"] = bytesOf(device->GetVertexDeclaration(&declaration), declaration != nullptr);
        if (declaration) declaration->Release();
        for (UINT stream = 0; stream < 16; ++stream) {
            IDirect3DVertexBuffer9* buffer = nullptr;
            UINT offset = 0, stride = 0;
            HRESULT hr = device->GetStreamSource(stream, &buffer, &offset, &stride);
            // Three strings joined, each carrying the HRESULT, so a failing stream still yields
            // one comparable entry.
            seen["stream " + std::to_string(stream)] =
                bytesOf(hr, buffer != nullptr) + bytesOf(hr, offset) + bytesOf(hr, stride);
            if (buffer) buffer->Release();
        }
        IDirect3DIndexBuffer9* indices = nullptr;
        seen["indices"] = bytesOf(device->GetIndices(&indices), indices != nullptr);
        if (indices) indices->Release();
        IDirect3DSurface9* target = nullptr;
        IDirect3DSurface9* backBuffer = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        // Records whether the bound target is the back buffer itself, rather than some surface the
        // warm-up left in place.
        seen["render target"] = bytesOf(device->GetRenderTarget(0, &target), target == backBuffer);
        if (target) target->Release();
        if (backBuffer) backBuffer->Release();
        IDirect3DSurface9* depth = nullptr;
        D3DSURFACE_DESC desc = {};
        // Compared through the surface description. Without a depth buffer only the failure code
        // is recorded, since bytesOf drops the zeroed description.
        HRESULT hr = device->GetDepthStencilSurface(&depth);
        if (depth) {
            depth->GetDesc(&desc);
            depth->Release();
        }
        seen["depth stencil"] = bytesOf(hr, desc);
    }

    // One entry per row, pixels in hex, so a difference names the row it lies in.
    static void observeImage(Observations& seen, const std::string& name, const Image& image) {
        for (UINT y = 0; y < image.height; ++y) {
            std::ostringstream row;
            for (UINT x = 0; x < image.width; ++x) row << std::hex << image.at(x, y) << ' ';
            seen[name + " row " + std::to_string(y)] = row.str();
        }
    }

    // The lit, textured triangle of a mesh and an untextured small one, as a first frame draws them.
    void drawFirstFrame() {
        const LitVertex triangle[3] = {{-0.9f, -0.9f, 0.5f, 0.3f, 0.2f, -1.0f, 0.0f, 1.0f},
                                       {-0.6f, 0.9f, 0.5f, -0.2f, 0.4f, -1.0f, 0.5f, 0.0f},
                                       {0.9f, -0.5f, 0.5f, 0.1f, -0.3f, -1.0f, 1.0f, 1.0f}};
        // The second triangle has zero texture coordinates and sits at depth 0.25, nearer than the
        // first at 0.5. It is drawn after the texture is unbound, so it takes the untextured, lit
        // path.
        const LitVertex small[3] = {{0.2f, 0.2f, 0.25f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
                                    {0.3f, 0.9f, 0.25f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
                                    {0.8f, 0.3f, 0.25f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f}};
        const WORD order[3] = {0, 1, 2};
        // A directional light, a material and an ambient colour, so the draws go through
        // fixed-function lighting.
        D3DLIGHT9 light = {};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {0.9f, 0.8f, 0.7f, 1.0f};
        light.Direction = {0.2f, -0.3f, 1.0f};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        D3DMATERIAL9 material = {};
        material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        material.Ambient = {0.3f, 0.3f, 0.3f, 1.0f};
        device->SetMaterial(&material);
        device->SetRenderState(D3DRS_AMBIENT, 0x00404040);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        IDirect3DTexture9* texture = makeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
        IDirect3DVertexBuffer9* vertices = nullptr;
        // Any pointer left by an earlier ASSERT failure is discarded with the case; on success the
        // buffer is released before the Reset in observeDevice.
        ASSERT_EQ(device->CreateVertexBuffer(sizeof triangle, 0, kLitFvf, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
        void* bytes = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, &bytes, 0), D3D_OK);
        memcpy(bytes, triangle, sizeof triangle);
        vertices->Unlock();

        // The depth buffer is cleared only when there is one: a depth clear without a depth
        // surface is refused, as rendering_test checks.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | (GetParam().autoDepth ? D3DCLEAR_ZBUFFER : 0), 0xFF102030, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        device->SetFVF(kLitFvf);
        device->SetTexture(0, texture);
        device->SetStreamSource(0, vertices, 0, sizeof(LitVertex));
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
        // Unbinding the texture changes the pipeline, so the second draw exercises another setup.
        device->SetTexture(0, nullptr);
        EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, order, D3DFMT_INDEX16, small,
                                                 sizeof(LitVertex)),
                  D3D_OK);
        device->EndScene();
        // Unbinds the stream before the Release, so the device holds no reference to the buffer
        // when the Reset comes.
        device->SetStreamSource(0, nullptr, 0, 0);
        vertices->Release();
        texture->Release();
    }

    // The depth buffer as the device hands it over, in steps of 1/17: quads from far to
    // near, each drawn only where it lies beyond what the buffer holds, so that a pixel
    // ends with the colour of the nearest one beyond.
    Image depthAsMade() {
        // Each quad passes only where its z is greater than the stored depth. Depth writes are
        // off, so every quad is tested against the buffer as made. Quads run from step 16 (z =
        // 16/17) down to step 1, and the last that passes is the nearest one beyond. A stored 0.5
        // lets steps 16 to 9 through (9/17 ≈ 0.53), so the pixel ends as step 9, XRGB(135, 0,
        // 120). A stored 1.0 lets none through and leaves it black.
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetFVF(kScreenFvf);
        // Only the target is cleared, so the depth buffer keeps whatever the device made it with.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        // Corners at -0.5 and at the full width and height cover every pixel centre of the back
        // buffer.
        const float right = float(parameters.BackBufferWidth), bottom = float(parameters.BackBufferHeight);
        for (int step = 16; step >= 1; --step) {
            const float z = float(step) / 17.0f;
            // Red rises and blue falls by 15 a step, so each step has its own colour: step 16
            // gives (240, 0, 15).
            const D3DCOLOR colour = D3DCOLOR_XRGB(step * 15, 0, 255 - step * 15);
            const ScreenVertex quad[4] = {{-0.5f, -0.5f, z, 1.0f, colour, 0.0f, 0.0f},
                                          {right, -0.5f, z, 1.0f, colour, 0.0f, 0.0f},
                                          {-0.5f, bottom, z, 1.0f, colour, 0.0f, 0.0f},
                                          {right, bottom, z, 1.0f, colour, 0.0f, 0.0f}};
            EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
        }
        device->EndScene();
        // Puts back LESSEQUAL and depth writes, so that both devices enter drawFirstFrame with the
        // same states.
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        return backBuffer();
    }

    // The order matters. State is observed before anything is drawn, because drawing changes it.
    // The buffers are read before the first frame overwrites them, and the Reset comes last.
    Observations observeDevice(bool prepares) {
        Observations seen;
        createDevice(prepares);
        // A failed createDevice leaves `device` null; the empty map then differs in size from the
        // other device's.
        if (!device) return seen;
        observeState(seen);
        observeImage(seen, "back buffer as made", backBuffer());
        observeImage(seen, "depth as made", depthAsMade());
        drawFirstFrame();
        Image frame = backBuffer();
        observeImage(seen, "first frame", frame);
        // Counts pixels that differ from the clear colour, ignoring alpha. On the 24x16 buffer
        // more than 96 of the 384 must have been drawn.
        size_t ink = 0;
        for (uint32_t pixel : frame.pixels) ink += (pixel & 0xFFFFFF) != 0x102030;
        EXPECT_GT(ink, frame.pixels.size() / 4) << "a frame with nothing drawn would prove nothing";
        // A reset fails while anything of the default pool is left.
        D3DPRESENT_PARAMETERS again = parameters;
        // Reset is given a copy, so the member parameters stay as the device was made with them.
        seen["reset"] = bytesOf(device->Reset(&again), 0);
        return seen;
    }
};

// The device without preparation is made first; the one with it replaces it on the same fixture.
TEST_P(PipelineWarmUpTest, LeavesTheDeviceAsOneMadeWithoutIt) {
    const Observations without = observeDevice(false);
    const Observations with = observeDevice(true);
    // Equal sizes, together with finding every key of `without` in `with`, mean both maps hold
    // exactly the same keys.
    ASSERT_EQ(with.size(), without.size());
    for (const auto& [name, value] : without) {
        auto found = with.find(name);
        ASSERT_NE(found, with.end()) << name;
        EXPECT_EQ(found->second, value) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Setups, PipelineWarmUpTest, ::testing::ValuesIn(kSetups), testsupport::CaseName());

}  // namespace
}  // namespace d3d9test
