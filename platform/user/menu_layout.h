// Geometry and drawing of menus: the bar in a window's frame and the popup lists.
#pragma once
#include <string>
#include <vector>

#include "user/menu_model.h"

namespace plat::user::menus {

// The item text split at its tab: the label and the right-aligned shortcut text.
struct ItemTexts {
    std::string label;
    std::string shortcut;
};
ItemTexts splitItemText(const std::string& text);

// Bar items laid out from the bar's top-left corner, wrapping into further rows.
struct BarLayout {
    std::vector<RECT> items;  // relative to the bar's top-left
    int height = 0;
};
BarLayout layoutBar(const Menu& menu, int width);
// Bar item rectangles in screen coordinates for a window's menu bar; empty when none.
std::vector<RECT> barItemsOnScreen(HWND hwnd);
void paintBar(HWND hwnd, const Menu& menu, HDC dc, const RECT& bar, int selected, bool open);

// A popup list laid out from its top-left corner (inside its 3-pixel frame).
struct PopupLayout {
    std::vector<RECT> items;  // client coordinates of the popup window
    int labelWidth = 0;
    SIZE size{};  // the whole popup window
};
PopupLayout layoutPopup(const Menu& menu);
void paintPopup(HDC dc, const Menu& menu, const PopupLayout& layout, int selected);

HFONT menuFont();
extern const char kPopupMenuClass[];

}  // namespace plat::user::menus
