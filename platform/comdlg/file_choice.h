// What the file dialogs share: the filter list, folder listings, and the checks and
// copying that end a dialog with a chosen path.
#pragma once
#include <string>
#include <vector>

#include "commdlg.h"

namespace plat::comdlg {

struct FilterPair {
    std::string description;
    std::string patterns;  // "*.bmp;*.dib"
};
// Reads the double-zero-terminated pairs of lpstrFilter.
std::vector<FilterPair> readFilter(const char* filter);
// Case-insensitive match against one or more patterns separated by ';'.
bool matchesPatterns(const std::string& name, const std::string& patterns);

struct FolderListing {
    std::vector<std::string> folders;  // without "." and ".."
    std::vector<std::string> files;
};
FolderListing listFolder(const std::string& folder, const std::string& patterns);

std::string joinPath(const std::string& folder, const std::string& name);
std::string folderOfPath(const std::string& path);
std::string absolutePath(const std::string& path, const std::string& base);
// Whether the name starts at the root ('/' or '\', after a drive prefix).
bool isAbsolute(const std::string& given);
bool isFolder(const std::string& path);
bool fileExists(const std::string& path);

// Which kind of dialog is asking.
enum class DialogKind { Open, Save };

// Outcome of offering a path to the dialog's checks.
enum class Verdict { Accept, StayOpen, Fail };

// Applies the default extension and the flags' checks (asking the user through
// message boxes owned by `owner` where the flags say so), and on acceptance writes
// the path, offsets, title and filter index into the structure. `error` receives
// the extended error of a failure.
Verdict offerPath(OPENFILENAMEA& ofn, DialogKind kind, const std::string& typed, const std::string& folder,
                  int filterIndex, HWND owner, DWORD* error);

void setExtendedError(DWORD code);

// An answer given from outside the dialog (the automation interface): a path, or a cancel.
struct PickerAnswer {
    bool cancel = false;
    std::string path;
};
// When set and it returns true, the dialog takes that answer instead of showing itself.
using PickerAnswerSource = bool (*)(DialogKind kind, const OPENFILENAMEA& ofn, PickerAnswer* answer);
void setPickerAnswerSource(PickerAnswerSource source);

// The modal dialog of ours: returns true with the structure filled, false on cancel
// or failure (the extended error set).
bool runFileDialog(OPENFILENAMEA& ofn, DialogKind kind);

}  // namespace plat::comdlg
