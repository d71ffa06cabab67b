// Files: CreateFileA and friends over file descriptors; the folder calls; the C runtime
// names that hand a file handle over to a descriptor and a stream.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/handles.h"
#include "io.h"
#include "kernel/error.h"
#include "kernel/file_replacement.h"
#include "kernel/kernel_objects.h"
#include "kernel/path.h"
#include "kernel/plain_file.h"

using namespace plat;
using namespace plat::kernel;

namespace plat::kernel {

HandleTable<KernelObject>& kernelObjects() {
    static HandleTable<KernelObject> table(HandleKind::File);
    return table;
}

}  // namespace plat::kernel

namespace {

KernelObject* fileOf(HANDLE h) {
    KernelObject* o = kernelObjects().get(h);
    if (!o || o->fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return o;
}

bool fail(int error) {
    SetLastError(errorFromErrno(error));
    return false;
}

void fillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATAA* data) {
    *data = WIN32_FIND_DATAA{};
    struct stat st;
    std::string full = folder + "/" + name;
    if (stat(full.c_str(), &st) == 0) {
        data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        uint64_t size = static_cast<uint64_t>(st.st_size);
        data->nFileSizeLow = static_cast<DWORD>(size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    }
    snprintf(data->cFileName, sizeof(data->cFileName), "%s", name.c_str());
}

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flagsAndAttributes,
                          HANDLE) {
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = hostPath(name);
    bool append = (access & FILE_APPEND_DATA) && !(access & (GENERIC_WRITE | GENERIC_ALL));
    bool read = access & (GENERIC_READ | GENERIC_ALL), write = append || (access & (GENERIC_WRITE | GENERIC_ALL));
    int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if (append) flags |= O_APPEND;
    // A symbolic link is not followed: opening one fails, as a link here is no file of its own.
    if (flagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) flags |= O_NOFOLLOW;
    struct stat st;
    bool existed = stat(path.c_str(), &st) == 0;
    // Nor is a read-only file opened for writing, whoever asks.
    if (existed && (S_ISDIR(st.st_mode) || (write && S_ISREG(st.st_mode) && !callerMayWrite(path, st)))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // Only regular files are read: a folder, FIFO, device or socket is refused (EACCES).
    // Without O_NONBLOCK, opening a FIFO to write waits for a reader for ever.
    int fd = read ? openPlainFile(path.c_str(), flags, 0666) : open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        // A link refused by O_NOFOLLOW, a socket, or a FIFO that has no reader to write to.
        DWORD error = errno == ELOOP || errno == ENXIO ? ERROR_ACCESS_DENIED : errorFromErrno(errno);
        // A missing folder on the way is a path error, not a file error.
        if (errno == ENOENT) {
            std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
            struct stat fs;
            if (!folder.empty() && stat(folder.c_str(), &fs) != 0) error = ERROR_PATH_NOT_FOUND;
        }
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto object = std::make_unique<KernelObject>();
    object->fd = fd;
    object->path = path;
    uint32_t value = kernelObjects().add(std::move(object));
    SetLastError((existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)) ? ERROR_ALREADY_EXISTS : 0);
    return handleFromValue<HANDLE>(value);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD readCount, LPOVERLAPPED) {
    if (readCount) *readCount = 0;
    KernelObject* o = fileOf(file);
    if (!o || (!buffer && toRead)) return FALSE;
    int error = 0;
    const DWORD total = static_cast<DWORD>(readUpTo(o->fd, buffer, toRead, &error));
    if (error) return fail(error);
    if (readCount) *readCount = total;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
    if (written) *written = 0;
    KernelObject* o = fileOf(file);
    if (!o || (!buffer && toWrite)) return FALSE;
    int error = 0;
    const DWORD total = static_cast<DWORD>(writeUpTo(o->fd, buffer, toWrite, &error));
    if (error) return fail(error);
    if (written) *written = total;
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    KernelObject* o = fileOf(file);
    struct stat st;
    if (!o || fstat(o->fd, &st) != 0) return INVALID_FILE_SIZE;
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(0);
    return static_cast<DWORD>(size);
}

DWORD WINAPI GetFileType(HANDLE file) {
    KernelObject* o = fileOf(file);
    struct stat st;
    if (!o || fstat(o->fd, &st) != 0) return FILE_TYPE_UNKNOWN;
    SetLastError(0);
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return FILE_TYPE_DISK;
    if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? FILE_TYPE_PIPE : FILE_TYPE_UNKNOWN;
}

BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
    KernelObject* o = fileOf(file);
    struct stat st;
    if (!o || !information) return FALSE;
    if (fstat(o->fd, &st) != 0) return fail(errno);
    *information = BY_HANDLE_FILE_INFORMATION{};
    information->dwFileAttributes = S_ISDIR(st.st_mode)          ? FILE_ATTRIBUTE_DIRECTORY
                                    : callerMayWrite(o->path, st) ? FILE_ATTRIBUTE_NORMAL
                                                                  : FILE_ATTRIBUTE_READONLY;
    const uint64_t size = static_cast<uint64_t>(st.st_size), index = static_cast<uint64_t>(st.st_ino);
    information->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
    information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(size);
    information->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
    information->nFileIndexLow = static_cast<DWORD>(index);
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
    KernelObject* o = fileOf(file);
    if (!o) return INVALID_SET_FILE_POINTER;
    int64_t offset = distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance) : distance;
    int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    off_t pos = lseek(o->fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
    SetLastError(0);
    return static_cast<DWORD>(pos);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
    KernelObject* o = fileOf(file);
    if (!o) return FALSE;
    off_t pos = lseek(o->fd, 0, SEEK_CUR);
    return ftruncate(o->fd, pos) == 0 ? TRUE : fail(errno);
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
    KernelObject* o = fileOf(file);
    if (!o) return FALSE;
    return fsync(o->fd) == 0 ? TRUE : fail(errno);
}

