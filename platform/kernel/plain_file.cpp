#include "kernel/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat::kernel {

int openPlainFile(const char* hostPath, int flags, mode_t mode) {
    int fd = ::open(hostPath, flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

size_t readUpTo(int fd, void* to, size_t size, int* error) {
    if (error) *error = 0;
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, static_cast<char*>(to) + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && error) *error = errno;
        if (n <= 0) break;
        got += size_t(n);
    }
    return got;
}

bool readAll(int fd, void* to, size_t size) {
    int error = 0;
    return readUpTo(fd, to, size, &error) == size && error == 0;
}

size_t writeUpTo(int fd, const void* from, size_t size, int* error) {
    if (error) *error = 0;
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, static_cast<const char*>(from) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error) *error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    return done;
}

}  // namespace plat::kernel
