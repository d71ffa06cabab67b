#include "StreamFiles.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdint>

namespace {

// A file on a disk, not a folder; with `noLink`, not a symbolic link either.
bool IsPlainFile(HANDLE file, bool noLink) {
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information)) return false;
    DWORD refused = FILE_ATTRIBUTE_DIRECTORY | (noLink ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    return (information.dwFileAttributes & refused) == 0;
}

std::FILE* StreamOf(HANDLE file, bool noLink, int flags, const char* mode) {
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    if (!IsPlainFile(file, noLink)) {
        CloseHandle(file);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, mode);
    if (!stream) _close(descriptor);
    return stream;
}

}  // namespace

std::FILE* OpenFileForReading(const char* path) {
    if (!path) return nullptr;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return StreamOf(file, false, _O_RDONLY | _O_BINARY, "rb");
}

std::FILE* OpenLogForAppending(const char* name) {
    HANDLE file = CreateFileA(name, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return StreamOf(file, true, _O_WRONLY | _O_APPEND | _O_TEXT, "a");
}
