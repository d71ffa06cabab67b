#include <windows.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ApplicationBench.h"
#include "MyD3DApplication.h"

bool enterBenchFolder(const char* name) {
    setenv("MURRELIN_DISPLAY", "headless", 0);
    const std::string folder = std::filesystem::temp_directory_path().string() + "/" + name;
    std::filesystem::create_directories(folder);
    return chdir(folder.c_str()) == 0;
}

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
