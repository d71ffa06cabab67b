// Menu objects: creation, items, states and queries.
#include <cstring>

#include "user/menu_model.h"

using namespace plat;
using namespace plat::user;

namespace {

// Builds an item from the legacy AppendMenu/InsertMenu/ModifyMenu arguments.
MenuItem itemFromFlags(UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    MenuItem item;
    item.type = flags & (MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_RIGHTJUSTIFY);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP) item.submenu = reinterpret_cast<HMENU>(idNewItem);
    else item.id = static_cast<UINT>(idNewItem);
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && newItem) item.text = newItem;
    if (flags & MF_OWNERDRAW) item.data = reinterpret_cast<ULONG_PTR>(newItem);
    return item;
}

bool insertAt(HMENU menu, int position, const MenuItem& item) {
    Menu* m = menuFromHandle(menu);
    if (!m) return false;
    if (item.submenu && !menuFromHandle(item.submenu)) return false;
    if (position < 0 || position > static_cast<int>(m->items.size())) position = static_cast<int>(m->items.size());
    m->items.insert(m->items.begin() + position, item);
    return true;
}

void destroyRecursively(HMENU menu, int depth) {
    auto m = menuTable().remove(menu);
    if (!m || depth > 32) return;
    for (auto& item : m->items)
        if (item.submenu) destroyRecursively(item.submenu, depth + 1);
}

}  // namespace

HMENU WINAPI CreateMenu(void) { return newMenu(false); }
HMENU WINAPI CreatePopupMenu(void) { return newMenu(true); }

BOOL WINAPI DestroyMenu(HMENU menu) {
    if (!menuFromHandle(menu)) return FALSE;
    destroyRecursively(menu, 0);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) { return menuFromHandle(menu) != nullptr; }

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return insertAt(menu, -1, itemFromFlags(flags, idNewItem, newItem));
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    MenuItem item = itemFromFlags(flags, idNewItem, newItem);
    if (flags & MF_BYPOSITION) return insertAt(menu, position == 0xFFFFFFFFu ? -1 : static_cast<int>(position), item);
    MenuItemRef at = findMenuItem(menu, position, false);
    if (!at.menu) return insertAt(menu, -1, item);
    at.menu->items.insert(at.menu->items.begin() + at.index, item);
    return TRUE;
}

BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    MenuItemRef at = findMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!at.menu) return FALSE;
    *at.item() = itemFromFlags(flags, idNewItem, newItem);
    return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
    MenuItemRef at = findMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!at.menu) return FALSE;
    at.menu->items.erase(at.menu->items.begin() + at.index);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
    MenuItemRef at = findMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!at.menu) return FALSE;
    HMENU sub = at.item()->submenu;
    at.menu->items.erase(at.menu->items.begin() + at.index);
    if (sub) DestroyMenu(sub);
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    Menu* m = menuFromHandle(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    Menu* m = menuFromHandle(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFFFFFFu;
    const MenuItem& item = m->items[position];
    return item.submenu ? 0xFFFFFFFFu : item.id;
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    Menu* m = menuFromHandle(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[position].submenu;
}

UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags) {
    MenuItemRef at = findMenuItem(menu, id, (flags & MF_BYPOSITION) != 0);
    if (!at.menu) return 0xFFFFFFFFu;
    const MenuItem& item = *at.item();
    UINT state = legacyFlags(item);
    if (item.submenu) {
        Menu* sub = menuFromHandle(item.submenu);
        state = (state & 0xff) | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

int WINAPI GetMenuStringA(HMENU menu, UINT id, LPSTR text, int maxCount, UINT flags) {
    MenuItemRef at = findMenuItem(menu, id, (flags & MF_BYPOSITION) != 0);
    if (!at.menu) return 0;
    const std::string& s = at.item()->text;
    if (!text || maxCount <= 0) return static_cast<int>(s.size());
    size_t n = std::min(s.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(text, s.data(), n);
    text[n] = 0;
    return static_cast<int>(n);
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check) {
    MenuItemRef at = findMenuItem(menu, id, (check & MF_BYPOSITION) != 0);
    if (!at.menu) return 0xFFFFFFFFu;
    MenuItem& item = *at.item();
    DWORD previous = item.checked() ? MF_CHECKED : MF_UNCHECKED;
    if (check & MF_CHECKED) item.state |= MFS_CHECKED;
    else item.state &= ~MFS_CHECKED;
    return previous;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    MenuItemRef at = findMenuItem(menu, id, (enable & MF_BYPOSITION) != 0);
    if (!at.menu) return -1;
    MenuItem& item = *at.item();
    UINT previous = item.state & (MF_GRAYED | MF_DISABLED);
    item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    if (at.menu->owner && !at.menu->popup) DrawMenuBar(at.menu->owner);
    return static_cast<BOOL>(previous);
}

BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    MenuItemRef a = findMenuItem(menu, first, byPosition), b = findMenuItem(menu, last, byPosition);
    if (!a.menu || a.menu != b.menu) return FALSE;
    MenuItemRef c = findMenuItem(menu, check, byPosition);
    for (int i = std::min(a.index, b.index); i <= std::max(a.index, b.index); ++i) {
        MenuItem& item = a.menu->items[i];
        if (item.submenu) continue;
        if (c.menu == a.menu && i == c.index) item.state |= MFS_CHECKED, item.type |= MFT_RADIOCHECK;
        else item.state &= ~MFS_CHECKED;
    }
    return c.menu == a.menu;
}

BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    MenuItemRef at = findMenuItem(menu, item, byPosition != FALSE);
    if (!at.menu || !info) return FALSE;
    const MenuItem& it = *at.item();
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it.type;
    if (info->fMask & MIIM_STATE) info->fState = it.state;
    if (info->fMask & MIIM_ID) info->wID = it.id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it.submenu;
    if (info->fMask & MIIM_DATA) info->dwItemData = it.data;
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0) {
            size_t n = std::min(it.text.size(), static_cast<size_t>(info->cch - 1));
            std::memcpy(info->dwTypeData, it.text.data(), n);
            info->dwTypeData[n] = 0;
            info->cch = static_cast<UINT>(n);
        } else {
            info->cch = static_cast<UINT>(it.text.size());
        }
    }
    return TRUE;
}

static void applyItemInfo(MenuItem& it, LPCMENUITEMINFOA info) {
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) it.type = info->fType;
    if (info->fMask & MIIM_STATE) it.state = info->fState;
    if (info->fMask & MIIM_ID) it.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) it.submenu = info->hSubMenu;
    if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
    if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && !(it.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)))
        it.text = info->dwTypeData ? info->dwTypeData : "";
}

BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    MenuItemRef at = findMenuItem(menu, item, byPosition != FALSE);
    if (!at.menu || !info) return FALSE;
    applyItemInfo(*at.item(), info);
    return TRUE;
}

BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!info) return FALSE;
    MenuItem it;
    applyItemInfo(it, info);
    if (byPosition) return insertAt(menu, static_cast<int>(item), it);
    MenuItemRef at = findMenuItem(menu, item, false);
    if (!at.menu) return insertAt(menu, -1, it);
    at.menu->items.insert(at.menu->items.begin() + at.index, it);
    return TRUE;
}
