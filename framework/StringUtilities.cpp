#include "StringUtilities.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

HRESULT CopyStringChars(char* destination, const char* source, int sizeInChars) {
    if (destination == nullptr || source == nullptr || sizeInChars < 1) return E_INVALIDARG;
    strncpy(destination, source, static_cast<size_t>(sizeInChars));
    destination[sizeInChars - 1] = 0;
    return S_OK;
}

HRESULT CopyStringBytes(char* destination, const char* source, int sizeInBytes) {
    return CopyStringChars(destination, source, sizeInBytes);
}

HRESULT AnsiToWide(WCHAR* destination, const char* source, int sizeInWideChars) {
    if (destination == nullptr || source == nullptr || sizeInWideChars < 1) return E_INVALIDARG;
    const int written = MultiByteToWideChar(CP_ACP, 0, source, -1, destination, sizeInWideChars);
    destination[sizeInWideChars - 1] = 0;
    return written == 0 ? E_FAIL : S_OK;
}

HRESULT WideToAnsi(char* destination, const WCHAR* source, int sizeInBytes) {
    if (destination == nullptr || source == nullptr || sizeInBytes < 1) return E_INVALIDARG;
    const int written = WideCharToMultiByte(CP_ACP, 0, source, -1, destination, sizeInBytes, nullptr, nullptr);
    destination[sizeInBytes - 1] = 0;
    return written == 0 ? E_FAIL : S_OK;
}

HRESULT TextToAnsi(char* destination, const char* source, int sizeInChars) {
    return CopyStringChars(destination, source, sizeInChars);
}

HRESULT TextToWide(WCHAR* destination, const char* source, int sizeInWideChars) {
    if (destination == nullptr || source == nullptr || sizeInWideChars < 1) return E_INVALIDARG;
    return AnsiToWide(destination, source, sizeInWideChars);
}

HRESULT WideToText(char* destination, const WCHAR* source, int sizeInChars) {
    if (destination == nullptr || source == nullptr || sizeInChars < 1) return E_INVALIDARG;
    return WideToAnsi(destination, source, sizeInChars);
}

HRESULT AnsiToWideBytes(WCHAR* destination, const char* source, int sizeInBytes) {
    return AnsiToWide(destination, source, sizeInBytes / 2);
}

HRESULT TextToWideBytes(WCHAR* destination, const char* source, int sizeInBytes) {
    return TextToWide(destination, source, sizeInBytes / 2);
}

HRESULT WideToAnsiBytes(char* destination, const WCHAR* source, int sizeInBytes) {
    return WideToAnsi(destination, source, sizeInBytes);
}

HRESULT TextToAnsiBytes(char* destination, const char* source, int sizeInBytes) {
    return TextToAnsi(destination, source, sizeInBytes);
}

HRESULT WideToTextBytes(char* destination, const WCHAR* source, int sizeInBytes) {
    return WideToText(destination, source, sizeInBytes);
}

HRESULT GuidFromText(const char* text, GUID* guid) {
    if (text == nullptr || guid == nullptr) return E_INVALIDARG;
    unsigned int data1 = 0, data2 = 0, data3 = 0, bytes[8] = {};
    const int fields = sscanf(text, "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}", &data1, &data2, &data3, &bytes[0],
                              &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7]);
    if (fields != 11) {
        memset(guid, 0, sizeof(GUID));
        return E_FAIL;
    }
    guid->Data1 = static_cast<DWORD>(data1);
    guid->Data2 = static_cast<WORD>(data2);
    guid->Data3 = static_cast<WORD>(data3);
    for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<BYTE>(bytes[i]);
    return S_OK;
}

HRESULT GuidToText(const GUID* guid, char* destination, int sizeInChars) {
    if (guid == nullptr || destination == nullptr || sizeInChars < 1) return E_INVALIDARG;
    const int length = snprintf(destination, static_cast<size_t>(sizeInChars),
                                "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                                static_cast<unsigned>(guid->Data1), guid->Data2, guid->Data3, guid->Data4[0],
                                guid->Data4[1], guid->Data4[2], guid->Data4[3], guid->Data4[4], guid->Data4[5],
                                guid->Data4[6], guid->Data4[7]);
    if (length < 0 || length >= sizeInChars) return E_FAIL;
    return S_OK;
}

HRESULT GuidToTextBytes(const GUID* guid, char* destination, int sizeInBytes) {
    return GuidToText(guid, destination, sizeInBytes);
}

void TraceFormatted(const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    buffer[sizeof(buffer) - 1] = 0;
    OutputDebugStringA(buffer);
}
