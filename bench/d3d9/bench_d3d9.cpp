// Frame rate of the device for the program's kind of scene: a lit, textured mesh
// of 100,000 triangles in a 350 x 650 view, the cost of Present's copy, and the
// cost of one small draw (a 12-triangle box, as the program draws a marker) in
// frames of such draws.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d9/windows_headers.h"
#include "present_parameters.h"

namespace {

struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr UINT kViewWidth = 350, kViewHeight = 650;

// A visible window of the view's size, so Present's copy lands in real window pixels.
HWND benchWindow() {
    static HWND window = [] {
        setenv("MURRELIN_DISPLAY", "headless", 0);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "D3D9 Bench";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "D3D9 Bench", "", WS_POPUP | WS_VISIBLE, 0, 0, kViewWidth, kViewHeight, nullptr,
                               nullptr, nullptr, nullptr);
    }();
    return window;
}

class Scene {
public:
    Scene() {
        direct3D_ = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = d3d9test::windowedParameters(kViewWidth, kViewHeight, benchWindow());
        direct3D_->CreateDevice(0, D3DDEVTYPE_HAL, benchWindow(), D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_);
        buildTorus(250, 200);
        buildTexture();
        setState();
    }
    ~Scene() {
        device_->SetTexture(0, nullptr);
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetIndices(nullptr);
        texture_->Release();
        vertices_->Release();
        indices_->Release();
        device_->Release();
        direct3D_->Release();
    }
    bool ready() const { return device_ != nullptr; }
    IDirect3DDevice9* device() const { return device_; }

    void drawFrame(float angle) {
        float c = std::cos(angle), s = std::sin(angle);
        D3DMATRIX world = {{{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}}};
        device_->SetTransform(D3DTS_WORLD, &world);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0);
        device_->BeginScene();
        device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount_, 0, triangleCount_);
        device_->EndScene();
    }
    void present() { device_->Present(nullptr, nullptr, nullptr, nullptr); }
    UINT triangles() const { return triangleCount_; }

private:
    void buildTorus(UINT rings, UINT sides) {
        vertexCount_ = (rings + 1) * (sides + 1);
        triangleCount_ = rings * sides * 2;
        device_->CreateVertexBuffer(vertexCount_ * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, kMeshFvf, D3DPOOL_MANAGED,
                                    &vertices_, nullptr);
        MeshVertex* v = nullptr;
        vertices_->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
        const float pi = 3.14159265f, major = 1.0f, minor = 0.4f;
        for (UINT i = 0; i <= rings; ++i) {
            float a = 2 * pi * i / rings;
            for (UINT j = 0; j <= sides; ++j) {
                float b = 2 * pi * j / sides;
                float nx = std::cos(a) * std::cos(b), ny = std::sin(b), nz = std::sin(a) * std::cos(b);
                *v++ = {std::cos(a) * major + nx * minor, ny * minor, std::sin(a) * major + nz * minor, nx, ny, nz,
                        4.0f * i / rings, 2.0f * j / sides};
            }
        }
        vertices_->Unlock();
        device_->CreateIndexBuffer(triangleCount_ * 3 * 4, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED,
                                   &indices_, nullptr);
        uint32_t* index = nullptr;
        indices_->Lock(0, 0, reinterpret_cast<void**>(&index), 0);
        for (UINT i = 0; i < rings; ++i)
            for (UINT j = 0; j < sides; ++j) {
                uint32_t a = i * (sides + 1) + j, b = a + sides + 1;
                *index++ = a, *index++ = b, *index++ = a + 1;
                *index++ = a + 1, *index++ = b, *index++ = b + 1;
            }
        indices_->Unlock();
    }
    void buildTexture() {
        device_->CreateTexture(256, 256, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr);
        D3DLOCKED_RECT locked;
        texture_->LockRect(0, &locked, nullptr, 0);
        for (UINT y = 0; y < 256; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < 256; ++x) row[x] = ((x / 32 + y / 32) & 1) ? 0xFFE0C080 : 0xFF406080;
        }
        texture_->UnlockRect(0);
    }
    void setState() {
        device_->SetFVF(kMeshFvf);
        device_->SetStreamSource(0, vertices_, 0, sizeof(MeshVertex));
        device_->SetIndices(indices_);
        device_->SetTexture(0, texture_);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device_->SetRenderState(D3DRS_AMBIENT, 0x00303030);
        D3DMATERIAL9 material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
        device_->SetMaterial(&material);
        D3DLIGHT9 light = {};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        light.Ambient = {0.3f, 0.3f, 0.3f, 1};
        light.Direction = {0.3f, -1.0f, 1.0f};
        device_->SetLight(0, &light);
        device_->LightEnable(0, TRUE);
        // Camera 4 units back looking along +z; 45 degree field of view, aspect of the view.
        D3DMATRIX view = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 4, 1}}};
        float yScale = 1.0f / std::tan(3.14159265f / 8), xScale = yScale * kViewHeight / kViewWidth;
        float zn = 0.1f, zf = 100.0f;
        D3DMATRIX projection = {{{xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0,
                                  -zn * zf / (zf - zn), 0}}};
        device_->SetTransform(D3DTS_VIEW, &view);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
    }

    IDirect3D9* direct3D_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    UINT vertexCount_ = 0, triangleCount_ = 0;
};

