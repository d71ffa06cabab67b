#include "texture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "kernel/path.h"
#include "kernel/plain_file.h"

namespace d3dxfile {

std::string hostPath(const char* path) { return plat::kernel::hostPath(path); }

bool readFileBytes(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    int fd = plat::kernel::openPlainFile(hostPath(path).c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && st.st_size >= 0 && uint64_t(st.st_size) <= UINT(-1);
    if (ok) {
        try {
            out.resize(size_t(st.st_size));
        } catch (const std::exception&) {  // more than memory holds
            ok = false;
        }
        ok = ok && plat::kernel::readAll(fd, out.data(), out.size());
    }
    ::close(fd);
    if (!ok) std::vector<uint8_t>().swap(out);
    return ok;
}

}  // namespace d3dxfile
