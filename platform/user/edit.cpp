// The EDIT class: single-line and multi-line text fields with caret, selection,
// typing, clipboard keys and the documented messages and notifications.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "user/clipboard_text.h"
#include "user/control_support.h"

namespace plat::user::controls {

std::string& clipboardText() {
    static std::string text;
    return text;
}

namespace {

constexpr int kMargin = 2;

struct EditState {
    std::string text;  // line breaks of a multi-line field are "\r\n"
    size_t anchor = 0;  // selection runs from anchor to caret
    size_t caret = 0;
    size_t limit = 30000;
    int scrollX = 0;        // pixels of a single line scrolled off to the left
    int firstLine = 0;      // first visible line of a multi-line field
    bool focused = false;
    bool selecting = false;  // mouse drag in progress
    bool modified = false;
    HFONT font = nullptr;
};

StateMap<EditState>& states() {
    static StateMap<EditState> m;
    return m;
}

LONG styleOf(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }
bool multiline(HWND hwnd) { return (styleOf(hwnd) & ES_MULTILINE) != 0; }

std::vector<size_t> lineStarts(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    return starts;
}
// End of line `line` (before its "\r\n").
size_t lineEnd(const std::string& text, const std::vector<size_t>& starts, size_t line) {
    size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : text.size();
    if (end > starts[line] && end <= text.size() && end > 0 && text[end - 1] == '\r') --end;
    return end;
}
size_t lineOf(const std::vector<size_t>& starts, size_t pos) {
    return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

// Measures text with the control's font.
class Measure {
public:
    Measure(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)) { old_ = SelectObject(dc_, drawingFont(font)); }
    ~Measure() {
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    int width(const std::string& s, size_t from, size_t to) const {
        if (to <= from) return 0;
        SIZE size{};
        GetTextExtentPoint32A(dc_, s.c_str() + from, static_cast<int>(to - from), &size);
        return size.cx;
    }
    int lineHeight() const {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc_, &tm);
        return tm.tmHeight > 0 ? tm.tmHeight : 13;
    }
    // The character boundary nearest to x pixels into [from, to).
    size_t hit(const std::string& s, size_t from, size_t to, int x) const {
        int previous = 0;
        for (size_t i = from; i < to; ++i) {
            int w = width(s, from, i + 1);
            if (x < (previous + w) / 2 + (previous + w) % 2) return i;
            previous = w;
        }
        return to;
    }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

std::string displayed(HWND hwnd, const std::string& text) {
    return (styleOf(hwnd) & ES_PASSWORD) ? std::string(text.size(), '*') : text;
}

RECT textArea(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return RECT{rc.left + kMargin, rc.top + (multiline(hwnd) ? 1 : 0), rc.right - kMargin, rc.bottom};
}

// Keeps the caret inside the visible area. A single line that fits is shown from its start,
// the caret at its end included.
void scrollToCaret(HWND hwnd, EditState& s) {
    Measure m(hwnd, s.font);
    RECT area = textArea(hwnd);
    std::string shown = displayed(hwnd, s.text);
    auto starts = lineStarts(shown);
    size_t line = lineOf(starts, s.caret);
    int x = m.width(shown, starts[line], s.caret);
    int width = area.right - area.left;
    if (!multiline(hwnd) && m.width(shown, 0, shown.size()) <= width) s.scrollX = 0;
    else if (x - s.scrollX > width - 1) s.scrollX = x - width + std::max(1, width / 4);
    if (x < s.scrollX) s.scrollX = std::max(0, x - width / 4);
    if (multiline(hwnd)) {
        int visible = std::max(1, static_cast<int>((area.bottom - area.top) / m.lineHeight()));
        if (static_cast<int>(line) < s.firstLine) s.firstLine = static_cast<int>(line);
        if (static_cast<int>(line) >= s.firstLine + visible) s.firstLine = static_cast<int>(line) - visible + 1;
    }
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

void changed(HWND hwnd, EditState& s) {
    s.modified = true;
    scrollToCaret(hwnd, s);
    notifyParent(hwnd, EN_UPDATE);
    redraw(hwnd);
    notifyParent(hwnd, EN_CHANGE);
}

size_t selMin(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t selMax(const EditState& s) { return std::max(s.anchor, s.caret); }

// Replaces the selection by `insert` as typing would; false when nothing fits.
bool replaceSelection(HWND hwnd, EditState& s, std::string insert) {
    LONG style = styleOf(hwnd);
    if (!multiline(hwnd)) {
        auto cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.resize(cut);
    }
    if (style & ES_UPPERCASE) for (char& c : insert) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE) for (char& c : insert) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    size_t a = selMin(s), b = selMax(s);
    size_t room = s.limit > s.text.size() - (b - a) ? s.limit - (s.text.size() - (b - a)) : 0;
    bool truncated = insert.size() > room;
    if (truncated) insert.resize(room);
    if (insert.empty() && a == b) {
        if (truncated) notifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    s.text.replace(a, b - a, insert);
    s.anchor = s.caret = a + insert.size();
    if (truncated) notifyParent(hwnd, EN_MAXTEXT);
    return true;
}

void setText(HWND hwnd, EditState& s, const char* text) {
    s.text = text ? text : "";
    s.anchor = s.caret = 0;
    s.scrollX = 0;
    s.firstLine = 0;
    s.modified = false;
}

void paint(HWND hwnd, HDC dc, EditState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    LONG style = styleOf(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    bool readOnly = (style & ES_READONLY) != 0;
    HWND parent = GetParent(hwnd);
    UINT colourMsg = (readOnly || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor((readOnly || !enabled) ? COLOR_BTNFACE : COLOR_WINDOW));
    LRESULT brush = parent ? SendMessageA(parent, colourMsg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)) : 0;
    HBRUSH back = brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush((readOnly || !enabled) ? COLOR_BTNFACE : COLOR_WINDOW);
    FillRect(dc, &rc, back);
    HGDIOBJ oldFont = SelectObject(dc, drawingFont(s.font));
    Measure m(hwnd, s.font);
    const int lh = m.lineHeight();
    RECT area = textArea(hwnd);
    std::string shown = displayed(hwnd, s.text);
    auto starts = lineStarts(shown);
    int top = multiline(hwnd) ? area.top : area.top + std::max(0, static_cast<int>((area.bottom - area.top - lh) / 2));
    HRGN clip = CreateRectRgn(area.left, rc.top, area.right, rc.bottom);
    SelectClipRgn(dc, clip);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    size_t a = selMin(s), b = selMax(s);
    bool showSelection = s.focused || (style & ES_NOHIDESEL);
    for (size_t line = s.firstLine; line < starts.size(); ++line) {
        int y = top + static_cast<int>(line - s.firstLine) * lh;
        if (y >= rc.bottom) break;
        size_t from = starts[line], to = lineEnd(shown, starts, line);
        int x0 = area.left - s.scrollX;
        TextOutA(dc, x0, y, shown.c_str() + from, static_cast<int>(to - from));
        size_t sa = std::max(a, from), sb = std::min(b, to);
        if (showSelection && sa < sb) {
            RECT sel{x0 + m.width(shown, from, sa), y, x0 + m.width(shown, from, sb), y + lh};
            fillSolid(dc, sel, GetSysColor(COLOR_HIGHLIGHT));
            COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOutA(dc, sel.left, y, shown.c_str() + sa, static_cast<int>(sb - sa));
            SetTextColor(dc, oldText);
        }
        if (s.focused && a == b) {
            size_t caretLine = lineOf(starts, s.caret);
            if (caretLine == line) {
                int cx = x0 + m.width(shown, from, s.caret);
                fillSolid(dc, RECT{cx, y, cx + 1, y + lh}, GetSysColor(COLOR_WINDOWTEXT));
            }
        }
    }
    SetBkMode(dc, oldMode);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    SelectObject(dc, oldFont);
}

size_t positionFromPoint(HWND hwnd, EditState& s, int x, int y) {
    Measure m(hwnd, s.font);
    RECT area = textArea(hwnd);
    std::string shown = displayed(hwnd, s.text);
    auto starts = lineStarts(shown);
    size_t line = 0;
    if (multiline(hwnd)) {
        int l = s.firstLine + (y - area.top) / m.lineHeight();
        line = static_cast<size_t>(std::clamp(l, 0, static_cast<int>(starts.size()) - 1));
    }
    return m.hit(shown, starts[line], lineEnd(shown, starts, line), x - area.left + s.scrollX);
}

bool isWordChar(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void moveCaret(HWND hwnd, EditState& s, size_t to, bool extend) {
    s.caret = std::min(to, s.text.size());
    if (!extend) s.anchor = s.caret;
    scrollToCaret(hwnd, s);
    redraw(hwnd);
}

void keyDown(HWND hwnd, EditState& s, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool readOnly = (styleOf(hwnd) & ES_READONLY) != 0;
    auto starts = lineStarts(s.text);
    size_t line = lineOf(starts, s.caret);
    switch (key) {
    case VK_LEFT: {
        if (!shift && s.anchor != s.caret) return moveCaret(hwnd, s, selMin(s), false);
        size_t p = s.caret;
        if (p > 0) {
            --p;
            if (p > 0 && s.text[p] == '\n' && s.text[p - 1] == '\r') --p;
            if (ctrl) {
                while (p > 0 && !isWordChar(s.text[p])) --p;
                while (p > 0 && isWordChar(s.text[p - 1])) --p;
            }
        }
        return moveCaret(hwnd, s, p, shift);
    }
    case VK_RIGHT: {
        if (!shift && s.anchor != s.caret) return moveCaret(hwnd, s, selMax(s), false);
        size_t p = s.caret;
        if (p < s.text.size()) {
            p += (s.text[p] == '\r' && p + 1 < s.text.size() && s.text[p + 1] == '\n') ? 2 : 1;
            if (ctrl) {
                while (p < s.text.size() && isWordChar(s.text[p])) ++p;
                while (p < s.text.size() && !isWordChar(s.text[p]) && s.text[p] != '\r') ++p;
            }
        }
        return moveCaret(hwnd, s, p, shift);
    }
    case VK_HOME:
        return moveCaret(hwnd, s, ctrl ? 0 : starts[line], shift);
    case VK_END:
        return moveCaret(hwnd, s, ctrl ? s.text.size() : lineEnd(s.text, starts, line), shift);
    case VK_UP:
    case VK_DOWN: {
        if (!multiline(hwnd)) return keyDown(hwnd, s, key == VK_UP ? VK_LEFT : VK_RIGHT);
        if ((key == VK_UP && line == 0) || (key == VK_DOWN && line + 1 >= starts.size())) return;
        Measure m(hwnd, s.font);
        int x = m.width(s.text, starts[line], s.caret);
        size_t target = key == VK_UP ? line - 1 : line + 1;
        return moveCaret(hwnd, s, m.hit(s.text, starts[target], lineEnd(s.text, starts, target), x), shift);
    }
    case VK_DELETE:
        if (readOnly) return;
        if (shift) {  // Shift+Delete cuts
            SendMessageA(hwnd, WM_CUT, 0, 0);
            return;
        }
        if (s.anchor == s.caret) {
            if (s.caret >= s.text.size()) return;
            s.caret += (s.text[s.caret] == '\r' && s.caret + 1 < s.text.size()) ? 2 : 1;
        }
        if (replaceSelection(hwnd, s, "")) changed(hwnd, s);
        return;
    case VK_INSERT:
        if (ctrl) SendMessageA(hwnd, WM_COPY, 0, 0);
        else if (shift) SendMessageA(hwnd, WM_PASTE, 0, 0);
        return;
    }
}

void character(HWND hwnd, EditState& s, char c) {
    LONG style = styleOf(hwnd);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (ctrl || c == 1 || c == 3 || c == 22 || c == 24 || c == 26) {
        switch (c) {
        case 1: s.anchor = 0, s.caret = s.text.size(), redraw(hwnd); return;  // Ctrl+A
        case 3: SendMessageA(hwnd, WM_COPY, 0, 0); return;                     // Ctrl+C
        case 22: SendMessageA(hwnd, WM_PASTE, 0, 0); return;                   // Ctrl+V
        case 24: SendMessageA(hwnd, WM_CUT, 0, 0); return;                     // Ctrl+X
        case 26: SendMessageA(hwnd, WM_UNDO, 0, 0); return;                    // Ctrl+Z
        }
        if (ctrl) return;
    }
    if (style & ES_READONLY) return;
    std::string insert;
    if (c == '\b') {
        if (s.anchor == s.caret) {
            if (s.caret == 0) return;
            s.anchor = s.caret - ((s.caret >= 2 && s.text[s.caret - 1] == '\n' && s.text[s.caret - 2] == '\r') ? 2 : 1);
        }
    } else if (c == '\r' || c == '\n') {
        if (!multiline(hwnd)) return;
        insert = "\r\n";
    } else if (c == '\t') {
        if (!multiline(hwnd)) return;
        insert = "\t";
    } else if (static_cast<unsigned char>(c) < 0x20) {
        return;
    } else {
        if ((style & ES_NUMBER) && !isdigit(static_cast<unsigned char>(c))) {
            MessageBeep(0);
            return;
        }
        insert = std::string(1, c);
    }
    if (replaceSelection(hwnd, s, insert)) changed(hwnd, s);
}

LRESULT onNcCreate(HWND hwnd, const CREATESTRUCTA* cs, WPARAM wParam, LPARAM lParam) {
    EditState* ns = states().create(hwnd);
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) ns->text = cs->lpszName;
    if (!(cs->style & ES_MULTILINE)) ns->text = ns->text.substr(0, ns->text.find_first_of("\r\n"));
    return DefWindowProcA(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT onGetDlgCode(HWND hwnd, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    auto* m = reinterpret_cast<MSG*>(lParam);
    if (multiline(hwnd) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && (styleOf(hwnd) & ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
    return code;
}

// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH: the text lives here, not in the window.
std::optional<LRESULT> onTextMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETTEXT:
        setText(hwnd, s, reinterpret_cast<const char*>(lParam));
        if (!multiline(hwnd)) s.text = s.text.substr(0, s.text.find_first_of("\r\n"));
        DefWindowProcA(hwnd, msg, wParam, reinterpret_cast<LPARAM>(s.text.c_str()));
        redraw(hwnd);
        if (!multiline(hwnd)) notifyParent(hwnd, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam || wParam == 0) return 0;
        size_t n = std::min(s.text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), s.text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s.text.size());
    default: return std::nullopt;
    }
}

LRESULT onFocus(HWND hwnd, EditState& s, bool gained) {
    s.focused = gained;
    redraw(hwnd);
    notifyParent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

// Pressing, dragging and double-clicking select text.
std::optional<LRESULT> onMouseMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        size_t p = positionFromPoint(hwnd, s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        moveCaret(hwnd, s, p, (wParam & MK_SHIFT) != 0);
        s.selecting = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        size_t a = s.caret, b = s.caret;
        while (a > 0 && isWordChar(s.text[a - 1])) --a;
        while (b < s.text.size() && isWordChar(s.text[b])) ++b;
        s.anchor = a;
        moveCaret(hwnd, s, b, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.selecting) {
            size_t p = positionFromPoint(hwnd, s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            if (p != s.caret) moveCaret(hwnd, s, p, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.selecting) {
            s.selecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s.selecting = false;
        return 0;
    default: return std::nullopt;
    }
}

// WM_COPY, WM_CUT, WM_CLEAR, WM_PASTE and the undo that is not kept.
std::optional<LRESULT> onClipboardMessage(HWND hwnd, EditState& s, UINT msg) {
    switch (msg) {
    case WM_COPY:
        if (selMin(s) < selMax(s) && !(styleOf(hwnd) & ES_PASSWORD))
            clipboardText() = s.text.substr(selMin(s), selMax(s) - selMin(s));
        return 0;
    case WM_CUT:
        if (styleOf(hwnd) & ES_READONLY) return 0;
        SendMessageA(hwnd, WM_COPY, 0, 0);
        SendMessageA(hwnd, WM_CLEAR, 0, 0);
        return 0;
    case WM_CLEAR:
        if (!(styleOf(hwnd) & ES_READONLY) && selMin(s) < selMax(s) && replaceSelection(hwnd, s, "")) changed(hwnd, s);
        return 0;
    case WM_PASTE:
        if (!(styleOf(hwnd) & ES_READONLY) && replaceSelection(hwnd, s, clipboardText())) changed(hwnd, s);
        return 0;
    case EM_CANUNDO:
    case EM_UNDO:
    case WM_UNDO: return FALSE;
    default: return std::nullopt;
    }
}

LRESULT onSetSel(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam) {
    long a = static_cast<long>(static_cast<int>(wParam)), b = static_cast<long>(static_cast<int>(lParam));
    const long size = static_cast<long>(s.text.size());
    if (a == -1) {
        s.anchor = s.caret;  // removes the selection
    } else {
        if (b < 0 || b > size) b = size;
        if (a > size) a = size;
        s.anchor = static_cast<size_t>(a);
        s.caret = static_cast<size_t>(b);
    }
    scrollToCaret(hwnd, s);
    redraw(hwnd);
    return 0;
}

// EM_ messages about the selection, the limit, the flags and the text rectangle.
std::optional<LRESULT> onSelectionMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case EM_GETSEL: {
        DWORD a = static_cast<DWORD>(selMin(s)), b = static_cast<DWORD>(selMax(s));
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
        return MAKELONG(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL: return onSetSel(hwnd, s, wParam, lParam);
    case EM_REPLACESEL:
        if (replaceSelection(hwnd, s, lParam ? reinterpret_cast<const char*>(lParam) : "")) changed(hwnd, s);
        return 0;
    case EM_LIMITTEXT:
        s.limit = wParam ? static_cast<size_t>(wParam) : (multiline(hwnd) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
        return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s.limit);
    case EM_SETREADONLY: {
        LONG style = styleOf(hwnd);
        SetWindowLongA(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        redraw(hwnd);
        return TRUE;
    }
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY:
        s.modified = wParam != 0;
        return 0;
    case EM_SCROLLCARET:
        scrollToCaret(hwnd, s);
        redraw(hwnd);
        return TRUE;
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = textArea(hwnd);
        return 0;
    default: return std::nullopt;
    }
}

LRESULT onGetLine(HWND hwnd, const EditState& s, WPARAM wParam, LPARAM lParam) {
    // The buffer's first word gives its size; the line is copied without a terminator.
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer) return 0;
    WORD size;
    std::memcpy(&size, buffer, sizeof size);
    auto starts = lineStarts(s.text);
    size_t line = multiline(hwnd) ? static_cast<size_t>(wParam) : 0;
    if (line >= starts.size()) return 0;
    size_t from = starts[line], n = std::min<size_t>(lineEnd(s.text, starts, line) - from, size);
    std::memcpy(buffer, s.text.data() + from, n);
    return static_cast<LRESULT>(n);
}

// The first character of a single line that starts where the line is scrolled to, or after.
size_t firstVisibleCharacter(HWND hwnd, const EditState& s) {
    if (s.scrollX <= 0) return 0;
    Measure m(hwnd, s.font);
    const std::string shown = displayed(hwnd, s.text);
    size_t i = 0;
    while (i < shown.size() && m.width(shown, 0, i) < s.scrollX) ++i;
    return i;
}

// EM_ messages about lines.
std::optional<LRESULT> onLineMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case EM_GETLINECOUNT: return static_cast<LRESULT>(lineStarts(s.text).size());
    case EM_LINEINDEX: {
        auto starts = lineStarts(s.text);
        long line = static_cast<long>(static_cast<int>(wParam));
        if (line < 0) line = static_cast<long>(lineOf(starts, s.caret));
        return line < static_cast<long>(starts.size()) ? static_cast<LRESULT>(starts[line]) : -1;
    }
    case EM_LINEFROMCHAR: {
        auto starts = lineStarts(s.text);
        long at = static_cast<long>(static_cast<int>(wParam));
        size_t pos = at < 0 ? selMin(s) : std::min(static_cast<size_t>(at), s.text.size());
        return static_cast<LRESULT>(lineOf(starts, pos));
    }
    case EM_LINELENGTH: {
        auto starts = lineStarts(s.text);
        long at = static_cast<long>(static_cast<int>(wParam));
        size_t pos = at < 0 ? s.caret : std::min(static_cast<size_t>(at), s.text.size());
        size_t line = lineOf(starts, pos);
        return static_cast<LRESULT>(lineEnd(s.text, starts, line) - starts[line]);
    }
    case EM_GETLINE: return onGetLine(hwnd, s, wParam, lParam);
    case EM_GETFIRSTVISIBLELINE: return multiline(hwnd) ? s.firstLine : static_cast<LRESULT>(firstVisibleCharacter(hwnd, s));
    default: return std::nullopt;
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditState* s = states().get(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE: return onNcCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam), wParam, lParam);
    case WM_NCDESTROY:
        states().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: return onGetDlgCode(hwnd, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return paintControl(hwnd, [&](HDC dc) { paint(hwnd, dc, *s); });
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) redraw(hwnd);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return onFocus(hwnd, *s, msg == WM_SETFOCUS);
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_KEYDOWN: keyDown(hwnd, *s, wParam); return 0;
    case WM_CHAR: character(hwnd, *s, static_cast<char>(wParam)); return 0;
    }
    if (auto r = onTextMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    if (auto r = onMouseMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    if (auto r = onClipboardMessage(hwnd, *s, msg)) return *r;
    if (auto r = onSelectionMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    if (auto r = onLineMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC editProc() { return EditProc; }

}  // namespace plat::user::controls
