// What a resource script describes, before it becomes binary templates.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// A resource type or name: a number, or a text when `text` is not empty.
struct ResourceKey {
    uint16_t id = 0;
    std::string text;
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    std::vector<uint8_t> data;
};

struct MenuItemDef {
    std::string text;
    uint32_t id = 0;
    uint32_t options = 0;  // MF_* of a MENU item, or the MFT_* type of a MENUEX item
    uint32_t state = 0;    // MFS_* of a MENUEX item
    uint32_t helpId = 0;
    bool popup = false;
    bool separator = false;
    std::vector<MenuItemDef> children;
};

struct DialogControlDef {
    ResourceKey text;       // a title, or the ordinal of an icon or bitmap
    uint32_t id = 0;
    ResourceKey className;  // id = the predefined class atom (0x80 button ... 0x85 combo box)
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogDef {
    bool extended = false;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    std::string caption;
    ResourceKey menu;
    ResourceKey className;
    bool hasFont = false;
    uint16_t pointSize = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 1;
    std::string face;
    std::vector<DialogControlDef> controls;
};

struct AccelDef {
    uint16_t flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    uint16_t key = 0;
    uint16_t id = 0;
};

// Binary forms, as the platform documents them in memory.
std::vector<uint8_t> menuTemplate(const std::vector<MenuItemDef>& items);
std::vector<uint8_t> menuExTemplate(const std::vector<MenuItemDef>& items);
std::vector<uint8_t> acceleratorTable(const std::vector<AccelDef>& entries);
std::vector<uint8_t> dialogTemplate(const DialogDef& dialog);

// Splits an .ico file into its RT_ICON images (ids from nextIconId on) and the
// RT_GROUP_ICON directory that names them.
void iconResources(const std::vector<uint8_t>& icoFile, const ResourceKey& name, uint16_t& nextIconId,
                   std::vector<Resource>& out);
// The RT_BITMAP form of a .bmp file: the file without its 14-byte file header.
std::vector<uint8_t> bitmapResource(const std::vector<uint8_t>& bmpFile);

}  // namespace rc
