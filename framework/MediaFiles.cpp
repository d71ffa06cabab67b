#include "MediaFiles.h"

#include <cstring>

#include "StringUtilities.h"

namespace {

const char kMediaKey[] = "Software\\Varnholt\\Media";
const char kInstallPathValue[] = "Install Path";
const char kMediaSuffix[] = "\\Media\\";
const int kShortNameSize = MAX_PATH;

bool FileOpensForReading(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void BoundedCopy(char* destination, const char* source, int size) {
    const size_t length = strnlen(source, static_cast<size_t>(size) - 1);
    memcpy(destination, source, length);
    memset(destination + length, 0, static_cast<size_t>(size) - length);
}

}  // namespace

HRESULT GetSampleMediaFolder(char* destination, int sizeInBytes) {
    return ReadSampleMediaFolder(destination, sizeInBytes);
}

HRESULT ReadSampleMediaFolder(char* destination, int sizeInChars) {
    if (destination == nullptr || sizeInChars < 1) return E_INVALIDARG;
    destination[0] = 0;

    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMediaKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return E_FAIL;
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(sizeInChars);
    const LONG read =
        RegQueryValueExA(key, kInstallPathValue, nullptr, &type, reinterpret_cast<BYTE*>(destination), &bytes);
    destination[sizeInChars - 1] = 0;
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return E_FAIL;

    if (strlen(destination) + strlen(kMediaSuffix) >= static_cast<size_t>(sizeInChars)) return E_INVALIDARG;
    strcat(destination, kMediaSuffix);
    return S_OK;
}

HRESULT LocateMediaFile(char* destination, int sizeInBytes, const char* fileName) {
    return SearchMediaFile(destination, sizeInBytes, fileName);
}

HRESULT SearchMediaFile(char* destination, int sizeInChars, const char* fileName) {
    if (fileName == nullptr || destination == nullptr || sizeInChars < 1) return E_INVALIDARG;
    destination[0] = 0;
    char shortName[kShortNameSize] = "";

    char* filePart = nullptr;
    const DWORD length = GetFullPathNameA(fileName, static_cast<DWORD>(sizeInChars), destination, &filePart);
    if (length == 0 || length >= static_cast<DWORD>(sizeInChars)) return E_FAIL;
    if (filePart != nullptr) BoundedCopy(shortName, filePart, kShortNameSize);

    if (FileOpensForReading(destination)) return S_OK;

    if (shortName[0] != 0 && FileOpensForReading(shortName)) {
        BoundedCopy(destination, shortName, sizeInChars);
        return S_OK;
    }

    const HRESULT folder = ReadSampleMediaFolder(destination, sizeInChars);
    if (FAILED(folder)) return folder;
    if (strlen(destination) + strlen(shortName) >= static_cast<size_t>(sizeInChars)) return E_INVALIDARG;
    strcat(destination, shortName);
    if (FileOpensForReading(destination)) return S_OK;

    BoundedCopy(destination, fileName, sizeInChars);
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}
