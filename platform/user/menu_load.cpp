// LoadMenuA and LoadMenuIndirectA: menu objects from menu templates (plain and extended).
#include "resources/resource_table.h"
#include "resources/template_reader.h"
#include "user/menu_model.h"

using namespace plat;
using namespace plat::user;

namespace {

using resources::TemplateReader;

bool readItems(TemplateReader& r, HMENU menu, int depth) {
    if (depth > 16) return false;
    for (;;) {
        UINT flags = r.u16();
        MenuItem item;
        if (flags & MF_POPUP) {
            item.text = r.text();
            item.submenu = newMenu(true);
            if (!r.ok() || !readItems(r, item.submenu, depth + 1)) {
                DestroyMenu(item.submenu);
                return false;
            }
        } else {
            item.id = r.u16();
            item.text = r.text();
        }
        if (!r.ok()) return false;
        item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_OWNERDRAW | MF_BITMAP);
        item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        if (!item.submenu && item.id == 0 && item.text.empty()) item.type |= MFT_SEPARATOR;
        menuFromHandle(menu)->items.push_back(item);
        if (flags & MF_END) return true;
    }
}

bool readExItems(TemplateReader& r, HMENU menu, int depth) {
    if (depth > 16) return false;
    for (;;) {
        r.alignTo4();
        MenuItem item;
        item.type = r.u32();
        item.state = r.u32();
        item.id = r.u32();
        UINT info = r.u16();
        item.text = r.text();
        if (!r.ok()) return false;
        if (info & 0x01) {
            r.alignTo4();
            r.u32();  // help id
            item.submenu = newMenu(true);
            if (!r.ok() || !readExItems(r, item.submenu, depth + 1)) {
                DestroyMenu(item.submenu);
                return false;
            }
        }
        menuFromHandle(menu)->items.push_back(item);
        if (info & 0x80) return true;
    }
}

HMENU menuFromTemplate(const uint8_t* data, size_t size) {
    TemplateReader r(data, size);
    UINT version = r.u16();
    UINT offset = r.u16();
    if (!r.ok() || (version != 0 && version != 1)) return nullptr;
    r.skip(offset);
    HMENU menu = newMenu(false);
    bool ok = version == 0 ? readItems(r, menu, 0) : readExItems(r, menu, 0);
    if (!ok) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

}  // namespace

HMENU WINAPI LoadMenuIndirectA(const void* menuTemplate) {
    if (!menuTemplate) return nullptr;
    // The caller vouches for the template; its end is found from its own contents.
    return menuFromTemplate(static_cast<const uint8_t*>(menuTemplate), 0x7fffffff);
}

HMENU WINAPI LoadMenuA(HINSTANCE, LPCSTR name) {
    const resources::ResourceRecord* r = resources::findResource(RT_MENU, name);
    if (!r) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return menuFromTemplate(r->data, r->size);
}
