#include "texture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "kernel/path.h"

namespace d3dxfile {

std::string hostPath(const char* path) { return plat::kernel::hostPath(path); }

namespace {

// The size of an open regular file; false for a folder, a FIFO or a device, whose "size"
// is no count of bytes to read.
bool regularFileSize(int fd, size_t& size) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    size = size_t(st.st_size);
    return true;
}

bool readAll(int fd, uint8_t* to, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

}  // namespace

bool readFileBytes(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    // O_NONBLOCK: opening a FIFO would wait for a writer; it is refused once open.
    int fd = ::open(hostPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    size_t size = 0;
    bool ok = regularFileSize(fd, size) && size <= UINT(-1);
    if (ok) {
        try {
            out.resize(size);
        } catch (const std::exception&) {  // more than memory holds
            ok = false;
        }
        ok = ok && readAll(fd, out.data(), out.size());
    }
    ::close(fd);
    if (!ok) std::vector<uint8_t>().swap(out);
    return ok;
}

}  // namespace d3dxfile
