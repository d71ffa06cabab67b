#include <windows.h>

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ApplicationBench.h"
#include "MyD3DApplication.h"
#include "ScratchFolder.h"
#include "kernel/process_heap.h"

// A folder of its own for every run, so two runs of one benchmark can go at once.
bool enterBenchFolder(const char* name) {
    setenv("MURRELIN_DISPLAY", "headless", 0);
    const std::string& folder = scratchFolder(name);
    return !folder.empty() && chdir(folder.c_str()) == 0;
}

int main(int argc, char** argv) {
    // The program's own heap settings, as its entry makes them.
    plat::kernel::prepareProcessHeap();
    benchmark::Initialize(&argc, argv);
    if (!startApplication()) {
        std::fprintf(stderr, "the application could not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    SendMessageA(theApp.d3dWindow, WM_CLOSE, 0, 0);
    return 0;
}
