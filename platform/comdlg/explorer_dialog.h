// The Explorer-style file dialog that GetOpenFileNameA and GetSaveFileNameA show.
#pragma once
#include <string>

#include "comdlg/file_choice.h"

namespace plat::comdlg {

// Control identifiers, the platform's own for this dialog.
enum ExplorerControl {
    kLookInLabel = 1091,
    kLookInCombo = 1137,
    kUpButton = 0xA001,
    kNewFolderButton = 0xA002,
    kFileList = 1120,
    kNameLabel = 1090,
    kNameEdit = 1152,
    kTypeLabel = 1089,
    kTypeCombo = 1136,
    kReadOnlyCheck = 1040,
};

struct ExplorerOutcome {
    INT_PTR result = IDCANCEL;  // IDOK with the structure filled, IDCANCEL, or -1: no dialog
    bool failed = false;        // ended by a failure, with `error` the extended error
    DWORD error = 0;
};

// Shows the dialog modally over the structure's owner, starting in `folder` with the
// 1-based filter `filterIndex` chosen.
ExplorerOutcome showExplorerDialog(OPENFILENAMEA& ofn, DialogKind kind, const std::string& folder, int filterIndex);

}  // namespace plat::comdlg
