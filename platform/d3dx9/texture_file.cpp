#include "texture_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>

#include "kernel/path.h"

namespace d3dxfile {

std::string hostPath(const char* path) { return plat::kernel::hostPath(path); }

namespace {

// The size of an open regular file; false for a folder or a device, whose "size" is no
// count of bytes to read.
bool regularFileSize(FILE* f, size_t& size) {
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    size = size_t(st.st_size);
    return true;
}

}  // namespace

bool readFileBytes(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    FILE* f = std::fopen(hostPath(path).c_str(), "rb");
    if (!f) return false;
    size_t size = 0;
    bool ok = regularFileSize(f, size) && size <= UINT(-1);
    if (ok) {
        try {
            out.resize(size);
        } catch (const std::exception&) {  // more than memory holds
            ok = false;
        }
        ok = ok && std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    if (!ok) std::vector<uint8_t>().swap(out);
    return ok;
}

}  // namespace d3dxfile
