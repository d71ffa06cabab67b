#include "comdlg/folder_changes.h"

#include <dirent.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "comdlg/file_choice.h"
#include "kernel/file_replacement.h"

namespace plat::comdlg {
namespace {

constexpr char kNewFolder[] = "New Folder";
constexpr char kRefusedCharacters[] = "\\/:*?\"<>|";

// Whether an entry other than `except` has the name, in any letter case.
bool nameTaken(const std::string& folder, const std::string& name, const std::string& except = "") {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool taken = false;
    while (dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0 && except != e->d_name) {
            taken = true;
            break;
        }
    }
    closedir(dir);
    return taken;
}

// The platform's own sentence for the system's reason.
std::string reasonOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "Access is denied.";
    case EROFS: return "The media is write protected.";
    case ENOENT:
    case ENOTDIR: return "The system cannot find the path specified.";
    case ENOSPC:
    case EDQUOT: return "There is not enough space on the disk.";
    case ENAMETOOLONG: return "The filename or extension is too long.";
    default: return std::string(std::strerror(error)) + ".";
    }
}

// The name typed without the spaces before it, nor the dots and spaces after it, which the
// platform's shell drops.
std::string trimmed(const std::string& typed) {
    const size_t first = typed.find_first_not_of(' ');
    const size_t last = typed.find_last_not_of(". ");
    if (first == std::string::npos || last == std::string::npos || last < first) return "";
    return typed.substr(first, last - first + 1);
}

bool hasRefusedCharacter(const std::string& name) {
    for (unsigned char c : name)
        if (c < 32 || std::strchr(kRefusedCharacters, c)) return true;
    return false;
}

}  // namespace

FolderChange makeNewFolder(const std::string& folder) {
    FolderChange out;
    int error = 0;
    std::string name = kNewFolder;
    for (int n = 2; n < 100000; ++n) {
        if (!nameTaken(folder, name)) {
            if (mkdir(joinPath(folder, name).c_str(), 0777) == 0) {
                out.done = true;
                out.name = name;
                return out;
            }
            error = errno;
            if (error != EEXIST) break;
        }
        name = std::string(kNewFolder) + " (" + std::to_string(n) + ")";
    }
    out.refusal = "Unable to create the folder \"" + name + "\" in " + folder + ".\n" + reasonOf(error);
    return out;
}

FolderChange renameEntry(const std::string& folder, const std::string& from, const std::string& typed) {
    FolderChange out;
    const std::string name = trimmed(typed);
    const bool blank = typed.find_first_not_of(' ') == std::string::npos;
    if (blank || name == from) {
        out.done = true;
        out.name = from;
        return out;
    }
    if (hasRefusedCharacter(name)) {
        out.refusal = "A file name cannot contain any of the following characters:\n\\ / : * ? \" < > |";
        return out;
    }
    if (name.empty()) {  // dots alone
        out.refusal = "Cannot rename " + from + ": The filename, directory name, or volume label syntax is incorrect.";
        return out;
    }
    const std::string exists = "Cannot rename " + from +
                               ": A file with the name you specified already exists. Specify a different file name.";
    if (nameTaken(folder, name, from)) {
        out.refusal = exists;
        return out;
    }
    // Nothing is replaced that may have come to hold the new name meanwhile.
    const int error = kernel::moveFile(joinPath(folder, from), joinPath(folder, name), false, false);
    if (error == EEXIST || error == ENOTEMPTY) {
        out.refusal = exists;
        return out;
    }
    if (error) {
        out.refusal = "Cannot rename " + from + ": " + reasonOf(error);
        return out;
    }
    out.done = true;
    out.name = name;
    return out;
}

}  // namespace plat::comdlg
