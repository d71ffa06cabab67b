#include "xfile_mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace xfile {

MappedFile::~MappedFile() { close(); }

void MappedFile::close() {
    if (mapped_) munmap(const_cast<uint8_t*>(data_), size_);
    read_.reset();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

bool MappedFile::open(const char* hostPath) {
    close();
    int fd = ::open(hostPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (ok) {
        size_t size = size_t(st.st_size);
        // Populated up front: one call fills the page tables instead of a fault per page.
        void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (view != MAP_FAILED) {
            data_ = static_cast<const uint8_t*>(view);
            size_ = size;
            mapped_ = true;
        } else {
            ok = readWhole(fd, size);
        }
    }
    ::close(fd);
    return ok;
}

bool MappedFile::readWhole(int fd, size_t size) {
    read_.reset(new (std::nothrow) uint8_t[size]);
    if (!read_) return false;
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, read_.get() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    if (got != size) {
        read_.reset();
        return false;
    }
    data_ = read_.get();
    size_ = size;
    return true;
}

}  // namespace xfile
