// One drag step of the running program at 7,000 points, all selected: the
// mouse move in the image pane with the paint it triggers, then the frame of
// the Direct3D view with the mesh and a marker at every vertex; and the first such
// step after the file is opened again.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ApplicationBench.h"
#include "BenchGrid.h"
#include "image_files.h"
#include "ImageGroup.h"
#include "mesh_file_x.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"

namespace {

const int kColumns = 100, kRows = 70;  // 7,000 vertices

void writeBitmap(const char* path, int side) {
    imagefiles::Picture picture(side, std::vector<uint32_t>(side, 0x808080));
    const imagefiles::Bytes bytes = imagefiles::makeBmp(picture, imagefiles::BmpOptions{});
    FILE* f = std::fopen(path, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

bool writeGrid(const char* path, const char* texture) {
    std::vector<MeshFileVertex> vertices;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            vertices.push_back({float(c), float(r), 0.0f, 0.0f, 0.0f, -1.0f, float(c) / (kColumns - 1),
                                float(r) / (kRows - 1) - 1.0f});
    const std::vector<uint32_t> faces = gridCellFaces(kColumns, kRows - 1);
    const std::vector<WORD> indices(faces.begin(), faces.end());
    return writeMeshFileX(theApp.device, path, vertices, indices, texture);
}

}  // namespace

bool startApplication() {
    if (!enterBenchFolder("murrelin_bench_drag")) return false;
    setOptionDefaults(GetModuleHandleA(nullptr));
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    writeBitmap("drag.bmp", 256);
    if (!writeGrid("drag.x", "drag.bmp")) return false;
    return theApp.OpenMeshX("drag.x") == MeshOpenResult::Opened;
}

namespace {

// Where a drag of every point starts: on the first point, all of them selected.
POINT dragStart() {
    ImageWindow* window = theApp.imageGroup->getActiveWindow();
    theApp.imageGroup->selectAllPoints();
    const PointRecord& first = window->pointList().front();
    return POINT{static_cast<int>(first.x * window->zoom - window->scrollX),
                 static_cast<int>(first.y * window->zoom - window->scrollY)};
}

void BM_DragStep7000PointsWithMarkers(benchmark::State& state) {
    HWND pane = theApp.imageGroup->getActiveHwnd();
    const POINT start = dragStart();
    const int x = start.x, y = start.y;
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

// The first drag step after the file is opened again, with what the device makes
// for the new mesh and its markers; "slowest_ms" is the slowest of them.
void BM_FirstDragStepAfterOpen(benchmark::State& state) {
    HWND pane = theApp.imageGroup->getActiveHwnd();
    double slowest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (theApp.OpenMeshX("drag.x") != MeshOpenResult::Opened) {
            state.SkipWithError("the grid did not open again");
            break;
        }
        const POINT start = dragStart();
        shiftKeyDown = 1;
        SendMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(start.x, start.y));
        state.ResumeTiming();
        const auto begun = std::chrono::steady_clock::now();
        SendMessageA(pane, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(start.x + 1, start.y));
        theApp.RenderFrame();
        slowest = std::max(
            slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        state.PauseTiming();
        SendMessageA(pane, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(start.x + 1, start.y));
        shiftKeyDown = 0;
        state.ResumeTiming();
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_FirstDragStepAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
