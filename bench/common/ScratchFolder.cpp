/*
 * Makes one temporary folder per process on the first call, keeps its name in a function-local
 * static and deletes it with its contents at exit; scratchPath joins file names onto that folder.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::string& madeFolder() {
    static std::string folder;
    return folder;
}

void removeMadeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(madeFolder(), ignored);
}

}  // namespace

const std::string& scratchFolder(const char* name) {
    std::string& folder = madeFolder();
    if (!folder.empty()) return folder;
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / name).string() + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp fills in the XXXXXX in place; on failure the name stays empty, so a later call tries
    // again.
    if (error || !mkdtemp(buffer.data())) return folder;
    folder = buffer.data();
    std::atexit(removeMadeFolder);
    return folder;
}

std::string scratchPath(const char* name, const char* file) {
    return (std::filesystem::path(scratchFolder(name)) / file).string();
}