// The file's path with every symbolic link on the way resolved: a host path.
DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR buffer, DWORD size, DWORD) {
    KernelObject* o = fileOf(file);
    if (!o) return 0;
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", o->fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0 || target[0] != '/') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    const DWORD length = static_cast<DWORD>(n);
    if (!buffer || size <= length) return length + 1;
    memcpy(buffer, target, length);
    buffer[length] = '\0';
    return length;
}

BOOL WINAPI CloseHandle(HANDLE object) {
    auto o = kernelObjects().remove(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (o->fd >= 0) close(o->fd);
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR name) {
    if (!name) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (stat(hostPath(name).c_str(), &st) != 0) {
        SetLastError(errorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    // A FIFO, device or socket: nothing a save replaces.
    if (!replaceableKind(st)) return FILE_ATTRIBUTE_DEVICE;
    return callerMayWrite(hostPath(name), st) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL WINAPI DeleteFileA(LPCSTR name) { return name && unlink(hostPath(name).c_str()) == 0 ? TRUE : fail(errno); }

BOOL WINAPI CopyFileA(LPCSTR existing, LPCSTR newName, BOOL failIfExists) {
    if (!existing || !newName) return fail(EINVAL);
    FILE* in = fopen(hostPath(existing).c_str(), "rb");
    if (!in) return fail(errno);
    std::string target = hostPath(newName);
    if (failIfExists && access(target.c_str(), F_OK) == 0) {
        fclose(in);
        return fail(EEXIST);
    }
    FILE* out = fopen(target.c_str(), "wb");
    if (!out) {
        fclose(in);
        return fail(errno);
    }
    char buffer[65536];
    size_t n;
    bool ok = true;
    while ((n = fread(buffer, 1, sizeof(buffer), in)) > 0) ok = ok && fwrite(buffer, 1, n, out) == n;
    fclose(in);
    ok = (fclose(out) == 0) && ok;
    return ok ? TRUE : fail(ENOSPC);
}

BOOL WINAPI MoveFileA(LPCSTR existing, LPCSTR newName) { return MoveFileExA(existing, newName, 0); }

// With MOVEFILE_WRITE_THROUGH the move is on the disk when the call returns.
BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags) {
    if (!existing || !newName) return fail(EINVAL);
    const int error = moveFile(hostPath(existing), hostPath(newName), (flags & MOVEFILE_REPLACE_EXISTING) != 0,
                               (flags & MOVEFILE_WRITE_THROUGH) != 0);
    return error == 0 ? TRUE : fail(error);
}

// The replacement takes the replaced file's name and its permission bits, on the disk when
// the call returns; the replaced file must be a file that exists and that the caller may
// write. No backup is made.
BOOL WINAPI ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD, LPVOID, LPVOID) {
    if (!replaced || !replacement || backup) return fail(EINVAL);
    const int error = replaceFile(hostPath(replaced), hostPath(replacement));
    return error == 0 ? TRUE : fail(error);
}

BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
    if (!name) return fail(EINVAL);
    if (mkdir(hostPath(name).c_str(), 0755) == 0) return TRUE;
    if (errno == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return fail(errno == ENOENT ? ENOTDIR : errno);
}

BOOL WINAPI RemoveDirectoryA(LPCSTR name) { return name && rmdir(hostPath(name).c_str()) == 0 ? TRUE : fail(errno); }

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = hostPath(pattern);
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
    if (mask == "*.*") mask = "*";
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto object = std::make_unique<KernelObject>();
    while (dirent* e = readdir(dir))
        if (fnmatch(mask.c_str(), e->d_name, FNM_CASEFOLD) == 0) object->findNames.emplace_back(e->d_name);
    closedir(dir);
    if (object->findNames.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    object->path = folder;
    fillFindData(folder, object->findNames[0], data);
    object->findNext = 1;
    return handleFromValue<HANDLE>(kernelObjects().add(std::move(object)));
}

BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    KernelObject* o = kernelObjects().get(find);
    if (!o || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (o->findNext >= o->findNames.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    fillFindData(o->path, o->findNames[o->findNext++], data);
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) { return CloseHandle(find); }

DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string full = absolutePath(name);
    if (full.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // Names written with '\' come back with '\', so the program's own path splitting works.
    if (strchr(name, '\\')) full = withBackslashes(full);
    DWORD length = static_cast<DWORD>(full.size());
    if (!buffer || size <= length) return length + 1;
    memcpy(buffer, full.c_str(), length + 1);
    if (filePart) {
        char* last = buffer;
        for (char* p = buffer; *p; ++p)
            if (*p == '/' || *p == '\\') last = p + 1;
        *filePart = *last ? last : nullptr;
    }
    return length;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof(cwd))) return 0;
    DWORD length = static_cast<DWORD>(strlen(cwd));
    if (!buffer || size <= length) return length + 1;
    memcpy(buffer, cwd, length + 1);
    return length;
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
    if (!path) return fail(EINVAL);
    return chdir(hostPath(path).c_str()) == 0 ? TRUE : fail(errno);
}

DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) {
    const char* tmp = getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/";
    DWORD length = static_cast<DWORD>(path.size());
    if (!buffer || size <= length) return length + 1;
    memcpy(buffer, path.c_str(), length + 1);
    return length;
}

