#include "SafeOutputFile.h"

#include <windows.h>

#include <cstdio>

namespace {

// The side files' names begin so: hidden where a leading dot hides a name.
const char kSideFilePrefix[] = ".sv";
// The most one WriteFile call is given.
const DWORD kLargestWrite = 1u << 30;

// "FOLDER\" of a path, or "" for a bare name.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path of an open file, links on the way followed, in the plain form every file
// call takes; "" when it cannot be told.
std::string FinalPathOf(HANDLE file) {
    std::string resolved;
    const DWORD size = GetFinalPathNameByHandleA(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size != 0) {
        resolved.resize(size);
        const DWORD length = GetFinalPathNameByHandleA(file, &resolved[0], size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        resolved.resize(length < size ? length : 0);
    }
    // The final path comes in its long form ("\\?\C:\..." or "\\?\UNC\server\..."):
    // back to the plain form.
    if (resolved.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + resolved.substr(8);
    if (resolved.compare(0, 4, "\\\\?\\") == 0) return resolved.substr(4);
    return resolved;
}

// Whether the file may be written, asked as writing it would: a read-only file, or
// one the user has no right to write, refuses.
bool MayWrite(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

SafeOutputFile::~SafeOutputFile() {
    if (isOpen()) {
        abandon();
        close();
    }
}

bool SafeOutputFile::open(const char* path) {
    if (isOpen()) {
        abandon();
        close();
    }
    failed_ = false;
    abandoned_ = false;
    made_ = false;
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // Only a file is replaced: not a folder, a device or a pipe, nor a name whose links
    // lead nowhere they can be followed.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() != ERROR_FILE_NOT_FOUND
                                              : (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && !MayWrite(path)) return false;
    // The file the name leads to, through links; one not there yet is made empty, where
    // a link of that name leads, and replaced like any other.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    made_ = GetLastError() != ERROR_ALREADY_EXISTS;
    target_ = FinalPathOf(file);
    CloseHandle(file);
    if (target_.empty()) target_ = path;
    // A name of our own beside the target, made by this call: an existing file or link
    // is never written through.
    char name[MAX_PATH];
    const std::string folder = FolderPart(target_);
    if (GetTempFileNameA(folder.empty() ? "." : folder.c_str(), kSideFilePrefix, 0, name) != 0) {
        temporary_ = name;
        file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            file_ = file;
            return true;
        }
        const DWORD error = GetLastError();
        DeleteFileA(name);
        SetLastError(error);
    }
    ForgetMadeTarget();
    return false;
}

bool SafeOutputFile::write(const void* bytes, size_t size) {
    if (!isOpen() || failed_) return false;
    const char* from = static_cast<const char*>(bytes);
    while (size != 0) {
        const DWORD part = size < kLargestWrite ? static_cast<DWORD>(size) : kLargestWrite;
        DWORD written = 0;
        if (!WriteFile(file_, from, part, &written, nullptr) || written != part) {
            failed_ = true;
            break;
        }
        from += part;
        size -= part;
    }
    return !failed_;
}

void SafeOutputFile::abandon() { abandoned_ = true; }

bool SafeOutputFile::close() {
    if (!isOpen()) return false;
    // On the disk before it takes the old file's place: a power cut leaves one or the other.
    if (!failed_ && !abandoned_ && !FlushFileBuffers(file_)) failed_ = true;
    if (!CloseHandle(file_)) failed_ = true;
    file_ = nullptr;
    // The new file takes the place, the owner and the permissions of the one it replaces.
    if (!failed_ && !abandoned_ && ReplaceFileA(target_.c_str(), temporary_.c_str(), nullptr, 0, nullptr, nullptr))
        return true;
    if (!abandoned_) failed_ = true;
    DeleteFileA(temporary_.c_str());
    ForgetMadeTarget();
    return false;
}

void SafeOutputFile::ForgetMadeTarget() {
    if (made_) DeleteFileA(target_.c_str());
    made_ = false;
}
