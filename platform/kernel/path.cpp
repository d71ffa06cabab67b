#include "kernel/path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <vector>

namespace plat::kernel {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string plainSeparators(const char* name) {
    std::string s(name ? name : "");
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') s.erase(0, 2);
    return s;
}

// Finds each missing component in its folder regardless of case.
std::string resolveCase(const std::string& path) {
    if (path.empty() || exists(path)) return path;
    std::string done = path[0] == '/' ? "/" : "";
    size_t pos = path[0] == '/' ? 1 : 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string candidate = done + part;
        if (!exists(candidate)) {
            DIR* dir = opendir(done.empty() ? "." : done.c_str());
            if (dir) {
                while (dirent* e = readdir(dir)) {
                    if (strcasecmp(e->d_name, part.c_str()) == 0) {
                        candidate = done + e->d_name;
                        break;
                    }
                }
                closedir(dir);
            }
        }
        done = candidate;
        if (next < path.size()) done += '/';
    }
    return done;
}

}  // namespace

std::string hostPath(const char* name) { return resolveCase(plainSeparators(name)); }

std::string absolutePath(const char* name) {
    std::string s = plainSeparators(name);
    if (s.empty() || s[0] != '/') {
        // A relative name has no place once the current folder is gone.
        char cwd[4096];
        if (!getcwd(cwd, sizeof(cwd))) return std::string();
        s = std::string(cwd) + "/" + s;
    }
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t next = s.find('/', pos);
        if (next == std::string::npos) next = s.size();
        std::string part = s.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    if (out.empty()) out = "/";
    // A trailing separator names the folder itself and stays.
    if (s.size() > 1 && s.back() == '/' && out != "/") out += '/';
    return out;
}

std::string withBackslashes(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace plat::kernel
