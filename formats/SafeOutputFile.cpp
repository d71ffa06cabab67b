#include "SafeOutputFile.h"

#include <windows.h>

#include <cstdio>

#include "StreamFiles.h"

namespace {

const int kNameAttempts = 100;

// "FOLDER/" of a path, or "" for a bare name.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SafeOutputFile::~SafeOutputFile() {
    if (stream_) {
        abandon();
        close();
    }
}

bool SafeOutputFile::open(const char* path) {
    if (stream_) {
        abandon();
        close();
    }
    failed_ = false;
    abandoned_ = false;
    if (!path || !*path) return false;
    target_ = path;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    // A name of our own in the target's folder, made by this open: an existing file or
    // link is never written through, whatever its name.
    static DWORD serial = 0;
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".save-%08lX.partial", static_cast<unsigned long>(seed + 0x9E3779B9u * ++serial));
        temporary_ = FolderPart(target_) + name;
        stream_ = CreateNewFileForWriting(temporary_.c_str());
        if (stream_ || GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return stream_ != nullptr;
}

bool SafeOutputFile::write(const void* bytes, size_t size) {
    if (!stream_ || failed_) return false;
    if (size != 0 && std::fwrite(bytes, 1, size, stream_) != size) failed_ = true;
    return !failed_;
}

void SafeOutputFile::abandon() { abandoned_ = true; }

bool SafeOutputFile::close() {
    if (!stream_) return false;
    if (std::fflush(stream_) != 0) failed_ = true;
    if (std::fclose(stream_) != 0) failed_ = true;
    stream_ = nullptr;
    if (!failed_ && !abandoned_) {
        // The new file takes the place, and the permissions, of the one it replaces.
        const bool replacing = GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
        const BOOL moved = replacing ? ReplaceFileA(target_.c_str(), temporary_.c_str(), nullptr, 0, nullptr, nullptr)
                                     : MoveFileA(temporary_.c_str(), target_.c_str());
        if (moved) return true;
        failed_ = true;
    }
    DeleteFileA(temporary_.c_str());
    return false;
}
