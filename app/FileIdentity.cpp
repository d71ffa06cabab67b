#include "FileIdentity.h"

#include <windows.h>

#include <cstdio>

namespace {

// A file that cannot be opened is known by where it would be.
std::string FullPathKey(const char* name) {
    std::string full(MAX_PATH, '\0');
    DWORD length = GetFullPathNameA(name, static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length >= full.size()) {
        full.assign(length, '\0');
        length = GetFullPathNameA(name, static_cast<DWORD>(full.size()), &full[0], nullptr);
    }
    // Without a full path (the current folder gone) the name stands for itself.
    full = length > 0 && length < full.size() ? full.substr(0, length) : std::string(name);
    for (char& c : full) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return "path " + full;
}

}  // namespace

std::string FileIdentityOf(const char* name) {
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION information;
        const BOOL known = GetFileInformationByHandle(file, &information);
        CloseHandle(file);
        if (known) {
            char key[48];
            std::snprintf(key, sizeof key, "file %08lx %08lx%08lx",
                          static_cast<unsigned long>(information.dwVolumeSerialNumber),
                          static_cast<unsigned long>(information.nFileIndexHigh),
                          static_cast<unsigned long>(information.nFileIndexLow));
            return key;
        }
    }
    return FullPathKey(name);
}
