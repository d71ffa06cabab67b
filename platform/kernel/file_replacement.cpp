#include "kernel/file_replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "kernel/plain_file.h"

namespace plat::kernel {
namespace {

// The side files of the layer's own writers; the program names its own through GetTempFileNameA.
const char kSideFilePrefix[] = ".sv";
// As many links as the kernel follows in one path before it calls them a loop.
const int kMostLinks = 40;
const char kAccessAclName[] = "system.posix_acl_access";

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string realPathOf(const std::string& path) {
    std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
    return real ? std::string(real.get()) : std::string();
}

// The target's owner and group where the caller may give them (the superuser always;
// anyone else the group, where they belong to it), its access ACL, then its bits: the
// side file is widened only now that it holds the content.
int takeTargetsAccess(int fd, const std::string& target, const struct stat& st) {
    if (geteuid() == 0) {
        if (fchown(fd, st.st_uid, st.st_gid) != 0) return errno;
    } else if (fchown(fd, uid_t(-1), st.st_gid) != 0 && errno != EPERM) {
        return errno;
    }
    std::vector<char> acl(256);
    ssize_t size;
    while ((size = getxattr(target.c_str(), kAccessAclName, acl.data(), acl.size())) < 0 && errno == ERANGE)
        acl.resize(acl.size() * 2);
    if (size > 0 && fsetxattr(fd, kAccessAclName, acl.data(), size_t(size), 0) != 0) return errno;
    if (size < 0 && errno != ENODATA && errno != ENOTSUP) return errno;
    return fchmod(fd, st.st_mode & 0777) == 0 ? 0 : errno;
}

// The side file, complete, flushed and given the target's access, takes its place.
int renameOver(const std::string& side, const std::string& target) {
    if (rename(side.c_str(), target.c_str()) != 0) return errno;
    // The new content stands under the name now: a folder that cannot be flushed
    // does not undo the save.
    syncFolderOf(target);
    return 0;
}

}  // namespace

bool callerMayWrite(const std::string& hostPath, const struct stat& st) {
    if (!(st.st_mode & S_IWUSR)) return false;
    // The kernel lets the superuser write anything else.
    return geteuid() == 0 || faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) == 0;
}

bool replaceableKind(const struct stat& st) { return S_ISREG(st.st_mode); }

int fileToSave(const std::string& hostPath, std::string* target) {
    std::string path = hostPath;
    for (int links = 0;; ++links) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMostLinks) return ELOOP;
        std::vector<char> leadsTo(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t length = readlink(path.c_str(), leadsTo.data(), leadsTo.size());
        if (length < 0) return errno;
        if (size_t(length) == leadsTo.size()) return ENAMETOOLONG;
        const std::string next(leadsTo.data(), size_t(length));
        path = next[0] == '/' ? next : folderOf(path) + "/" + next;
    }
    // The folders on the way resolved too; the file itself may not be there yet.
    const std::string folder = realPathOf(folderOf(path));
    if (folder.empty()) return errno;
    *target = (folder == "/" ? "" : folder) + "/" + leafOf(path);
    return 0;
}

int refusalToReplace(const std::string& target, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!replaceableKind(st) || !callerMayWrite(target, st)) return EACCES;
    return 0;
}

int syncFolderOf(const std::string& hostPath) {
    int fd = ::open(folderOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // A file system that cannot flush a folder has nothing more to make last.
    return error == EINVAL ? 0 : error;
}

int createSideFile(const std::string& folder, const std::string& prefix, std::string* name) {
    static unsigned serial = 0;
    const unsigned seed = unsigned(getpid()) ^ unsigned(time(nullptr)) ^ unsigned(clock()) ^ (++serial * 0x9E37u);
    const bool joined = folder.empty() || folder.back() == '/' || folder.back() == '\\';
    for (unsigned attempt = 0; attempt < 0xFFFF; ++attempt) {
        char part[16];
        snprintf(part, sizeof part, "%04X.TMP", (seed + attempt) % 0xFFFF + 1);
        *name = folder + (joined ? "" : "/") + prefix.substr(0, 3) + part;
        int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int replaceFile(const std::string& replaced, const std::string& replacement) {
    struct stat st, side;
    if (stat(replaced.c_str(), &st) != 0) return errno;
    if (int refused = refusalToReplace(replaced, st)) return refused;
    int fd = ::open(replacement.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    int error = fstat(fd, &side) != 0 ? errno : replaceableKind(side) ? 0 : EACCES;
    if (!error) error = takeTargetsAccess(fd, replaced, st);
    ::close(fd);
    return error ? error : renameOver(replacement, replaced);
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

int saveFileWhole(const std::string& hostPath, const void* bytes, size_t size) {
    if (hostPath.empty()) return ENOENT;
    std::string target;
    if (int error = fileToSave(hostPath, &target)) return error;
    struct stat st;
    bool made = false;
    if (stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return errno;
        // Made empty as any new file is (the folder's default ACL, the umask), then replaced.
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return errno;
        made = fstat(fd, &st) == 0;
        ::close(fd);
        if (!made) return errno;
    }
    int error = refusalToReplace(target, st);
    std::string side;
    int fd = error ? -1 : createSideFile(folderOf(target), kSideFilePrefix, &side);
    if (!error && fd < 0) error = errno;
    if (!error) {
        writeUpTo(fd, bytes, size, &error);
        if (!error && fsync(fd) != 0) error = errno;
        if (!error) error = takeTargetsAccess(fd, target, st);
        if (::close(fd) != 0 && !error) error = errno;
        if (!error) error = renameOver(side, target);
        if (error) unlink(side.c_str());
    }
    if (error && made) unlink(target.c_str());
    return error;
}

}  // namespace plat::kernel
