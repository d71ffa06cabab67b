// One drag step of the running program at 7,000 points, all selected: the
// mouse move in the image pane with the paint it triggers, then the frame of
// the Direct3D view with the mesh and a marker at every vertex.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageGroup.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"

namespace {

const int kColumns = 100, kRows = 70;  // 7,000 vertices

void writeBitmap(const char* path, int side) {
    std::vector<unsigned char> file(54 + static_cast<size_t>(side) * side * 3, 0x80);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    file[26] = 1;
    file[28] = 24;
    FILE* f = std::fopen(path, "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

bool writeGrid(const char* path, const char* texture) {
    const DWORD vertices = kColumns * kRows, faces = 2 * (kColumns - 1) * (kRows - 1);
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXCreateMeshFVF(faces, vertices, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                 theApp.device, &mesh)))
        return false;
    float* v = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            float* at = v + 8 * (r * kColumns + c);
            const float vertex[8] = {float(c), float(r), 0.0f, 0.0f, 0.0f, -1.0f, float(c) / (kColumns - 1),
                                     float(r) / (kRows - 1) - 1.0f};
            std::copy(vertex, vertex + 8, at);
        }
    mesh->UnlockVertexBuffer();
    WORD* index = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&index));
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c) {
            const WORD a = WORD(r * kColumns + c), d = WORD(a + kColumns);
            const WORD square[6] = {a, d, WORD(a + 1), WORD(a + 1), d, WORD(d + 1)};
            std::copy(square, square + 6, index);
            index += 6;
        }
    mesh->UnlockIndexBuffer();
    DWORD* attributes = nullptr;
    mesh->LockAttributeBuffer(0, &attributes);
    std::fill(attributes, attributes + faces, 0u);
    mesh->UnlockAttributeBuffer();
    D3DXMATERIAL material = {};
    material.pTextureFilename = const_cast<char*>(texture);
    const HRESULT saved = D3DXSaveMeshToXA(path, mesh, nullptr, &material, nullptr, 1, D3DXF_FILEFORMAT_BINARY);
    mesh->Release();
    return SUCCEEDED(saved);
}

bool startApplication() {
    setenv("MURRELIN_DISPLAY", "headless", 0);
    const std::string folder = std::filesystem::temp_directory_path().string() + "/murrelin_bench_drag";
    std::filesystem::create_directories(folder);
    if (chdir(folder.c_str()) != 0) return false;
    setOptionDefaults(GetModuleHandleA(nullptr));
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    writeBitmap("drag.bmp", 256);
    if (!writeGrid("drag.x", "drag.bmp")) return false;
    return theApp.OpenMeshX("drag.x") == MeshOpenResult::Opened;
}

void BM_DragStep7000PointsWithMarkers(benchmark::State& state) {
    HWND pane = theApp.imageGroup->getActiveHwnd();
    ImageWindow* window = theApp.imageGroup->getActiveWindow();
    theApp.imageGroup->selectAllPoints();
    const PointRecord& first = window->pointList().front();
    const int x = static_cast<int>(first.x * window->zoom - window->scrollX);
    const int y = static_cast<int>(first.y * window->zoom - window->scrollY);
    // Shift keeps the selection when the press lands on a point.
    shiftKeyDown = 1;
    SendMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(x, y));
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ % 2) ? -1 : 1;
        SendMessageA(pane, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(x + (dx > 0 ? 1 : 0), y));
        theApp.RenderFrame();
    }
    SendMessageA(pane, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(x, y));
    shiftKeyDown = 0;
    state.counters["points"] = double(theApp.imageGroup->numPoints());
    state.counters["markers"] = double(theApp.meshSlot.markerCount);
}
BENCHMARK(BM_DragStep7000PointsWithMarkers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!startApplication()) {
        std::fprintf(stderr, "the application could not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    SendMessageA(theApp.d3dWindow, WM_CLOSE, 0, 0);
    return 0;
}
