#include "kernel/file_replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "kernel/plain_file.h"

namespace plat::kernel {
namespace {

const int kNameAttempts = 100;

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool callerMayWrite(const std::string& hostPath, const struct stat& st) {
    // The kernel lets the superuser write anything: the bits decide for it.
    if (geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string fileToSave(const std::string& hostPath) {
    std::unique_ptr<char, decltype(&free)> real(realpath(hostPath.c_str(), nullptr), &free);
    return real ? std::string(real.get()) : hostPath;
}

int syncFolderOf(const std::string& hostPath) {
    int fd = ::open(folderOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // A file system that cannot flush a folder has nothing more to make last.
    return error == EINVAL ? 0 : error;
}

int replaceFile(const std::string& replaced, const std::string& replacement) {
    struct stat st;
    if (stat(replaced.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!callerMayWrite(replaced, st)) return EACCES;
    if (chmod(replacement.c_str(), st.st_mode & 0777) != 0) return errno;
    if (rename(replacement.c_str(), replaced.c_str()) != 0) return errno;
    // The new content stands under the name now: a folder that cannot be flushed
    // does not undo the save.
    syncFolderOf(replaced);
    return 0;
}

int moveFile(const std::string& from, const std::string& to, bool replaceExisting, bool durable) {
    int moved = replaceExisting ? rename(from.c_str(), to.c_str())
                                : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && !replaceExisting && (errno == EINVAL || errno == ENOSYS)) {
        // A file system or kernel without a rename that refuses to replace: the check stands alone.
        struct stat st;
        if (lstat(to.c_str(), &st) == 0) return EEXIST;
        moved = rename(from.c_str(), to.c_str());
    }
    if (moved != 0) return errno;
    if (durable) syncFolderOf(to);
    return 0;
}

int createFileBeside(const std::string& target, std::string* name) {
    static uint32_t serial = 0;
    const uint32_t seed = uint32_t(getpid()) << 16 ^ uint32_t(time(nullptr)) ^ uint32_t(clock());
    const std::string folder = folderOf(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char part[32];
        snprintf(part, sizeof part, "/.save-%08X.partial", unsigned(seed + 0x9E3779B9u * ++serial));
        *name = folder + part;
        int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

int saveFileWhole(const std::string& hostPath, const void* bytes, size_t size) {
    if (hostPath.empty()) return ENOENT;
    const std::string target = fileToSave(hostPath);
    struct stat st;
    const bool replacing = stat(target.c_str(), &st) == 0;
    if (replacing && S_ISDIR(st.st_mode)) return EISDIR;
    if (replacing && !callerMayWrite(target, st)) return EACCES;
    std::string temporary;
    int fd = createFileBeside(target, &temporary);
    if (fd < 0) return errno;
    int error = 0;
    writeUpTo(fd, bytes, size, &error);
    if (!error && fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error) error = replacing ? replaceFile(target, temporary) : moveFile(temporary, target, false, true);
    if (error) unlink(temporary.c_str());
    return error;
}

}  // namespace plat::kernel
