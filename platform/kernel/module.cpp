// The program's module, libraries and process identity.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/handles.h"
#include "windows.h"

using namespace plat;

namespace {
// The program's own module handle: one fixed instance value.
const HMODULE kProgramModule = handleFromValue<HMODULE>((static_cast<uint32_t>(HandleKind::Instance) << kSerialBits) | 1);

std::string programPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return "murrelin";
    path[n] = 0;
    return path;
}
}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return kProgramModule;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module && module != kProgramModule) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) return 0;
    std::string path = programPath();
    DWORD n = static_cast<DWORD>(path.size());
    // Cut to fit and still terminated, reporting the cut.
    if (n >= size) {
        memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(fileName, path.c_str(), n + 1);
    return n;
}

// No other libraries exist here: the program's optional ones (shell32's readme
// launcher) are reported missing and it takes its documented fallback.
HMODULE WINAPI LoadLibraryA(LPCSTR) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}
BOOL WINAPI FreeLibrary(HMODULE) { return FALSE; }
FARPROC WINAPI GetProcAddress(HMODULE, LPCSTR) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

LPSTR WINAPI GetCommandLineA(void) {
    static std::string line = "\"" + programPath() + "\"";
    return line.data();
}

DWORD WINAPI GetCurrentThreadId(void) { return 1; }
DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }
HANDLE WINAPI GetCurrentProcess(void) { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }
VOID WINAPI ExitProcess(UINT exitCode) { exit(static_cast<int>(exitCode)); }

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    const char* value = name ? getenv(name) : nullptr;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    DWORD n = static_cast<DWORD>(strlen(value));
    if (!buffer || size <= n) return n + 1;
    memcpy(buffer, value, n + 1);
    return n;
}
