// The thread's last-error value.
#include "kernel/error.h"

#include <cerrno>
#include <cstdio>

namespace {
thread_local DWORD lastError = 0;
}

namespace plat::kernel {
DWORD errorFromErrno(int error) {
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOSPC: return ERROR_WRITE_FAULT;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    default: return ERROR_INVALID_FUNCTION;
    }
}
}  // namespace plat::kernel

DWORD WINAPI GetLastError(void) { return lastError; }
VOID WINAPI SetLastError(DWORD error) { lastError = error; }

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*) {
    char text[256];
    if (flags & FORMAT_MESSAGE_FROM_STRING)
        snprintf(text, sizeof(text), "%s", source ? static_cast<const char*>(source) : "");
    else
        snprintf(text, sizeof(text), "Error %lu.\r\n", static_cast<unsigned long>(messageId));
    DWORD n = static_cast<DWORD>(strlen(text));
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        char* copy = static_cast<char*>(LocalAlloc(LMEM_FIXED, n + 1));
        if (!copy) return 0;
        memcpy(copy, text, n + 1);
        *reinterpret_cast<char**>(buffer) = copy;
        return n;
    }
    if (!buffer || size <= n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(buffer, text, n + 1);
    return n;
}
