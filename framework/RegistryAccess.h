// Typed readers and writers of registry values, each with a default for a
// value that is missing or of another type.
#pragma once
#include <windows.h>

HRESULT ReadRegistryString(HKEY key, const char* valueName, char* destination, int sizeInChars,
                           const char* defaultText);
HRESULT ReadRegistryStringBytes(HKEY key, const char* valueName, char* destination, int sizeInBytes,
                                const char* defaultText);
HRESULT WriteRegistryString(HKEY key, const char* valueName, const char* text);
HRESULT ReadRegistryDword(HKEY key, const char* valueName, DWORD* destination, DWORD defaultValue);
HRESULT WriteRegistryDword(HKEY key, const char* valueName, DWORD value);
HRESULT ReadRegistryBool(HKEY key, const char* valueName, BOOL* destination, BOOL defaultValue);
HRESULT WriteRegistryBool(HKEY key, const char* valueName, BOOL value);
HRESULT ReadRegistryGuid(HKEY key, const char* valueName, GUID* destination, const GUID& defaultGuid);
HRESULT WriteRegistryGuid(HKEY key, const char* valueName, const GUID& guid);
