#include "SafeOutputFile.h"

#include <windows.h>

#include <cstdio>

namespace {

const int kNameAttempts = 100;
// The most one WriteFile call is given.
const DWORD kLargestWrite = 1u << 30;

// "FOLDER\" of a path, or "" for a bare name.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a save under `path` writes: where a link of that name leads; the name
// itself when nothing of that name exists yet (or its final path cannot be told).
std::string FileToSave(const char* path) {
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::string resolved;
    const DWORD size = GetFinalPathNameByHandleA(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size != 0) {
        resolved.resize(size);
        const DWORD length = GetFinalPathNameByHandleA(file, &resolved[0], size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        resolved.resize(length < size ? length : 0);
    }
    CloseHandle(file);
    if (resolved.empty()) return path;
    // The final path comes in its long form ("\\?\C:\..." or "\\?\UNC\server\..."):
    // back to the plain form every file call takes.
    if (resolved.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + resolved.substr(8);
    if (resolved.compare(0, 4, "\\\\?\\") == 0) return resolved.substr(4);
    return resolved;
}

// Whether the file may be written, asked as writing it would: a read-only file, or
// one the user has no right to write, refuses.
bool MayWrite(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    target_ = FileToSave(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !MayWrite(target_)) return false;
    // A name of our own beside the target, made by this open: an existing file or
    // link is never written through, whatever its name.
    static DWORD serial = 0;
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".save-%08lX.partial", static_cast<unsigned long>(seed + 0x9E3779B9u * ++serial));
        temporary_ = FolderPart(target_) + name;
        HANDLE file = CreateFileA(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            file_ = file;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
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
    if (!failed_ && !abandoned_) {
        // The new file takes the place, and the permissions, of the one it replaces.
        const bool replacing = GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
        const BOOL moved = replacing ? ReplaceFileA(target_.c_str(), temporary_.c_str(), nullptr, 0, nullptr, nullptr)
                                     : MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH);
        if (moved) return true;
        failed_ = true;
    }
    DeleteFileA(temporary_.c_str());
    return false;
}