void BM_LitTexturedMeshFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.ready()) {
        state.SkipWithError("no device");
        return;
    }
    // The first frame compiles the pipeline and uploads the mesh and texture.
    scene.drawFrame(0);
    scene.present();
    float angle = 0;
    for (auto _ : state) {
        scene.drawFrame(angle += 0.01f);
        scene.present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = scene.triangles();
}
BENCHMARK(BM_LitTexturedMeshFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentCopy(benchmark::State& state) {
    Scene scene;
    if (!scene.ready()) {
        state.SkipWithError("no device");
        return;
    }
    scene.drawFrame(0.5f);
    for (auto _ : state) scene.present();
}
BENCHMARK(BM_PresentCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Lit 12-triangle boxes, each in a buffer pair of its own like the program's markers.
class SmallDraws {
public:
    SmallDraws(IDirect3DDevice9* device, UINT boxes) : device_(device) {
        for (UINT i = 0; i < boxes; ++i) addBox(0.02f + 0.001f * (i % 7));
        D3DMATERIAL9 material = {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
        device_->SetMaterial(&material);
        device_->SetTexture(0, nullptr);
        device_->SetFVF(kBoxFvf);
    }
    ~SmallDraws() {
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetIndices(nullptr);
        for (auto& box : boxes_) {
            box.vertices->Release();
            box.indices->Release();
        }
    }
    // One box: its world matrix, its buffers and the draw.
    void draw(UINT i) {
        const Box& box = boxes_[i % boxes_.size()];
        float x = -1.0f + 2.0f * ((i * 37) % 101) / 100.0f, y = -1.0f + 2.0f * ((i * 53) % 97) / 96.0f;
        D3DMATRIX world = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1}}};
        device_->SetTransform(D3DTS_WORLD, &world);
        device_->SetMaterial(&material_);
        device_->SetStreamSource(0, box.vertices, 0, sizeof(BoxVertex));
        device_->SetIndices(box.indices);
        device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 12);
    }

private:
    struct BoxVertex {
        float x, y, z, nx, ny, nz;
    };
    static constexpr DWORD kBoxFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
    struct Box {
        IDirect3DVertexBuffer9* vertices;
        IDirect3DIndexBuffer9* indices;
    };
    void addBox(float half) {
        Box box{};
        device_->CreateVertexBuffer(8 * sizeof(BoxVertex), D3DUSAGE_WRITEONLY, kBoxFvf, D3DPOOL_MANAGED,
                                    &box.vertices, nullptr);
        BoxVertex* v = nullptr;
        box.vertices->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
        for (int k = 0; k < 8; ++k) {
            float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? 1.0f : -1.0f, sz = (k & 4) ? 1.0f : -1.0f;
            v[k] = {sx * half, sy * half, sz * half, sx * 0.577f, sy * 0.577f, sz * 0.577f};
        }
        box.vertices->Unlock();
        static const WORD kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        device_->CreateIndexBuffer(sizeof kFaces, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &box.indices,
                                   nullptr);
        void* indices = nullptr;
        box.indices->Lock(0, 0, &indices, 0);
        memcpy(indices, kFaces, sizeof kFaces);
        box.indices->Unlock();
        boxes_.push_back(box);
    }

    IDirect3DDevice9* device_;
    std::vector<Box> boxes_;
    D3DMATERIAL9 material_ = {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
};

// Small DrawIndexedPrimitive calls with what the program sets around each, timed
// as whole frames of the program's marker count: Clear, BeginScene, the draws,
// EndScene and Present. The device gathers the draws and GL rasterises them only
// when the frame is read back for Present, so the clock stops after Present; the
// time per draw (per_draw) is the frame's time over its draws. It includes each
// draw's share of the Clear and of Present's copy to the window (BM_PresentCopy
// alone); it leaves out the first frame, which makes the program and the GL buffers.
// range(0) boxes take turns, each with buffers of its own.
void BM_SmallIndexedDraw(benchmark::State& state) {
    constexpr UINT kDrawsPerFrame = 7000;
    Scene scene;
    if (!scene.ready()) {
        state.SkipWithError("no device");
        return;
    }
    SmallDraws boxes(scene.device(), static_cast<UINT>(state.range(0)));
    IDirect3DDevice9* device = scene.device();
    auto frame = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0);
        device->BeginScene();
        for (UINT i = 0; i < kDrawsPerFrame; ++i) boxes.draw(i);
        device->EndScene();
        scene.present();
    };
    frame();
    for (auto _ : state) frame();
    state.counters["per_draw"] = benchmark::Counter(kDrawsPerFrame, benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
    state.counters["draws"] = kDrawsPerFrame;
}
BENCHMARK(BM_SmallIndexedDraw)->Arg(1)->Arg(7000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
