#include "RegistryAccess.h"

#include <cstring>

#include "StringUtilities.h"

// A value that cannot be read leaves the default in place and reports S_FALSE,
// so callers can tell a stored value from a fallback.

namespace {

bool ReadTypedValue(HKEY key, const char* valueName, DWORD expectedType, void* destination, DWORD size,
                    bool exactSize) {
    DWORD type = 0;
    DWORD bytes = size;
    if (RegQueryValueExA(key, valueName, nullptr, &type, static_cast<BYTE*>(destination), &bytes) != ERROR_SUCCESS)
        return false;
    return type == expectedType && (!exactSize || bytes == size);
}

HRESULT WriteValue(HKEY key, const char* valueName, DWORD type, const void* data, DWORD size) {
    return RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS ? S_OK
                                                                                                            : E_FAIL;
}

}  // namespace

HRESULT ReadRegistryString(HKEY key, const char* valueName, char* destination, int sizeInChars,
                           const char* defaultText) {
    if (valueName == nullptr || destination == nullptr || defaultText == nullptr || sizeInChars < 1)
        return E_INVALIDARG;
    if (ReadTypedValue(key, valueName, REG_SZ, destination, static_cast<DWORD>(sizeInChars), false)) {
        destination[sizeInChars - 1] = 0;
        return S_OK;
    }
    CopyStringChars(destination, defaultText, sizeInChars);
    return S_FALSE;
}

HRESULT ReadRegistryStringBytes(HKEY key, const char* valueName, char* destination, int sizeInBytes,
                                const char* defaultText) {
    return ReadRegistryString(key, valueName, destination, sizeInBytes, defaultText);
}

HRESULT WriteRegistryString(HKEY key, const char* valueName, const char* text) {
    if (valueName == nullptr || text == nullptr) return E_INVALIDARG;
    return WriteValue(key, valueName, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

HRESULT ReadRegistryDword(HKEY key, const char* valueName, DWORD* destination, DWORD defaultValue) {
    if (valueName == nullptr || destination == nullptr) return E_INVALIDARG;
    DWORD value = 0;
    if (ReadTypedValue(key, valueName, REG_DWORD, &value, sizeof(value), true)) {
        *destination = value;
        return S_OK;
    }
    *destination = defaultValue;
    return S_FALSE;
}

HRESULT WriteRegistryDword(HKEY key, const char* valueName, DWORD value) {
    if (valueName == nullptr) return E_INVALIDARG;
    return WriteValue(key, valueName, REG_DWORD, &value, sizeof(value));
}

HRESULT ReadRegistryBool(HKEY key, const char* valueName, BOOL* destination, BOOL defaultValue) {
    if (valueName == nullptr || destination == nullptr) return E_INVALIDARG;
    DWORD value = 0;
    const HRESULT result = ReadRegistryDword(key, valueName, &value, static_cast<DWORD>(defaultValue));
    *destination = static_cast<BOOL>(value);
    return result;
}

HRESULT WriteRegistryBool(HKEY key, const char* valueName, BOOL value) {
    return WriteRegistryDword(key, valueName, static_cast<DWORD>(value));
}

HRESULT ReadRegistryGuid(HKEY key, const char* valueName, GUID* destination, const GUID& defaultGuid) {
    if (valueName == nullptr || destination == nullptr) return E_INVALIDARG;
    GUID value;
    if (ReadTypedValue(key, valueName, REG_BINARY, &value, sizeof(GUID), true)) {
        *destination = value;
        return S_OK;
    }
    *destination = defaultGuid;
    return S_FALSE;
}

HRESULT WriteRegistryGuid(HKEY key, const char* valueName, const GUID& guid) {
    if (valueName == nullptr) return E_INVALIDARG;
    return WriteValue(key, valueName, REG_BINARY, &guid, sizeof(GUID));
}
