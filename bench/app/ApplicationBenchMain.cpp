#include <windows.h>

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ApplicationBench.h"
#include "MyD3DApplication.h"

namespace {

std::string scratchFolder;

}  // namespace

// A folder of its own for every run, so two runs of one benchmark can go at once.
bool enterBenchFolder(const char* name) {
    setenv("MURRELIN_DISPLAY", "headless", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    scratchFolder = buffer.data();
    return chdir(scratchFolder.c_str()) == 0;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!startApplication()) {
        std::fprintf(stderr, "the application could not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    SendMessageA(theApp.d3dWindow, WM_CLOSE, 0, 0);
    if (!scratchFolder.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(scratchFolder, ignored);
    }
    return 0;
}
