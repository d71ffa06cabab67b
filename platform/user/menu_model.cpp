#include "user/menu_model.h"

namespace plat::user {

HandleTable<Menu>& menuTable() {
    static HandleTable<Menu> table(HandleKind::Menu);
    return table;
}

Menu* menuFromHandle(HMENU menu) { return menuTable().get(menu); }

namespace menus {
void installMenuHooks();
}

HMENU newMenu(bool popup) {
    menus::installMenuHooks();
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    return handleFromValue<HMENU>(menuTable().add(std::move(m)));
}

static MenuItemRef findByCommand(HMENU handle, UINT id, int depth) {
    Menu* m = menuFromHandle(handle);
    if (!m || depth > 32) return {};
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.submenu) {
            MenuItemRef inner = findByCommand(it.submenu, id, depth + 1);
            if (inner.menu) return inner;
        } else if (!it.separator() && it.id == id) {
            return {m, static_cast<int>(i)};
        }
    }
    // A popup item is found by its own id too, after its contents.
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].submenu && m->items[i].id == id) return {m, static_cast<int>(i)};
    return {};
}

MenuItemRef findMenuItem(HMENU menu, UINT item, bool byPosition) {
    if (byPosition) {
        Menu* m = menuFromHandle(menu);
        if (!m || item >= m->items.size()) return {};
        return {m, static_cast<int>(item)};
    }
    return findByCommand(menu, item, 0);
}

UINT legacyFlags(const MenuItem& item) {
    UINT flags = item.type & (MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR |
                              MF_RIGHTJUSTIFY);
    flags |= item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (item.submenu) flags |= MF_POPUP;
    return flags;
}

}  // namespace plat::user
