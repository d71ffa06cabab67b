// The registry as the program sees it here: one key, HKEY_LOCAL_MACHINE
// "Software\Varnholt\Media", whose value "Install Path" names the folder that
// holds the media folder. Every other key is absent; nothing can be written.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/handles.h"
#include "windows.h"

using namespace plat;

namespace {

struct OpenKey {
    bool media = false;
};

HandleTable<OpenKey>& keys() {
    static HandleTable<OpenKey> table(HandleKind::RegistryKey);
    return table;
}

bool isMediaKey(const char* subKey) {
    std::string k = subKey ? subKey : "";
    for (char& c : k)
        if (c == '/') c = '\\';
    while (!k.empty() && k.back() == '\\') k.pop_back();
    return strcasecmp(k.c_str(), "Software\\Varnholt\\Media") == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string programFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return "";
    path[n] = 0;
    std::string s(path);
    return s.substr(0, s.find_last_of('/'));
}

}  // namespace

namespace plat::registry {

// MURRELIN_INSTALL_PATH when set; else the program's folder when a Media folder
// lies beside it (an installed tree); else the build tree's folder.
std::string installPath() {
    if (const char* env = getenv("MURRELIN_INSTALL_PATH"); env && *env) return env;
    std::string folder = programFolder();
    if (!folder.empty() && isDirectory(folder + "/Media")) return folder;
#ifdef MURRELIN_BUILD_INSTALL_PATH
    return MURRELIN_BUILD_INSTALL_PATH;
#else
    return folder;
#endif
}

}  // namespace plat::registry

LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey* parent = keys().get(key);
    bool media = (key == HKEY_LOCAL_MACHINE && isMediaKey(subKey)) || (parent && parent->media && (!subKey || !*subKey));
    if (!media) return ERROR_FILE_NOT_FOUND;
    auto open = std::make_unique<OpenKey>();
    open->media = true;
    *result = handleFromValue<HKEY>(keys().add(std::move(open)));
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) { return RegOpenKeyExA(key, subKey, 0, KEY_READ, result); }

LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                               const struct _SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
    LSTATUS status = RegOpenKeyExA(key, subKey, 0, access, result);
    if (status == ERROR_SUCCESS && disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return status == ERROR_SUCCESS ? status : ERROR_ACCESS_DENIED;
}

LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    OpenKey* open = keys().get(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!open->media || !valueName || strcasecmp(valueName, "Install Path") != 0) return ERROR_FILE_NOT_FOUND;
    std::string value = plat::registry::installPath();
    DWORD needed = static_cast<DWORD>(value.size() + 1);
    if (type) *type = REG_SZ;
    if (!dataSize) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (!data) {
        *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    memcpy(data, value.c_str(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR, DWORD, DWORD, const BYTE*, DWORD) {
    return keys().get(key) ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;
}

LSTATUS WINAPI RegCloseKey(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT || key == HKEY_USERS)
        return ERROR_SUCCESS;
    return keys().remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
