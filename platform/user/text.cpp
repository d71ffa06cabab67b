// USER's own string helpers.
#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "windows.h"

// wsprintfA writes at most 1024 characters, as the platform documents.
int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer || !format) return 0;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, 1025, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = 0;
        return 0;
    }
    return n > 1024 ? 1024 : n;
}

// A pointer argument whose high word is zero is a single character.
LPSTR WINAPI CharUpperA(LPSTR text) {
    if (IS_INTRESOURCE(text)) return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(toupper(static_cast<int>(reinterpret_cast<ULONG_PTR>(text)))));
    for (char* p = text; *p; ++p) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    return text;
}

LPSTR WINAPI CharLowerA(LPSTR text) {
    if (IS_INTRESOURCE(text)) return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(tolower(static_cast<int>(reinterpret_cast<ULONG_PTR>(text)))));
    for (char* p = text; *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    return text;
}

LPSTR WINAPI CharNextA(LPCSTR text) { return const_cast<LPSTR>(*text ? text + 1 : text); }
