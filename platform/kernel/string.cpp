// Strings and arithmetic of the kernel: MulDiv, code-page conversion, lstr*.
#include <strings.h>

#include <cstdint>
#include <cstring>

#include "windows.h"

int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    // Rounded half away from zero, as the platform does.
    int64_t half = (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t result = magnitude / (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
    if (negative) result = -result;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

// The system code page here is Windows-1252's lower half plus Latin-1: one byte, one character.
int WINAPI MultiByteToWideChar(UINT, DWORD, LPCSTR source, int sourceLength, LPWSTR destination, int destinationLength) {
    if (!source || sourceLength == 0 || destinationLength < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int n = sourceLength < 0 ? static_cast<int>(strlen(source)) + 1 : sourceLength;
    if (destinationLength == 0) return n;
    if (!destination || destinationLength < n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (int i = 0; i < n; ++i) destination[i] = static_cast<WCHAR>(static_cast<unsigned char>(source[i]));
    return n;
}

int WINAPI WideCharToMultiByte(UINT, DWORD, LPCWSTR source, int sourceLength, LPSTR destination, int destinationLength,
                               LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    if (!source || sourceLength == 0 || destinationLength < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int n = sourceLength;
    if (n < 0) {
        n = 0;
        while (source[n]) ++n;
        ++n;
    }
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    if (destinationLength == 0) return n;
    if (!destination || destinationLength < n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t c = static_cast<uint32_t>(source[i]);
        if (c > 0xFF) {
            destination[i] = defaultChar ? *defaultChar : '?';
            if (usedDefaultChar) *usedDefaultChar = TRUE;
        } else {
            destination[i] = static_cast<char>(c);
        }
    }
    return n;
}

int WINAPI lstrlenA(LPCSTR text) { return text ? static_cast<int>(strlen(text)) : 0; }
LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source) {
    if (!destination || !source) return nullptr;
    return strcpy(destination, source);
}
LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int maxLength) {
    if (!destination || !source || maxLength <= 0) return destination;
    int i = 0;
    for (; i < maxLength - 1 && source[i]; ++i) destination[i] = source[i];
    destination[i] = 0;
    return destination;
}
LPSTR WINAPI lstrcatA(LPSTR destination, LPCSTR source) {
    if (!destination || !source) return nullptr;
    return strcat(destination, source);
}
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
    int r = strcmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    int r = strcasecmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
