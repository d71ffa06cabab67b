#include "comdlg/starting_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "comdlg/file_choice.h"

namespace plat::comdlg {
namespace {

struct DialogHistory {
    bool used = false;             // a file dialog has been shown (or answered) before
    std::string firstInitialDir;   // what the first one was given as lpstrInitialDir
    std::string lastChosenFolder;  // the folder of the file the last dialog ended with
};

DialogHistory& history() {
    static DialogHistory h;
    return h;
}

// "" when the current folder is gone (deleted while the program was in it).
std::string currentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// A null lpstrInitialDir and an empty one both name no folder.
std::string initialDirOf(const OPENFILENAMEA& ofn) { return ofn.lpstrInitialDir ? ofn.lpstrInitialDir : ""; }

// The folder that lpstrFile names before its file name, or "" when it names none.
std::string folderInFileField(const OPENFILENAMEA& ofn, const std::string& cwd) {
    if (!ofn.lpstrFile) return "";
    const std::string given(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    if (given.find_first_of("/\\") == std::string::npos) return "";
    if (cwd.empty() && !isAbsolute(given)) return "";
    return folderOfPath(absolutePath(given, cwd));
}

// Whether the folder holds a file that one of the filter's patterns matches (any file
// without a filter).
bool holdsFilteredFile(const std::string& folder, const char* filter) {
    std::string patterns;
    for (const FilterPair& pair : readFilter(filter)) patterns += (patterns.empty() ? "" : ";") + pair.patterns;
    return !listFolder(folder, patterns.empty() ? "*" : patterns).files.empty();
}

}  // namespace

std::string startingFolder(const OPENFILENAMEA& ofn) {
    DialogHistory& h = history();
    const std::string initialDir = initialDirOf(ofn);
    const bool sameAsFirst = h.used && initialDir == h.firstInitialDir;
    if (!h.used) {
        h.used = true;
        h.firstInitialDir = initialDir;
    }
    const std::string cwd = currentFolder();
    if (sameAsFirst && isFolder(h.lastChosenFolder)) return h.lastChosenFolder;
    const std::string named = folderInFileField(ofn, cwd);
    if (isFolder(named)) return named;
    if (!initialDir.empty() && (!cwd.empty() || isAbsolute(initialDir))) {
        const std::string dir = absolutePath(initialDir, cwd);
        if (isFolder(dir)) return dir;
    }
    if (initialDir.empty() && !cwd.empty() && holdsFilteredFile(cwd, ofn.lpstrFilter)) return cwd;
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home) && isFolder(home)) return absolutePath(home, "/");
    return cwd;
}

void rememberChosenFile(const std::string& path) { history().lastChosenFolder = folderOfPath(path); }

void forgetChosenFolders() { history() = DialogHistory{}; }

}  // namespace plat::comdlg
