#include "user/item_list.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "user/control_support.h"

namespace plat::user::controls {

int ItemList::add(const std::string& text, bool sorted) {
    int at = count();
    if (sorted) {
        at = 0;
        while (at < count() && strcasecmp(items[at].text.c_str(), text.c_str()) <= 0) ++at;
    }
    items.insert(items.begin() + at, ListItem{text, 0, false});
    if (selection >= at) ++selection;
    return at;
}

int ItemList::insert(int index, const std::string& text) {
    if (index == -1) index = count();
    if (index < 0 || index > count()) return LB_ERR;
    items.insert(items.begin() + index, ListItem{text, 0, false});
    if (selection >= index) ++selection;
    return index;
}

int ItemList::remove(int index) {
    if (!valid(index)) return LB_ERR;
    items.erase(items.begin() + index);
    if (selection == index) selection = -1;
    else if (selection > index) --selection;
    if (caret >= count()) caret = std::max(0, count() - 1);
    if (top >= count()) top = std::max(0, count() - 1);
    return count();
}

void ItemList::clear() {
    items.clear();
    selection = -1;
    top = caret = 0;
}

int ItemList::find(int start, const std::string& text, bool exact) const {
    const int n = count();
    if (n == 0) return LB_ERR;
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const std::string& t = items[i].text;
        bool match = exact ? strcasecmp(t.c_str(), text.c_str()) == 0
                           : t.size() >= text.size() && strncasecmp(t.c_str(), text.c_str(), text.size()) == 0;
        if (match) return i;
    }
    return LB_ERR;
}

void ItemList::scrollIntoView(int index, int visible) {
    if (!valid(index)) return;
    if (index < top) top = index;
    if (index >= top + visible) top = index - std::max(1, visible) + 1;
    top = std::max(0, std::min(top, std::max(0, count() - visible)));
}

void paintItemList(HDC dc, const RECT& area, const ItemList& list, int itemHeight, bool focusRect, bool enabled) {
    int oldMode = SetBkMode(dc, TRANSPARENT);
    for (int i = list.top, y = area.top; i < list.count() && y < area.bottom; ++i, y += itemHeight) {
        RECT row{area.left, y, area.right, y + itemHeight};
        const bool selected = i == list.selection || list.items[i].selected;
        if (selected) fillSolid(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text{row.left + 2, row.top, row.right - 1, row.bottom};
        DrawTextA(dc, list.items[i].text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (focusRect && i == list.caret) drawFocus(dc, row);
    }
    SetBkMode(dc, oldMode);
}

LRESULT ItemList::textOf(WPARAM index, LPARAM buffer) const {
    if (!valid(static_cast<int>(index))) return LB_ERR;
    const std::string& t = items[index].text;
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

LRESULT ItemList::textLengthOf(WPARAM index) const {
    return valid(static_cast<int>(index)) ? static_cast<LRESULT>(items[index].text.size()) : LB_ERR;
}

LRESULT ItemList::dataOf(WPARAM index) const {
    return valid(static_cast<int>(index)) ? static_cast<LRESULT>(items[index].data) : LB_ERR;
}

bool ItemList::setData(WPARAM index, LPARAM data) {
    if (!valid(static_cast<int>(index))) return false;
    items[index].data = static_cast<ULONG_PTR>(data);
    return true;
}

int ItemList::findText(WPARAM start, LPARAM text, bool exact) const {
    return find(static_cast<int>(start), text ? reinterpret_cast<const char*>(text) : "", exact);
}

int fontRowHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, drawingFont(font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

}  // namespace plat::user::controls
