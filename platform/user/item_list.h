// The strings of a list box or of a combo box's list, with their data and selection.
#pragma once
#include <string>
#include <vector>

#include "windows.h"

namespace plat::user::controls {

struct ListItem {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;  // multiple-selection list boxes
};

struct ItemList {
    std::vector<ListItem> items;
    int selection = -1;  // the current selection, -1 for none
    int top = 0;         // first visible item
    int caret = 0;       // the item with the focus rectangle

    int count() const { return static_cast<int>(items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    // Appends, or with `sorted` places the text in case-insensitive order; returns its index.
    int add(const std::string& text, bool sorted);
    // Inserts at `index` (-1 appends); LB_ERR when index is beyond the end.
    int insert(int index, const std::string& text);
    // Removes an item and returns the count left, or LB_ERR.
    int remove(int index);
    void clear();
    // Searches after `start` (-1: from the beginning), wrapping once; prefix or whole
    // text, without regard to case. LB_ERR when nothing matches.
    int find(int start, const std::string& text, bool exact) const;
    // Keeps `index` within the `visible` rows starting at `top`.
    void scrollIntoView(int index, int visible);

    // The item messages the list box and the combo box answer alike, with their
    // WPARAM and LPARAM; LB_ERR (the same value as CB_ERR) for an index out of range.
    LRESULT textOf(WPARAM index, LPARAM buffer) const;
    LRESULT textLengthOf(WPARAM index) const;
    LRESULT dataOf(WPARAM index) const;
    bool setData(WPARAM index, LPARAM data);
    int findText(WPARAM start, LPARAM text, bool exact) const;
};

// The height of one row of text in `font` (the system font when null) on the window's DC.
int fontRowHeight(HWND hwnd, HFONT font);

// Draws the visible rows of a list into `area` of `dc`; `focusRect` marks the caret item.
void paintItemList(HDC dc, const RECT& area, const ItemList& list, int itemHeight, bool focusRect, bool enabled);

}  // namespace plat::user::controls
