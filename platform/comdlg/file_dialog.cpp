// GetOpenFileNameA and GetSaveFileNameA: the structure's checks, an answer given from
// outside (the automation), else the Explorer-style dialog.
#include <algorithm>
#include <cstring>

#include "comdlg/explorer_dialog.h"
#include "comdlg/starting_folder.h"

namespace plat::comdlg {
namespace {

DWORD& lastError() {
    static DWORD error = 0;
    return error;
}

PickerAnswerSource& answerSource() {
    static PickerAnswerSource source = nullptr;
    return source;
}

bool validate(const OPENFILENAMEA* ofn) {
    if (!ofn) {
        setExtendedError(CDERR_INITIALIZATION);
        return false;
    }
    const DWORD size = ofn->lStructSize;
    // The full structure, the one ending at the template name, or their 32-bit sizes.
    if (size != sizeof(OPENFILENAMEA) && size != OPENFILENAME_SIZE_VERSION_400A && size != 76 && size != 88) {
        setExtendedError(CDERR_STRUCTSIZE);
        return false;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
        setExtendedError(CDERR_NOHOOK);
        return false;
    }
    if ((ofn->Flags & OFN_ENABLETEMPLATE) && !ofn->hInstance) {
        setExtendedError(CDERR_NOHINSTANCE);
        return false;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        setExtendedError(CDERR_INITIALIZATION);
        return false;
    }
    return true;
}

}  // namespace

void setExtendedError(DWORD code) { lastError() = code; }
void setPickerAnswerSource(PickerAnswerSource source) { answerSource() = source; }

bool runFileDialog(OPENFILENAMEA& ofn, DialogKind kind) {
    setExtendedError(0);
    const std::string folder = startingFolder(ofn);
    int filterIndex = static_cast<int>(ofn.nFilterIndex);
    if (filterIndex < 1 || filterIndex > static_cast<int>(readFilter(ofn.lpstrFilter).size())) filterIndex = 1;

    PickerAnswer answer;
    if (answerSource() && answerSource()(kind, ofn, &answer)) {
        if (answer.cancel) return false;
        DWORD error = 0;
        Verdict v = offerPath(ofn, kind, answer.path, folder, filterIndex, ofn.hwndOwner, &error);
        setExtendedError(error);
        if (v != Verdict::Accept) return false;
        rememberChosenFile(ofn.lpstrFile);
        return true;
    }

    ExplorerOutcome shown = showExplorerDialog(ofn, kind, folder, filterIndex);
    INT_PTR result = shown.result;
    if (result == -1) {
        setExtendedError(CDERR_DIALOGFAILURE);
        return false;
    }
    if (shown.failed) setExtendedError(shown.error);
    if (result != IDOK) return false;
    rememberChosenFile(ofn.lpstrFile);
    return true;
}

}  // namespace plat::comdlg

using namespace plat::comdlg;

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    if (!validate(ofn)) return FALSE;
    return runFileDialog(*ofn, DialogKind::Open) ? TRUE : FALSE;
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) {
    if (!validate(ofn)) return FALSE;
    return runFileDialog(*ofn, DialogKind::Save) ? TRUE : FALSE;
}

DWORD WINAPI CommDlgExtendedError(void) { return lastError(); }

short WINAPI GetFileTitleA(LPCSTR file, LPSTR title, WORD size) {
    if (!file) return -1;
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty()) return -1;
    if (!title || size < name.size() + 1) return static_cast<short>(name.size() + 1);
    std::memcpy(title, name.c_str(), name.size() + 1);
    return 0;
}
