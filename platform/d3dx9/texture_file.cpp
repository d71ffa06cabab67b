#include "texture_file.h"

#include <cstdio>
#include <new>

#include "kernel/path.h"

namespace d3dxfile {

std::string hostPath(const char* path) { return plat::kernel::hostPath(path); }

bool readFileBytes(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    FILE* f = std::fopen(hostPath(path).c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(size_t(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

bool readFileBytes(const char* path, FileBytes& out) {
    out = FileBytes();
    if (!path || !*path) return false;
    FILE* f = std::fopen(hostPath(path).c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok && size > 0) {
        out.data.reset(new (std::nothrow) uint8_t[size_t(size)]);
        out.size = size_t(size);
        ok = out.data && std::fread(out.data.get(), 1, out.size, f) == out.size;
    }
    std::fclose(f);
    if (!ok) out = FileBytes();
    return ok;
}

}  // namespace d3dxfile
