// The changes a file dialog makes in the folder it shows: a new folder, and an entry
// renamed in place. Names are told apart without regard to letter case, as the
// platform's are, so "new folder" takes the name "New Folder".
#pragma once
#include <string>

namespace plat::comdlg {

struct FolderChange {
    bool done = false;
    std::string name;     // the entry's name afterwards
    std::string refusal;  // when not done: the box's text, saying why
};

// Makes "New Folder" in `folder`, or "New Folder (2)", "(3)" ... when the name is taken.
FolderChange makeNewFolder(const std::string& folder);

// Renames the entry `from` of `folder` to the name typed, without the spaces before it nor
// the dots and spaces after it. An empty name, or the entry's own, changes nothing and is done. A name with a
// character the platform refuses, or one another entry has, is refused; nothing is
// ever replaced.
FolderChange renameEntry(const std::string& folder, const std::string& from, const std::string& typed);

}  // namespace plat::comdlg
