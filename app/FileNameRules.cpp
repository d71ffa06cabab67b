#include "FileNameRules.h"

#include <windows.h>

#include <cctype>
#include <cstring>

namespace {

char* LastSeparator(char* path) {
    char* backslash = strrchr(path, '\\');
    char* slash = strrchr(path, '/');
    return backslash > slash ? backslash : slash;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The name made absolute against the current folder; "" when that cannot be done.
std::string FullPathOf(const char* name) {
    char buffer[1024];
    const DWORD length = GetFullPathNameA(name, sizeof buffer, buffer, nullptr);
    return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

}  // namespace

bool Is3dsName(const char* title) {
    const size_t length = title ? strlen(title) : 0;
    if (length < 3) return false;
    const char* end = title + length - 3;
    return end[0] == '3' && tolower(static_cast<unsigned char>(end[1])) == 'd' &&
           tolower(static_cast<unsigned char>(end[2])) == 's';
}

bool IsXSaveName(const char* title) {
    const size_t length = title ? strlen(title) : 0;
    return length > 0 && !Is3dsName(title) && (title[length - 1] == 'x' || title[length - 1] == 'X');
}

const char* TitleOfPath(const char* path) {
    const char* backslash = strrchr(path, '\\');
    const char* slash = strrchr(path, '/');
    const char* last = backslash > slash ? backslash : slash;
    return last ? last + 1 : path;
}

void CutToFolder(char* path) {
    char* last = LastSeparator(path);
    if (last) *last = '\0';
}

std::string ImageNameForSavedFile(const char* image, const char* savedFile) {
    if (!image || !image[0] || !savedFile) return image ? image : "";
    const std::string full = FullPathOf(image);
    const std::string saved = FullPathOf(savedFile);
    const size_t cut = saved.find_last_of("\\/");
    if (full.empty() || cut == std::string::npos || full.size() <= cut + 1) return image;
    for (size_t i = 0; i <= cut; ++i) {
        const bool same = IsSeparator(saved[i]) ? IsSeparator(full[i]) : saved[i] == full[i];
        if (!same) return image;
    }
    return full.substr(cut + 1);
}
