// Settings every test process starts with.
//
// Test cases run as parallel processes. Each process gets a temporary folder of
// its own (GoogleTest's TempDir() follows TEST_TMPDIR), removed again at exit, so
// two cases never write the same scratch file. Tests draw on the headless display.
#include <cstdlib>
#include <filesystem>
#include <string>

// Leaks are looked for at exit; the suppressions name only what third-party
// libraries keep until then.
extern "C" const char* __lsan_default_options() { return "suppressions=" MURRELIN_LSAN_SUPPRESSIONS; }

namespace {

std::string& ownDir() {
    static std::string dir;
    return dir;
}

void removeOwnDir() {
    std::error_code ignored;
    if (!ownDir().empty()) std::filesystem::remove_all(ownDir(), ignored);
}

const bool testProcessReady = [] {
    setenv("MURRELIN_DISPLAY", "headless", 0);
    std::string base = std::filesystem::temp_directory_path().string() + "/murrelin_test_XXXXXX";
    if (!mkdtemp(base.data())) return false;
    ownDir() = base;
    setenv("TEST_TMPDIR", (base + "/").c_str(), 1);
    std::atexit(removeOwnDir);
    return true;
}();

}  // namespace
