// One drag step of the image pane: a mouse move over 7,000 points and 21,000
// edges on a 1024 x 1024 image, with the synchronous paint it triggers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Diagnostics.h"
#include "ImageGroup.h"
#include "ImagePaneProc.h"
#include "ProcessOptions.h"

void ShowErrorBox(const char*) {}

namespace {

const int kImageSide = 1024;
const int kPoints = 7000;
const int kEdges = 21000;

std::string writeImage() {
    const int rowBytes = kImageSide * 3;
    std::vector<unsigned char> file(54 + static_cast<size_t>(rowBytes) * kImageSide, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kImageSide);
    put32(22, kImageSide);
    file[26] = 1;
    file[28] = 24;
    for (size_t i = 54; i < file.size(); ++i) file[i] = static_cast<unsigned char>(i * 7);
    const char* path = "bench_drag.bmp";
    FILE* f = std::fopen(path, "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return path;
}

LRESULT CALLBACK frameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

struct Scene {
    HWND frame;
    ImageGroup* group;
    HWND pane;
};

Scene& scene() {
    static Scene s = [] {
        setOptionDefaults(GetModuleHandleA(nullptr));
        WNDCLASSA frameClass = {};
        frameClass.lpfnWndProc = frameProc;
        frameClass.lpszClassName = "BenchFrame";
        RegisterClassA(&frameClass);
        Scene made;
        made.frame = CreateWindowExA(0, "BenchFrame", "Murrelin", WS_POPUP | WS_VISIBLE, 0, 0, 700, 700, nullptr,
                                     nullptr, nullptr, nullptr);
        made.group = addImageGroup(made.frame, nullptr, 350, 0, 300, 300);
        made.group->setMaxPoints(kPoints);
        made.pane = made.group->getActiveHwnd();
        SetWindowPos(made.pane, nullptr, 350, 0, 350, 650, 0);
        ImageWindow* window = made.group->getActiveWindow();
        window->getBitmap()->loadImageFile(made.pane, writeImage().c_str(), 0);
        std::srand(7);
        for (int i = 0; i < kPoints; ++i) {
            PointRecord p;
            p.x = static_cast<float>(std::rand() % kImageSide);
            p.y = static_cast<float>(std::rand() % kImageSide);
            made.group->addPoint(p);
        }
        for (int i = 0; i < kEdges; ++i) made.group->addEdge(i % kPoints, (i * 13 + 1) % kPoints);
        made.group->selectAllPoints();
        return made;
    }();
    return s;
}

void dragStep(benchmark::State& state) {
    Scene& s = scene();
    ImageWindow* window = s.group->getActiveWindow();
    window->zoom = static_cast<float>(state.range(0));
    window->getBitmap()->rescale(window->zoom);
    window->getBitmap()->horizontalScrollBar.position = 0;
    window->getBitmap()->verticalScrollBar.position = -30;
    dragMode = TransformMode::Move;
    // Shift keeps the whole selection when the press lands on a point.
    const PointRecord& first = window->pointList().front();
    const int px = static_cast<int>(first.x * window->zoom), py = static_cast<int>(first.y * window->zoom) + 30;
    shiftKeyDown = 1;
    SendMessageA(s.pane, WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
    SendMessageA(s.pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
    int step = 0;
    for (auto _ : state) {
        // Back and forth by one pixel, so the points stay where they are.
        const int x = px + (step++ & 1);
        SendMessageA(s.pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, py));
    }
    SendMessageA(s.pane, WM_LBUTTONUP, 0, MAKELPARAM(px, py));
    shiftKeyDown = 0;
}

}  // namespace

BENCHMARK(dragStep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
