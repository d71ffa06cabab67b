#include "comdlg/file_choice.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace plat::comdlg {
namespace {

bool wildcard(const char* p, const char* s) {
    for (; *p; ++p, ++s) {
        if (*p == '*') {
            while (p[1] == '*') ++p;
            if (!p[1]) return true;
            for (; *s; ++s)
                if (wildcard(p + 1, s)) return true;
            return false;
        }
        if (!*s) return false;
        if (*p != '?' && tolower(static_cast<unsigned char>(*p)) != tolower(static_cast<unsigned char>(*s))) return false;
    }
    return *s == 0;
}

}  // namespace

std::vector<FilterPair> readFilter(const char* filter) {
    std::vector<FilterPair> out;
    if (!filter) return out;
    const char* p = filter;
    // Pairs until an empty description; a description without pattern ends the list too.
    for (int guard = 0; *p && guard < 256; ++guard) {
        FilterPair pair;
        pair.description = p;
        p += pair.description.size() + 1;
        if (!*p) break;
        pair.patterns = p;
        p += pair.patterns.size() + 1;
        out.push_back(pair);
    }
    return out;
}

bool matchesPatterns(const std::string& name, const std::string& patterns) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!one.empty() && one.front() == ' ') one.erase(one.begin());
        if (one == "*.*") one = "*";  // the platform's "all files", dotted or not
        if (!one.empty() && wildcard(one.c_str(), name.c_str())) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

FolderListing listFolder(const std::string& folder, const std::string& patterns) {
    FolderListing out;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (isFolder(joinPath(folder, name))) out.folders.push_back(name);
        else if (matchesPatterns(name, patterns)) out.files.push_back(name);
    }
    closedir(dir);
    auto byName = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
    std::sort(out.folders.begin(), out.folders.end(), byName);
    std::sort(out.files.begin(), out.files.end(), byName);
    return out;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string folderOfPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes `path` absolute against `base`, with "." and ".." resolved; '\' counts as '/'.
std::string absolutePath(const std::string& given, const std::string& base) {
    std::string path = given;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':') path = path.substr(2);  // a drive prefix means nothing here
    if (path.empty() || path[0] != '/') path = joinPath(base, path);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string out;
    for (auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

bool isAbsolute(const std::string& given) {
    const size_t at = given.size() >= 2 && given[1] == ':' ? 2 : 0;  // after a drive prefix
    return given.size() > at && (given[at] == '/' || given[at] == '\\');
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

Verdict offerPath(OPENFILENAMEA& ofn, DialogKind kind, const std::string& typed, const std::string& folder,
                  int filterIndex, HWND owner, DWORD* error) {
    *error = 0;
    const DWORD flags = ofn.Flags;
    const char* caption = ofn.lpstrTitle ? ofn.lpstrTitle : (kind == DialogKind::Open ? "Open" : "Save As");
    auto pathDoesNotExist = [&](const std::string& shown) {
        MessageBoxA(owner, (shown + "\nPath does not exist.\nCheck the path and try again.").c_str(), caption,
                    MB_OK | MB_ICONEXCLAMATION);
        return Verdict::StayOpen;
    };
    // Without a folder of its own (the current one was deleted) a relative name names nothing.
    if (folder.empty() && !isAbsolute(typed)) return pathDoesNotExist(typed);
    std::string path = absolutePath(typed, folder);
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty()) return Verdict::StayOpen;
    // The default extension, at most three characters of it, when the name has none.
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt && name.find('.') == std::string::npos) {
        std::string ext(ofn.lpstrDefExt, strnlen(ofn.lpstrDefExt, 3));
        if (!ext.empty() && (kind == DialogKind::Save || fileExists(path + "." + ext) || !fileExists(path))) {
            path += "." + ext;
            name += "." + ext;
        }
    }
    const std::string shownName = typed.empty() ? name : typed;
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !isFolder(folderOfPath(path)))
        return pathDoesNotExist(shownName);
    const bool exists = fileExists(path);
    if (kind == DialogKind::Open && (flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBoxA(owner, (shownName + "\nFile not found.\nCheck the file name and try again.").c_str(),
                    ofn.lpstrTitle ? ofn.lpstrTitle : "Open", MB_OK | MB_ICONEXCLAMATION);
        return Verdict::StayOpen;
    }
    if ((flags & OFN_CREATEPROMPT) && !exists) {
        int answer = MessageBoxA(owner, (shownName + "\nThis file does not exist.\nCreate the file?").c_str(),
                                 ofn.lpstrTitle ? ofn.lpstrTitle : (kind == DialogKind::Open ? "Open" : "Save As"),
                                 MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) return Verdict::StayOpen;
    }
    if (kind == DialogKind::Save && (flags & OFN_OVERWRITEPROMPT) && exists) {
        int answer = MessageBoxA(owner, (shownName + " already exists.\nDo you want to replace it?").c_str(),
                                 ofn.lpstrTitle ? ofn.lpstrTitle : "Save As", MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES) return Verdict::StayOpen;
    }
    // The buffer must hold the path and its terminator; if not, its first word
    // receives the size it needed.
    if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile) {
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
        }
        *error = FNERR_BUFFERTOOSMALL;
        return Verdict::Fail;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    const size_t nameAt = path.find_last_of('/') + 1;
    ofn.nFileOffset = static_cast<WORD>(nameAt);
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameAt) ofn.nFileExtension = static_cast<WORD>(path.size());
    else if (dot + 1 == path.size()) ofn.nFileExtension = 0;
    else ofn.nFileExtension = static_cast<WORD>(dot + 1);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        size_t n = std::min<size_t>(name.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, name.data(), n);
        ofn.lpstrFileTitle[n] = 0;
    }
    if (filterIndex > 0) ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    if (!(flags & OFN_NOCHANGEDIR)) {
        std::string folderPath = folderOfPath(path);
        if (!folderPath.empty()) SetCurrentDirectoryA(folderPath.c_str());
    }
    return Verdict::Accept;
}

}  // namespace plat::comdlg
