#include "user/menu_layout.h"

#include "user/control_support.h"

namespace plat::user::menus {

const char kPopupMenuClass[] = "#32768";

namespace {

constexpr int kBarItemPadding = 6;
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 16;
constexpr int kShortcutGap = 20;
constexpr int kSeparatorHeight = 9;
constexpr int kFrame = 3;

SIZE textSize(HDC dc, const std::string& text) {
    // Measured without the '&' markers.
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    SIZE s{0, 0};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &s);
    return s;
}

int itemHeight(HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return std::max(static_cast<int>(tm.tmHeight) + 5, 18);
}

class MenuDC {
public:
    MenuDC() : dc_(GetDC(nullptr)) { old_ = SelectObject(dc_, menuFont()); }
    ~MenuDC() {
        SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

ItemTexts splitItemText(const std::string& text) {
    auto tab = text.find('\t');
    if (tab == std::string::npos) return {text, ""};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

HFONT menuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

BarLayout layoutBar(const Menu& menu, int width) {
    MenuDC dc;
    BarLayout l;
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    int x = 0, y = 0;
    for (const MenuItem& item : menu.items) {
        int w = textSize(dc.get(), splitItemText(item.text).label).cx + 2 * kBarItemPadding;
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight;
        }
        l.items.push_back(RECT{x, y, x + w, y + rowHeight});
        x += w;
    }
    l.height = y + rowHeight;
    return l;
}

void paintBar(HWND, const Menu& menu, HDC dc, const RECT& bar, int selected, bool open) {
    controls::fillSolid(dc, bar, GetSysColor(COLOR_MENU));
    BarLayout l = layoutBar(menu, bar.right - bar.left);
    HGDIOBJ old = SelectObject(dc, menuFont());
    for (size_t i = 0; i < menu.items.size(); ++i) {
        RECT r = l.items[i];
        OffsetRect(&r, bar.left, bar.top);
        const MenuItem& item = menu.items[i];
        bool chosen = static_cast<int>(i) == selected;
        if (chosen) {
            // Classic bar items: pushed in while their list is open, raised while only chosen.
            if (open) controls::frameSolid(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            else controls::frameSolid(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        }
        RECT text = r;
        if (chosen && open) OffsetRect(&text, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        controls::drawLabel(dc, splitItemText(item.text).label, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            !item.grayed());
    }
    SelectObject(dc, old);
}

PopupLayout layoutPopup(const Menu& menu) {
    MenuDC dc;
    PopupLayout l;
    const int h = itemHeight(dc.get());
    int label = 0, shortcut = 0;
    for (const MenuItem& item : menu.items) {
        if (item.separator()) continue;
        ItemTexts t = splitItemText(item.text);
        label = std::max(label, static_cast<int>(textSize(dc.get(), t.label).cx));
        if (!t.shortcut.empty()) shortcut = std::max(shortcut, static_cast<int>(textSize(dc.get(), t.shortcut).cx));
    }
    l.labelWidth = label;
    int inner = kCheckColumn + label + (shortcut ? kShortcutGap + shortcut : 0) + kArrowColumn;
    int y = kFrame;
    for (const MenuItem& item : menu.items) {
        int ih = item.separator() ? kSeparatorHeight : h;
        l.items.push_back(RECT{kFrame, y, kFrame + inner, y + ih});
        y += ih;
    }
    l.size = SIZE{inner + 2 * kFrame, y + kFrame};
    return l;
}

void paintPopup(HDC dc, const Menu& menu, const PopupLayout& l, int selected) {
    RECT whole{0, 0, l.size.cx, l.size.cy};
    controls::fillSolid(dc, whole, GetSysColor(COLOR_MENU));
    controls::drawRaisedEdge(dc, whole);
    HGDIOBJ old = SelectObject(dc, menuFont());
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        RECT r = l.items[i];
        if (item.separator()) {
            int mid = (r.top + r.bottom) / 2 - 1;
            controls::fillSolid(dc, RECT{r.left + 1, mid, r.right - 1, mid + 1}, GetSysColor(COLOR_BTNSHADOW));
            controls::fillSolid(dc, RECT{r.left + 1, mid + 1, r.right - 1, mid + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool chosen = static_cast<int>(i) == selected;
        if (chosen) controls::fillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF ink = chosen ? GetSysColor(item.grayed() ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(dc, ink);
        ItemTexts t = splitItemText(item.text);
        RECT labelRect{r.left + kCheckColumn, r.top, r.left + kCheckColumn + l.labelWidth + 1, r.bottom};
        RECT shortcutRect{labelRect.right, r.top, r.right - kArrowColumn, r.bottom};
        bool embossed = item.grayed() && !chosen;
        controls::drawLabel(dc, t.label, labelRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE, !embossed);
        if (!t.shortcut.empty())
            controls::drawLabel(dc, t.shortcut, shortcutRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                                !embossed);
        if (item.checked()) {
            // A tick in the check column.
            int x = r.left + 5, y = (r.top + r.bottom) / 2 - 3;
            static const int drop[7] = {2, 3, 4, 3, 2, 1, 0};
            for (int k = 0; k < 7; ++k) controls::fillSolid(dc, RECT{x + k, y + drop[k], x + k + 1, y + drop[k] + 3}, ink);
        }
        if (item.submenu) {
            RECT arrow{r.right - kArrowColumn, r.top, r.right - 4, r.bottom};
            controls::drawArrow(dc, arrow, 3, ink);
        }
    }
    SelectObject(dc, old);
}

std::vector<RECT> barItemsOnScreen(HWND hwnd) {
    Menu* menu = menuFromHandle(GetMenu(hwnd));
    if (!menu || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return {};
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    BarLayout l = layoutBar(*menu, client.right);
    std::vector<RECT> out;
    for (RECT r : l.items) {
        OffsetRect(&r, origin.x, origin.y - l.height);
        out.push_back(r);
    }
    return out;
}

}  // namespace plat::user::menus
