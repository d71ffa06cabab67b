// Start-up of the application object up to its first presented frame, and the
// frame rate of the idle loop with the empty view.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <windows.h>
#include <commctrl.h>

#include "MyD3DApplication.h"

namespace {

void PumpUntilQuit() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Close(CMyD3DApplication* app) {
    if (app->d3dWindow != nullptr) SendMessageA(app->d3dWindow, WM_CLOSE, 0, 0);
    if (app->frameWindow != nullptr && IsWindow(app->frameWindow)) DestroyWindow(app->frameWindow);
    PumpUntilQuit();
}

void StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto* app = new CMyD3DApplication;
        if (FAILED(app->Create(GetModuleHandleA(nullptr))) || FAILED(app->RenderFrame())) {
            state.SkipWithError("start-up failed");
            delete app;
            break;
        }
        state.PauseTiming();
        Close(app);
        delete app;
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void IdleFrames(benchmark::State& state) {
    auto* app = new CMyD3DApplication;
    if (FAILED(app->Create(GetModuleHandleA(nullptr)))) {
        state.SkipWithError("start-up failed");
        delete app;
        return;
    }
    MSG message;
    for (auto _ : state) {
        // What the loop does while the queue is empty: look, then render.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        app->RenderFrame();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    Close(app);
    delete app;
}
BENCHMARK(IdleFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("MURRELIN_DISPLAY", "headless", 0);
    InitCommonControls();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
