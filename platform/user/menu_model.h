// Menus as the layer holds them: a list of items per HMENU, popups by handle.
#pragma once
#include <string>
#include <vector>

#include "core/handles.h"
#include "windows.h"

namespace plat::user {

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_* bits
    UINT state = 0;          // MFS_* bits
    UINT id = 0;
    HMENU submenu = nullptr;
    std::string text;  // as given: '&' marks the mnemonic, '\t' starts the shortcut text
    ULONG_PTR data = 0;

    bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool grayed() const { return (state & MFS_GRAYED) != 0; }
    bool checked() const { return (state & MFS_CHECKED) != 0; }
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;
    HWND owner = nullptr;  // the window whose menu bar this is, if any
};

HandleTable<Menu>& menuTable();
Menu* menuFromHandle(HMENU menu);
HMENU newMenu(bool popup);

// Where an item lives: its menu and index, found by position or by command id
// (searching submenus depth-first, as by-command lookups do).
struct MenuItemRef {
    Menu* menu = nullptr;
    int index = -1;
    MenuItem* item() const { return menu ? &menu->items[index] : nullptr; }
};
MenuItemRef findMenuItem(HMENU menu, UINT item, bool byPosition);

// The legacy MF_* word of an item, as GetMenuState reports it.
UINT legacyFlags(const MenuItem& item);

}  // namespace plat::user
