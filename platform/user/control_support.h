// What the built-in control classes share: per-window state, notifications to the
// parent, the control's font, and the classic three-dimensional drawing.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/handles.h"
#include "windows.h"

namespace plat::user::controls {

// Per-window state of one control class, made at WM_NCCREATE and dropped at WM_NCDESTROY.
template <class T>
class StateMap {
public:
    T* get(HWND hwnd) {
        auto it = items_.find(handleValue(hwnd));
        return it == items_.end() ? nullptr : it->second.get();
    }
    T* create(HWND hwnd) {
        auto& slot = items_[handleValue(hwnd)];
        slot = std::make_unique<T>();
        return slot.get();
    }
    void erase(HWND hwnd) { items_.erase(handleValue(hwnd)); }
    // For a window procedure's first line: makes the state at WM_NCCREATE, drops it
    // at WM_NCDESTROY (null then), and otherwise finds it (null before WM_NCCREATE).
    T* follow(HWND hwnd, UINT msg) {
        if (msg == WM_NCCREATE) return create(hwnd);
        if (msg == WM_NCDESTROY) {
            erase(hwnd);
            return nullptr;
        }
        return get(hwnd);
    }

private:
    std::map<uint32_t, std::unique_ptr<T>> items_;
};

// Answers WM_PAINT: BeginPaint, `draw(dc)`, EndPaint.
template <class Draw>
LRESULT paintControl(HWND hwnd, Draw draw) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    draw(dc);
    EndPaint(hwnd, &ps);
    return 0;
}

// WM_COMMAND (id, code) with the control's handle, to its parent.
void notifyParent(HWND control, WORD code);
int controlId(HWND control);
std::string windowText(HWND hwnd);
// The key a text's '&' marks ("&Yes" gives 'Y'; "&&" is a plain '&'), upper case; 0 without one.
char mnemonicOf(const std::string& text);
// The text as shown, without its '&' marks ("&Yes" reads "Yes", "&&" reads "&").
std::string withoutMnemonics(const std::string& text);

// The font a control draws with: the one given by WM_SETFONT, else the GUI font.
HFONT drawingFont(HFONT given);

// Classic look.
void fillSolid(HDC dc, const RECT& r, COLORREF colour);
void frameSolid(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
void drawRaisedEdge(HDC dc, const RECT& r);   // a button at rest: light outside top-left, dark bottom-right
void drawSunkenEdge(HDC dc, const RECT& r);   // a field or a check box well
void drawPushedEdge(HDC dc, const RECT& r);   // a button held down
void drawEtchedFrame(HDC dc, const RECT& r);  // group boxes
void drawFocus(HDC dc, const RECT& r);        // dotted focus rectangle
// A small arrow head pointing `direction` (0 up, 1 down, 2 left, 3 right), centred in r.
void drawArrow(HDC dc, const RECT& r, int direction, COLORREF colour);
// Text with '&' mnemonics, greyed with the embossed look when disabled.
void drawLabel(HDC dc, const std::string& text, RECT r, UINT format, bool enabled);

// Registers BUTTON, STATIC, EDIT, LISTBOX, COMBOBOX, SCROLLBAR, the combo box's
// drop-down list and the dialog class; safe to call more than once.
void registerControlClasses();

}  // namespace plat::user::controls
