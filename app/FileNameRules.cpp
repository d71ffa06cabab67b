#include "FileNameRules.h"

#include <cctype>
#include <cstring>

namespace {

char* LastSeparator(char* path) {
    char* backslash = strrchr(path, '\\');
    char* slash = strrchr(path, '/');
    return backslash > slash ? backslash : slash;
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
