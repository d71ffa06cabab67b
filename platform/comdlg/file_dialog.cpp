// GetOpenFileNameA and GetSaveFileNameA as a modal dialog of ours: a file list filtered
// by the chosen filter pair, a folder list entered by double click, the name field,
// the filter list, OK and Cancel.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "comdlg/file_choice.h"

namespace plat::comdlg {
namespace {

enum ControlId {
    kNameLabel = 1090, kNameEdit = 1152, kFileList = 1120, kFolderLabel = 1091, kFolderPath = 1088,
    kFolderList = 1121, kTypeLabel = 1089, kTypeCombo = 1136,
};

DWORD& lastError() {
    static DWORD error = 0;
    return error;
}

PickerAnswerSource& answerSource() {
    static PickerAnswerSource source = nullptr;
    return source;
}

struct Session {
    OPENFILENAMEA* ofn = nullptr;
    DialogKind kind = DialogKind::Open;
    std::string folder;
    std::vector<FilterPair> filters;
    int filterIndex = 1;          // 1-based, into filters
    std::string typedPattern;     // a pattern typed into the name field overrides the filter
    bool failed = false;
    DWORD error = 0;
};

// A small in-memory dialog template (DLGTEMPLATE and items, UTF-16 texts).
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short cx, short cy, const std::string& title) {
        u32(style | DS_SETFONT);
        u32(0);
        countAt_ = bytes_.size();
        u16(0);
        u16(0), u16(0), u16(static_cast<WORD>(cx)), u16(static_cast<WORD>(cy));
        u16(0), u16(0);
        text(title);
        u16(8);
        text("MS Sans Serif");
    }
    void item(WORD atom, DWORD style, short x, short y, short cx, short cy, WORD id, const std::string& title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        u32(style | WS_CHILD | WS_VISIBLE);
        u32(0);
        u16(static_cast<WORD>(x)), u16(static_cast<WORD>(y)), u16(static_cast<WORD>(cx)), u16(static_cast<WORD>(cy));
        u16(id);
        u16(0xFFFF), u16(atom);
        text(title);
        u16(0);
        ++count_;
        std::memcpy(&bytes_[countAt_], &count_, sizeof count_);
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void u16(WORD v) {
        bytes_.push_back(static_cast<uint8_t>(v & 0xff));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(DWORD v) {
        u16(static_cast<WORD>(v & 0xffff));
        u16(static_cast<WORD>(v >> 16));
    }
    void text(const std::string& s) {
        for (unsigned char c : s) u16(c);
        u16(0);
    }
    std::vector<uint8_t> bytes_;
    size_t countAt_ = 0;
    WORD count_ = 0;
};

std::string currentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string textOf(HWND dialog, int id) {
    char buffer[1024];
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

const std::string& activePatterns(const Session& s) {
    static const std::string all = "*";
    if (!s.typedPattern.empty()) return s.typedPattern;
    if (s.filterIndex >= 1 && s.filterIndex <= static_cast<int>(s.filters.size())) return s.filters[s.filterIndex - 1].patterns;
    return all;
}

void refresh(HWND dialog, Session& s) {
    FolderListing listing = listFolder(s.folder, activePatterns(s));
    SendDlgItemMessageA(dialog, kFileList, LB_RESETCONTENT, 0, 0);
    for (auto& f : listing.files) SendDlgItemMessageA(dialog, kFileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    SendDlgItemMessageA(dialog, kFolderList, LB_RESETCONTENT, 0, 0);
    if (s.folder != "/") SendDlgItemMessageA(dialog, kFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    for (auto& f : listing.folders) {
        std::string shown = "[" + f + "]";
        SendDlgItemMessageA(dialog, kFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetDlgItemTextA(dialog, kFolderPath, s.folder.c_str());
}

void enterFolder(HWND dialog, Session& s, const std::string& path) {
    s.folder = absolutePath(path, s.folder);
    refresh(dialog, s);
}

void enterSelectedFolder(HWND dialog, Session& s) {
    int i = static_cast<int>(SendDlgItemMessageA(dialog, kFolderList, LB_GETCURSEL, 0, 0));
    if (i < 0) return;
    char buffer[1024];
    LRESULT n = SendDlgItemMessageA(dialog, kFolderList, LB_GETTEXTLEN, i, 0);
    if (n < 0 || n >= static_cast<LRESULT>(sizeof buffer)) return;
    SendDlgItemMessageA(dialog, kFolderList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
    std::string shown = buffer;
    if (shown.size() >= 2) enterFolder(dialog, s, shown.substr(1, shown.size() - 2));
}

void onOk(HWND dialog, Session& s) {
    if (GetFocus() == GetDlgItem(dialog, kFolderList)) {
        enterSelectedFolder(dialog, s);
        return;
    }
    std::string typed = textOf(dialog, kNameEdit);
    if (typed.empty()) return;
    if (typed.find_first_of("*?") != std::string::npos) {
        s.typedPattern = typed;
        refresh(dialog, s);
        return;
    }
    std::string path = absolutePath(typed, s.folder);
    if (isFolder(path)) {
        SetDlgItemTextA(dialog, kNameEdit, "");
        enterFolder(dialog, s, path);
        return;
    }
    switch (offerPath(*s.ofn, s.kind, typed, s.folder, s.filterIndex, dialog, &s.error)) {
    case Verdict::Accept: EndDialog(dialog, IDOK); break;
    case Verdict::Fail:
        s.failed = true;
        EndDialog(dialog, IDCANCEL);
        break;
    case Verdict::StayOpen:
        SetFocus(GetDlgItem(dialog, kNameEdit));
        SendDlgItemMessageA(dialog, kNameEdit, EM_SETSEL, 0, -1);
        break;
    }
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    Session* s = reinterpret_cast<Session*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<Session*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        for (auto& f : s->filters)
            SendDlgItemMessageA(dialog, kTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
        SendDlgItemMessageA(dialog, kTypeCombo, CB_SETCURSEL, s->filterIndex - 1, 0);
        std::string initial = s->ofn->lpstrFile ? std::string(s->ofn->lpstrFile, strnlen(s->ofn->lpstrFile, s->ofn->nMaxFile)) : "";
        std::replace(initial.begin(), initial.end(), '\\', '/');
        SetDlgItemTextA(dialog, kNameEdit, initial.substr(initial.find_last_of('/') + 1).c_str());
        refresh(dialog, *s);
        SetFocus(GetDlgItem(dialog, kNameEdit));
        SendDlgItemMessageA(dialog, kNameEdit, EM_SETSEL, 0, -1);
        return FALSE;
    }
    case WM_COMMAND: {
        if (!s) return FALSE;
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK) onOk(dialog, *s);
        else if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
        else if (id == kFileList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            int i = static_cast<int>(SendDlgItemMessageA(dialog, kFileList, LB_GETCURSEL, 0, 0));
            char buffer[1024];
            if (i >= 0 && SendDlgItemMessageA(dialog, kFileList, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof buffer)) {
                SendDlgItemMessageA(dialog, kFileList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
                SetDlgItemTextA(dialog, kNameEdit, buffer);
                if (code == LBN_DBLCLK) {
                    SetFocus(GetDlgItem(dialog, kNameEdit));
                    onOk(dialog, *s);
                }
            }
        } else if (id == kFolderList && code == LBN_DBLCLK) {
            enterSelectedFolder(dialog, *s);
        } else if (id == kTypeCombo && code == CBN_SELCHANGE) {
            s->filterIndex = static_cast<int>(SendDlgItemMessageA(dialog, kTypeCombo, CB_GETCURSEL, 0, 0)) + 1;
            s->typedPattern.clear();
            refresh(dialog, *s);
        }
        return TRUE;
    }
    }
    return FALSE;
}

std::string initialFolder(const OPENFILENAMEA& ofn) {
    std::string cwd = currentFolder();
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
        std::string dir = absolutePath(ofn.lpstrInitialDir, cwd);
        if (isFolder(dir)) return dir;
    }
    if (ofn.lpstrFile && *ofn.lpstrFile) {
        std::string given(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
        std::string dir = folderOfPath(absolutePath(given, cwd));
        if (given.find_first_of("/\\") != std::string::npos && isFolder(dir)) return dir;
    }
    return cwd;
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
    Session s;
    s.ofn = &ofn;
    s.kind = kind;
    s.folder = initialFolder(ofn);
    s.filters = readFilter(ofn.lpstrFilter);
    s.filterIndex = static_cast<int>(ofn.nFilterIndex);
    if (s.filterIndex < 1 || s.filterIndex > static_cast<int>(s.filters.size())) s.filterIndex = 1;

    PickerAnswer answer;
    if (answerSource() && answerSource()(kind, ofn, &answer)) {
        if (answer.cancel) return false;
        Verdict v = offerPath(ofn, kind, answer.path, s.folder, s.filterIndex, ofn.hwndOwner, &s.error);
        setExtendedError(s.error);
        return v == Verdict::Accept;
    }

    std::string title = ofn.lpstrTitle ? ofn.lpstrTitle : (kind == DialogKind::Open ? "Open" : "Save As");
    TemplateBuilder t(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 270, 134, title);
    t.item(0x82, SS_LEFT, 6, 6, 92, 9, kNameLabel, "File &name:");
    t.item(0x81, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 92, 12, kNameEdit, "");
    t.item(0x83, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 32, 92, 68, kFileList, "");
    t.item(0x82, SS_LEFT, 110, 6, 92, 9, kFolderLabel, "&Folders:");
    t.item(0x82, SS_LEFT | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 110, 17, 98, 9, kFolderPath, "");
    t.item(0x83, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 110, 32, 98, 68, kFolderList, "");
    t.item(0x82, SS_LEFT, 6, 104, 92, 9, kTypeLabel, "List files of &type:");
    t.item(0x85, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 114, 92, 80, kTypeCombo, "");
    t.item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 214, 6, 50, 14, IDOK, "OK");
    t.item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 214, 24, 50, 14, IDCANCEL, "Cancel");
    INT_PTR result = DialogBoxIndirectParamA(ofn.hInstance, t.get(), ofn.hwndOwner, FileDialogProc,
                                             reinterpret_cast<LPARAM>(&s));
    if (result == -1) {
        setExtendedError(CDERR_DIALOGFAILURE);
        return false;
    }
    if (s.failed) setExtendedError(s.error);
    return result == IDOK;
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
