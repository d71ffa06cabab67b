// Menu, accelerator and dialog templates, icon and bitmap resources, in the
// platform's documented binary forms (little-endian, UTF-16 texts).
#include "resource_model.h"
#include "source_text.h"

namespace rc {
namespace {

constexpr uint16_t kMfPopup = 0x10;
constexpr uint16_t kMfEnd = 0x80;
constexpr uint16_t kDsSetFont = 0x40;

class ByteWriter {
public:
    std::vector<uint8_t> bytes;

    void u8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    // Texts are in the system code page; each byte becomes one UTF-16 unit.
    void wide(const std::string& s) {
        for (unsigned char c : s) u16(c);
        u16(0);
    }
    void key(const ResourceKey& k) {
        if (!k.text.empty()) {
            wide(k.text);
        } else if (k.id != 0) {
            u16(0xffff);
            u16(k.id);
        } else {
            u16(0);
        }
    }
    void alignTo4() {
        while (bytes.size() % 4) u8(0);
    }
};

void writeMenuItems(ByteWriter& w, const std::vector<MenuItemDef>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemDef& item = items[i];
        uint16_t flags = static_cast<uint16_t>(item.options);
        if (i + 1 == items.size()) flags |= kMfEnd;
        if (item.popup) {
            w.u16(flags | kMfPopup);
            w.wide(item.text);
            writeMenuItems(w, item.children);
        } else {
            w.u16(flags);
            w.u16(item.separator ? 0 : item.id);
            w.wide(item.separator ? std::string() : item.text);
        }
    }
}

void writeMenuExItems(ByteWriter& w, const std::vector<MenuItemDef>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemDef& item = items[i];
        w.alignTo4();
        w.u32(item.options);
        w.u32(item.state);
        w.u32(item.id);
        w.u16((i + 1 == items.size() ? 0x80 : 0) | (item.popup ? 0x01 : 0));
        w.wide(item.text);
        if (item.popup) {
            w.alignTo4();
            w.u32(item.helpId);
            writeMenuExItems(w, item.children);
        }
    }
}

uint32_t readLe(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

}  // namespace

std::vector<uint8_t> menuTemplate(const std::vector<MenuItemDef>& items) {
    ByteWriter w;
    w.u16(0);  // version
    w.u16(0);  // header size
    writeMenuItems(w, items);
    return w.bytes;
}

std::vector<uint8_t> menuExTemplate(const std::vector<MenuItemDef>& items) {
    ByteWriter w;
    w.u16(1);  // version
    w.u16(4);  // offset of the items after this word
    w.u32(0);  // help id
    writeMenuExItems(w, items);
    return w.bytes;
}

std::vector<uint8_t> acceleratorTable(const std::vector<AccelDef>& entries) {
    ByteWriter w;
    for (size_t i = 0; i < entries.size(); ++i) {
        w.u16(entries[i].flags | (i + 1 == entries.size() ? 0x80 : 0));
        w.u16(entries[i].key);
        w.u16(entries[i].id);
        w.u16(0);
    }
    return w.bytes;
}

std::vector<uint8_t> dialogTemplate(const DialogDef& d) {
    ByteWriter w;
    const bool font = d.hasFont && (d.style & kDsSetFont);
    if (d.extended) {
        w.u16(1);
        w.u16(0xffff);
        w.u32(d.helpId);
        w.u32(d.exStyle);
        w.u32(d.style);
    } else {
        w.u32(d.style);
        w.u32(d.exStyle);
    }
    w.u16(static_cast<uint16_t>(d.controls.size()));
    w.u16(static_cast<uint16_t>(d.x));
    w.u16(static_cast<uint16_t>(d.y));
    w.u16(static_cast<uint16_t>(d.cx));
    w.u16(static_cast<uint16_t>(d.cy));
    w.key(d.menu);
    w.key(d.className);
    w.wide(d.caption);
    if (font) {
        w.u16(d.pointSize);
        if (d.extended) {
            w.u16(d.weight);
            w.u8(d.italic);
            w.u8(d.charset);
        }
        w.wide(d.face);
    }
    for (const DialogControlDef& c : d.controls) {
        w.alignTo4();
        if (d.extended) {
            w.u32(c.helpId);
            w.u32(c.exStyle);
            w.u32(c.style);
        } else {
            w.u32(c.style);
            w.u32(c.exStyle);
        }
        w.u16(static_cast<uint16_t>(c.x));
        w.u16(static_cast<uint16_t>(c.y));
        w.u16(static_cast<uint16_t>(c.cx));
        w.u16(static_cast<uint16_t>(c.cy));
        if (d.extended) w.u32(c.id);
        else w.u16(c.id);
        w.key(c.className);
        if (c.text.text.empty() && c.text.id == 0) w.u16(0);
        else w.key(c.text);
        w.u16(0);  // no creation data
    }
    return w.bytes;
}

void iconResources(const std::vector<uint8_t>& ico, const ResourceKey& name, uint16_t& nextIconId,
                   std::vector<Resource>& out) {
    if (ico.size() < 6 || readLe(ico, 0, 2) != 0 || readLe(ico, 2, 2) != 1)
        throw ScriptError("not an icon file");
    const uint32_t count = readLe(ico, 4, 2);
    if (count == 0 || ico.size() < 6 + 16 * static_cast<size_t>(count)) throw ScriptError("icon file truncated");
    ByteWriter group;
    group.u16(0);
    group.u16(1);
    group.u16(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = 6 + 16 * i;
        const uint32_t size = readLe(ico, e + 8, 4), offset = readLe(ico, e + 12, 4);
        if (offset > ico.size() || size > ico.size() - offset) throw ScriptError("icon image outside the file");
        Resource image;
        image.type.id = 3;  // RT_ICON
        image.name.id = nextIconId;
        image.data.assign(ico.begin() + offset, ico.begin() + offset + size);
        out.push_back(std::move(image));
        for (int k = 0; k < 4; ++k) group.u8(ico[e + k]);
        group.u16(readLe(ico, e + 4, 2));
        group.u16(readLe(ico, e + 6, 2));
        group.u32(size);
        group.u16(nextIconId++);
    }
    Resource dir;
    dir.type.id = 14;  // RT_GROUP_ICON
    dir.name = name;
    dir.data = group.bytes;
    out.push_back(std::move(dir));
}

std::vector<uint8_t> bitmapResource(const std::vector<uint8_t>& bmp) {
    if (bmp.size() < 14 + 12 || bmp[0] != 'B' || bmp[1] != 'M') throw ScriptError("not a .bmp file");
    return std::vector<uint8_t>(bmp.begin() + 14, bmp.end());
}

}  // namespace rc
