#include "SampleReadme.h"

#include <cstdio>
#include <cstring>

#include "StringUtilities.h"

namespace {

typedef HINSTANCE(WINAPI* ShellExecuteFn)(HWND, const char*, const char*, const char*, const char*, INT);

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool ReadInstallPath(char* destination, DWORD size) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Media", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD bytes = size;
    const LONG read =
        RegQueryValueExA(key, "Install Path", nullptr, &type, reinterpret_cast<BYTE*>(destination), &bytes);
    destination[size - 1] = 0;
    RegCloseKey(key);
    return read == ERROR_SUCCESS;
}

// Cuts the path at its last backslash; false when there is none.
bool CutAtLastBackslash(char* path) {
    char* last = strrchr(path, '\\');
    if (last == nullptr) return false;
    *last = 0;
    return true;
}

bool FindReadme(const char* sampleName, char* candidate, size_t candidateSize) {
    char installPath[MAX_PATH] = "";
    if (sampleName != nullptr && ReadInstallPath(installPath, sizeof(installPath))) {
        snprintf(candidate, candidateSize, "%s\\%s\\readme.txt", installPath, sampleName);
        if (FileExists(candidate)) return true;
    }

    char modulePath[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, modulePath, sizeof(modulePath));
    modulePath[sizeof(modulePath) - 1] = 0;
    char folder[MAX_PATH];
    CopyStringChars(folder, modulePath, sizeof(folder));
    const char* lastSlash = strrchr(modulePath, '\\');
    char baseName[MAX_PATH];
    CopyStringChars(baseName, lastSlash ? lastSlash + 1 : modulePath, sizeof(baseName));
    if (char* dot = strrchr(baseName, '.')) *dot = 0;
    CutAtLastBackslash(folder);

    char parent[MAX_PATH];
    CopyStringChars(parent, folder, sizeof(parent));
    CutAtLastBackslash(parent);
    char grandParent[MAX_PATH];
    CopyStringChars(grandParent, parent, sizeof(grandParent));
    CutAtLastBackslash(grandParent);

    snprintf(candidate, candidateSize, "%s\\%s\\readme.txt", parent, baseName);
    if (FileExists(candidate)) return true;
    const char* const folders[] = {folder, parent, grandParent};
    for (const char* base : folders) {
        snprintf(candidate, candidateSize, "%s\\readme.txt", base);
        if (FileExists(candidate)) return true;
    }
    return false;
}

}  // namespace

int OpenSampleReadme(HWND owner, const char* sampleName) {
    char candidate[1024];
    if (FindReadme(sampleName, candidate, sizeof(candidate))) {
        bool opened = false;
        if (HMODULE shell = LoadLibraryA("shell32.dll")) {
            // Through the generic function type: the address found is ShellExecuteA's.
            auto execute = reinterpret_cast<ShellExecuteFn>(
                reinterpret_cast<void (*)()>(GetProcAddress(shell, "ShellExecuteA")));
            if (execute != nullptr) {
                HINSTANCE result = execute(owner, "open", candidate, nullptr, nullptr, SW_SHOW);
                opened = reinterpret_cast<INT_PTR>(result) > 32;
            }
            FreeLibrary(shell);
        }
        if (opened) return 1;
    }
    return MessageBoxA(owner, "Could not find readme.txt", "Readme", MB_ICONEXCLAMATION | MB_OK);
}