// With `unique` 0 the file is made, readable by its owner only (the saving rules' side file).
UINT WINAPI GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!path || !tempFileName) return 0;
    if (unique) {
        char pre[4] = {};
        snprintf(pre, sizeof(pre), "%s", prefix ? prefix : "");
        const size_t length = strlen(path);
        const bool joined = !length || path[length - 1] == '/' || path[length - 1] == '\\';
        snprintf(tempFileName, MAX_PATH, "%s%s%s%04X.TMP", path, joined ? "" : "/", pre, unique & 0xFFFF);
        return unique;
    }
    std::string name;
    const int fd = createSideFile(*path ? hostPath(path) : std::string(), prefix ? prefix : "", &name);
    if (fd < 0 || name.size() >= MAX_PATH) {
        SetLastError(fd < 0 ? errorFromErrno(errno) : ERROR_INVALID_NAME);
        if (fd >= 0) {
            close(fd);
            unlink(name.c_str());
        }
        return 0;
    }
    close(fd);
    memcpy(tempFileName, name.c_str(), name.size() + 1);
    return static_cast<UINT>(strtoul(name.substr(name.size() - 8, 4).c_str(), nullptr, 16));
}

int _open_osfhandle(intptr_t handle, int) {
    HANDLE file = reinterpret_cast<HANDLE>(handle);
    KernelObject* o = fileOf(file);
    if (!o) return -1;
    int fd = o->fd;
    o->fd = -1;
    kernelObjects().remove(file);
    return fd;
}

int _close(int descriptor) { return close(descriptor); }

FILE* _fdopen(int descriptor, const char* mode) {
    std::string plain;
    for (const char* c = mode ? mode : ""; *c; ++c)
        if (*c != 't' && *c != 'b') plain += *c;
    return fdopen(descriptor, plain.c_str());
}
