// The Explorer-style file dialog: a "Look in" ("Save in") list of the folder and its ancestors with an
// Up button and a "Create New Folder" button, one list of folders (first) and files, each with
// its icon, the name field that takes a name, a relative or absolute path, a folder or a pattern
// as typed, the filter list, Open or Save, Cancel, and "Open as read-only" unless
// OFN_HIDEREADONLY hides it. Enter opens, a double click enters a folder or opens a file,
// Backspace in the list goes up, F2 names the list's entry anew in place. A new folder
// appears selected, its name ready to be typed over.
#include "comdlg/explorer_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "comdlg/dialog_template_builder.h"
#include "comdlg/file_icons.h"
#include "comdlg/folder_changes.h"
#include "comdlg/label_edit.h"

namespace plat::comdlg {
namespace {

constexpr LPARAM kFolderItem = 1;
constexpr LPARAM kFileItem = 0;
// Posted by the edit box that names an entry in place when it ends.
constexpr UINT kLabelDone = WM_APP + 1;

struct Session {
    OPENFILENAMEA* ofn = nullptr;
    DialogKind kind = DialogKind::Open;
    std::string folder;
    std::vector<FilterPair> filters;
    int filterIndex = 1;       // 1-based, into filters
    std::string typedPattern;  // a pattern typed into the name field overrides the filter
    std::vector<std::string> lookIn;  // the folder's ancestors, root first, the folder last
    WNDPROC listProc = nullptr;       // the file list's own procedure
    HWND labelEdit = nullptr;         // the edit box naming an entry in place, while there is one
    std::string labelFolder;          // the folder and the name of the entry it names
    std::string labelName;
    ExplorerOutcome outcome;
};

std::string textOf(HWND dialog, int id) {
    char buffer[1024];
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

Session* sessionOf(HWND dialog) { return reinterpret_cast<Session*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

const std::string& activePatterns(const Session& s) {
    static const std::string all = "*";
    if (!s.typedPattern.empty()) return s.typedPattern;
    if (s.filterIndex >= 1 && s.filterIndex <= static_cast<int>(s.filters.size())) return s.filters[s.filterIndex - 1].patterns;
    return all;
}

std::vector<std::string> ancestorsOf(const std::string& folder) {
    std::vector<std::string> out{"/"};
    size_t at = 0;
    while ((at = folder.find('/', at + 1)) != std::string::npos) out.push_back(folder.substr(0, at));
    if (folder != "/") out.push_back(folder);
    return out;
}

void fillLookIn(HWND dialog, Session& s) {
    s.lookIn = ancestorsOf(s.folder);
    SendDlgItemMessageA(dialog, kLookInCombo, CB_RESETCONTENT, 0, 0);
    for (const std::string& path : s.lookIn) {
        std::string shown = path == "/" ? path : path.substr(path.find_last_of('/') + 1);
        SendDlgItemMessageA(dialog, kLookInCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendDlgItemMessageA(dialog, kLookInCombo, CB_SETCURSEL, s.lookIn.size() - 1, 0);
    EnableWindow(GetDlgItem(dialog, kUpButton), s.folder != "/");
}

void addItem(HWND list, const std::string& shown, LPARAM kind) {
    LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), kind);
}

void refresh(HWND dialog, Session& s) {
    FolderListing listing = listFolder(s.folder, activePatterns(s));
    HWND list = GetDlgItem(dialog, kFileList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (auto& f : listing.folders) addItem(list, f, kFolderItem);
    for (auto& f : listing.files) addItem(list, f, kFileItem);
    fillLookIn(dialog, s);
}

void enterFolder(HWND dialog, Session& s, const std::string& path) {
    s.folder = absolutePath(path, s.folder);
    refresh(dialog, s);
}

void goUp(HWND dialog, Session& s) {
    if (s.folder != "/") enterFolder(dialog, s, folderOfPath(s.folder));
}

// The selected entry of the list: its name and whether it is a folder; false without one.
bool selectedEntry(HWND dialog, std::string* name, bool* folder) {
    HWND list = GetDlgItem(dialog, kFileList);
    int i = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (i < 0) return false;
    char buffer[1024];
    LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    if (n < 0 || n >= static_cast<LRESULT>(sizeof buffer)) return false;
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
    *folder = SendMessageA(list, LB_GETITEMDATA, i, 0) == kFolderItem;
    *name = std::string(buffer, static_cast<size_t>(n));
    return true;
}

void accept(HWND dialog, Session& s, const std::string& typed) {
    switch (offerPath(*s.ofn, s.kind, typed, s.folder, s.filterIndex, dialog, &s.outcome.error)) {
    case Verdict::Accept:
        if (!(s.ofn->Flags & OFN_HIDEREADONLY)) {
            if (IsDlgButtonChecked(dialog, kReadOnlyCheck) == BST_CHECKED) s.ofn->Flags |= OFN_READONLY;
            else s.ofn->Flags &= ~static_cast<DWORD>(OFN_READONLY);
        }
        EndDialog(dialog, IDOK);
        break;
    case Verdict::Fail:
        s.outcome.failed = true;
        EndDialog(dialog, IDCANCEL);
        break;
    case Verdict::StayOpen:
        SetFocus(GetDlgItem(dialog, kNameEdit));
        SendDlgItemMessageA(dialog, kNameEdit, EM_SETSEL, 0, -1);
        break;
    }
}

// A folder entry of the list enters it; a file entry opens it.
void openEntry(HWND dialog, Session& s) {
    std::string name;
    bool folder = false;
    if (!selectedEntry(dialog, &name, &folder)) return;
    if (folder) {
        enterFolder(dialog, s, name);
        return;
    }
    SetDlgItemTextA(dialog, kNameEdit, name.c_str());
    accept(dialog, s, name);
}

// Open (or Enter): the list's entry when the list has the focus, else what the name field says.
void onOk(HWND dialog, Session& s) {
    if (GetFocus() == GetDlgItem(dialog, kFileList)) {
        openEntry(dialog, s);
        return;
    }
    std::string typed = textOf(dialog, kNameEdit);
    if (typed.empty()) {
        std::string name;
        bool folder = false;
        if (selectedEntry(dialog, &name, &folder) && folder) enterFolder(dialog, s, name);
        return;
    }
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
    accept(dialog, s, typed);
}

void onListSelection(HWND dialog) {
    std::string name;
    bool folder = false;
    if (selectedEntry(dialog, &name, &folder) && !folder) SetDlgItemTextA(dialog, kNameEdit, name.c_str());
}

// The row of the entry named exactly `name` (the list's own search ignores letter case), or -1.
int rowOf(HWND list, const std::string& name) {
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    char text[1024];
    for (int i = 0; i < count; ++i) {
        LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
        if (n < 0 || n >= static_cast<LRESULT>(sizeof text)) continue;
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        if (name == text) return i;
    }
    return -1;
}

void selectEntry(HWND dialog, const std::string& name) {
    HWND list = GetDlgItem(dialog, kFileList);
    const int row = rowOf(list, name);
    if (row >= 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// Lays the edit box over the entry `name`, holding `text`, for the user to name it anew.
void beginRename(HWND dialog, Session& s, const std::string& name, const std::string& text) {
    HWND list = GetDlgItem(dialog, kFileList);
    const int row = rowOf(list, name);
    if (row < 0 || s.labelEdit) return;
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    s.labelEdit = beginLabelEdit(list, row, kFileIconSize + 4, text, font, dialog, kLabelDone);
    s.labelFolder = s.folder;
    s.labelName = name;
}

// Ends the naming in place: with `take`, renames the entry to the text typed. A refused
// name is said in a box and the edit box comes back holding it; false then.
bool finishRename(HWND dialog, Session& s, bool take) {
    HWND edit = s.labelEdit;
    if (!edit) return true;
    char typed[1024] = "";
    GetWindowTextA(edit, typed, sizeof typed);
    const std::string from = s.labelName;
    s.labelEdit = nullptr;
    HWND list = GetDlgItem(dialog, kFileList);
    if (GetFocus() == edit) SetFocus(list);
    DestroyWindow(edit);
    if (!take) return true;
    std::string chosen;
    bool folder = false;
    const bool wasChosen = !selectedEntry(dialog, &chosen, &folder) || chosen == from;
    FolderChange renamed = renameEntry(s.labelFolder, from, typed);
    if (!renamed.done) {
        MessageBoxA(dialog, renamed.refusal.c_str(), "Rename", MB_OK | MB_ICONEXCLAMATION);
        if (s.labelFolder == s.folder) {
            SetFocus(list);
            beginRename(dialog, s, from, typed);
        }
        return false;
    }
    if (renamed.name == from || s.labelFolder != s.folder) return true;
    refresh(dialog, s);
    selectEntry(dialog, wasChosen ? renamed.name : chosen);
    if (textOf(dialog, kNameEdit) == from) SetDlgItemTextA(dialog, kNameEdit, renamed.name.c_str());
    return true;
}

// "Create New Folder": the folder appears in the list, selected, its name ready to be typed over.
void createNewFolder(HWND dialog, Session& s) {
    FolderChange made = makeNewFolder(s.folder);
    if (!made.done) {
        HWND focus = GetFocus();
        MessageBoxA(dialog, made.refusal.c_str(), "Create New Folder", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(IsWindow(focus) ? focus : GetDlgItem(dialog, kNewFolderButton));
        return;
    }
    refresh(dialog, s);
    SetFocus(GetDlgItem(dialog, kFileList));
    beginRename(dialog, s, made.name, made.name);
}

// The file list, subclassed: Backspace goes up a folder instead of searching the list, and F2
// names the selected entry anew.
LRESULT CALLBACK FileListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND dialog = GetParent(list);
    Session* s = sessionOf(dialog);
    if (!s) return DefWindowProcA(list, msg, wParam, lParam);
    if (msg == WM_KEYDOWN && wParam == VK_BACK) {
        goUp(dialog, *s);
        return 0;
    }
    if (msg == WM_KEYDOWN && wParam == VK_F2) {
        std::string name;
        bool folder = false;
        if (selectedEntry(dialog, &name, &folder)) beginRename(dialog, *s, name, name);
        return 0;
    }
    if (msg == WM_CHAR && wParam == '\b') return 0;
    return CallWindowProcA(s->listProc, list, msg, wParam, lParam);
}

// Centred on its owner (on the screen without one) and kept wholly on the screen. The
// owner is the top-level window: a child named as the owner stands for the window it lies in.
void placeOverOwner(HWND dialog) {
    RECT box, over;
    GetWindowRect(dialog, &box);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (!owner || !GetWindowRect(owner, &over)) over = RECT{0, 0, screenWidth, screenHeight};
    const int width = box.right - box.left, height = box.bottom - box.top;
    int x = over.left + ((over.right - over.left) - width) / 2;
    int y = over.top + ((over.bottom - over.top) - height) / 2;
    x = std::max(0, std::min(x, screenWidth - width));
    y = std::max(0, std::min(y, screenHeight - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Rows tall enough for the icon and for the dialog's text.
void measureListRow(HWND dialog, MEASUREITEMSTRUCT& m) {
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    m.itemHeight = static_cast<UINT>(std::max<LONG>(tm.tmHeight, kFileIconSize) + 2);
}

// One row of the list: the folder or file icon, then the name.
void drawListRow(const DRAWITEMSTRUCT& d) {
    if (static_cast<int>(d.itemID) < 0) return;
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    const RECT& row = d.rcItem;
    FillRect(d.hDC, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int iconTop = row.top + (row.bottom - row.top - kFileIconSize) / 2;
    if (d.itemData == kFolderItem) drawFolderIcon(d.hDC, row.left + 2, iconTop);
    else drawFileIcon(d.hDC, row.left + 2, iconTop);
    char name[1024] = "";
    LRESULT n = SendMessageA(d.hwndItem, LB_GETTEXTLEN, d.itemID, 0);
    if (n >= 0 && n < static_cast<LRESULT>(sizeof name)) SendMessageA(d.hwndItem, LB_GETTEXT, d.itemID, reinterpret_cast<LPARAM>(name));
    int oldMode = SetBkMode(d.hDC, TRANSPARENT);
    COLORREF oldColour = SetTextColor(d.hDC, GetSysColor((d.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                                                         : selected                   ? COLOR_HIGHLIGHTTEXT
                                                                                      : COLOR_WINDOWTEXT));
    RECT text{row.left + kFileIconSize + 6, row.top, row.right - 1, row.bottom};
    DrawTextA(d.hDC, name, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(d.hDC, oldColour);
    SetBkMode(d.hDC, oldMode);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &row);
}

INT_PTR onInitDialog(HWND dialog, Session& s) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&s));
    HWND list = GetDlgItem(dialog, kFileList);
    s.listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FileListProc)));
    for (auto& f : s.filters)
        SendDlgItemMessageA(dialog, kTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    SendDlgItemMessageA(dialog, kTypeCombo, CB_SETCURSEL, s.filterIndex - 1, 0);
    if (!(s.ofn->Flags & OFN_HIDEREADONLY))
        CheckDlgButton(dialog, kReadOnlyCheck, (s.ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    const OPENFILENAMEA& ofn = *s.ofn;
    std::string initial = ofn.lpstrFile ? std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile)) : "";
    std::replace(initial.begin(), initial.end(), '\\', '/');
    SetDlgItemTextA(dialog, kNameEdit, initial.substr(initial.find_last_of('/') + 1).c_str());
    refresh(dialog, s);
    placeOverOwner(dialog);
    SetFocus(GetDlgItem(dialog, kNameEdit));
    SendDlgItemMessageA(dialog, kNameEdit, EM_SETSEL, 0, -1);
    return FALSE;
}

INT_PTR onCommand(HWND dialog, Session& s, WORD id, WORD code) {
    switch (id) {
    case IDOK: onOk(dialog, s); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case kUpButton: goUp(dialog, s); break;
    case kNewFolderButton: createNewFolder(dialog, s); break;
    case kFileList:
        if (code == LBN_SELCHANGE) onListSelection(dialog);
        else if (code == LBN_DBLCLK) openEntry(dialog, s);
        break;
    case kLookInCombo:
        if (code == CBN_SELCHANGE) {
            int i = static_cast<int>(SendDlgItemMessageA(dialog, kLookInCombo, CB_GETCURSEL, 0, 0));
            if (i >= 0 && i < static_cast<int>(s.lookIn.size())) enterFolder(dialog, s, std::string(s.lookIn[i]));
        }
        break;
    case kTypeCombo:
        if (code == CBN_SELCHANGE) {
            s.filterIndex = static_cast<int>(SendDlgItemMessageA(dialog, kTypeCombo, CB_GETCURSEL, 0, 0)) + 1;
            s.typedPattern.clear();
            refresh(dialog, s);
        }
        break;
    }
    return TRUE;
}

INT_PTR CALLBACK ExplorerDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: return onInitDialog(dialog, *reinterpret_cast<Session*>(lParam));
    case WM_MEASUREITEM:
        if (wParam != kFileList) return FALSE;
        measureListRow(dialog, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != kFileList) return FALSE;
        drawListRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        Session* s = sessionOf(dialog);
        if (!s) return FALSE;
        // Any control the user turns to ends a naming in place first (a click in the list only
        // when it opens an entry); a refused name stops the control's action.
        const bool listAlone = LOWORD(wParam) == kFileList && HIWORD(wParam) != LBN_DBLCLK;
        if (s->labelEdit && !listAlone && !finishRename(dialog, *s, true)) return TRUE;
        return onCommand(dialog, *s, LOWORD(wParam), HIWORD(wParam));
    }
    case kLabelDone: {
        Session* s = sessionOf(dialog);
        if (s && s->labelEdit && reinterpret_cast<HWND>(lParam) == s->labelEdit) finishRename(dialog, *s, wParam != 0);
        return TRUE;
    }
    }
    return FALSE;
}

}  // namespace

ExplorerOutcome showExplorerDialog(OPENFILENAMEA& ofn, DialogKind kind, const std::string& folder, int filterIndex) {
    Session s;
    s.ofn = &ofn;
    s.kind = kind;
    s.folder = folder;
    s.filters = readFilter(ofn.lpstrFilter);
    s.filterIndex = filterIndex;

    const bool readOnlyShown = !(ofn.Flags & OFN_HIDEREADONLY);
    std::string title = ofn.lpstrTitle ? ofn.lpstrTitle : (kind == DialogKind::Open ? "Open" : "Save As");
    DialogTemplateBuilder t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 280,
                            readOnlyShown ? 164 : 150, title);
    // Made in reading order, which is the order Tab walks. The Up button, a tool, takes no tab
    // stop (Backspace in the list goes up); "Create New Folder" takes one beside its Alt+F.
    t.item(0x82, SS_LEFT, 7, 8, 40, 8, kLookInLabel, kind == DialogKind::Open ? "Look &in:" : "Save &in:");
    t.item(0x85, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 6, 113, 120, kLookInCombo, "");
    t.item(0x80, BS_PUSHBUTTON, 167, 5, 30, 14, kUpButton, "&Up");
    t.item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 201, 5, 72, 14, kNewFolderButton, "Create New &Folder");
    t.item(0x83, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 24, 266, 86,
           kFileList, "");
    t.item(0x82, SS_LEFT, 7, 118, 50, 8, kNameLabel, "File &name:");
    t.item(0x81, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 116, 150, 12, kNameEdit, "");
    t.item(0x82, SS_LEFT, 7, 134, 50, 8, kTypeLabel, "Files of &type:");
    t.item(0x85, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 132, 150, 80, kTypeCombo, "");
    t.item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 218, 115, 55, 14, IDOK, kind == DialogKind::Open ? "&Open" : "&Save");
    t.item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 218, 131, 55, 14, IDCANCEL, "Cancel");
    if (readOnlyShown)
        t.item(0x80, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 148, 100, 10, kReadOnlyCheck, "Open as &read-only");
    s.outcome.result = DialogBoxIndirectParamA(ofn.hInstance, t.get(), ofn.hwndOwner, ExplorerDialogProc,
                                               reinterpret_cast<LPARAM>(&s));
    return s.outcome;
}

}  // namespace plat::comdlg
