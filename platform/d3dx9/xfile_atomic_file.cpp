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

Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty()) return Status::CannotOpen;
    std::string folder = ".";
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
    std::string temp = folder + "/.xfile-save-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) return Status::CannotOpen;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // a new file gets the usual permissions rather than mkstemp's private ones
    if (ok) {
        mode_t mask = umask(0);
        umask(mask);
        fchmodat(AT_FDCWD, temp.c_str(), 0666 & ~mask, 0);
    }
    if (ok && rename(temp.c_str(), path.c_str()) == 0) return Status::Ok;
    unlink(temp.c_str());
    return Status::WriteFailed;
}

}  // namespace xfile
