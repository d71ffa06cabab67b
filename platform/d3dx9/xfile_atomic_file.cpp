// Saving through a temporary file in the target's folder, renamed over the target
// only when complete, so that a failed save never destroys an existing file.
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "xfile_writer.h"

namespace xfile {

Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, int* errorNumber) {
    int ignored;
    int& error = errorNumber ? *errorNumber : ignored;
    error = 0;
    if (path.empty()) {
        error = ENOENT;
        return Status::CannotOpen;
    }
    std::string folder = ".";
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
    std::string temp = folder + "/.xfile-save-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        error = errno;
        return Status::CannotOpen;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (!ok) error = n < 0 ? errno : ENOSPC;
        if (ok) done += size_t(n);
    }
    if (ok && fsync(fd) != 0) ok = false, error = errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    // the file keeps the permissions of the one it replaces; a new one gets the usual
    // permissions rather than mkstemp's private ones
    if (ok) {
        struct stat old;
        mode_t mode;
        if (stat(path.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        fchmodat(AT_FDCWD, temp.c_str(), mode, 0);
    }
    if (ok && rename(temp.c_str(), path.c_str()) == 0) return Status::Ok;
    if (ok) error = errno;
    unlink(temp.c_str());
    return Status::WriteFailed;
}

}  // namespace xfile
