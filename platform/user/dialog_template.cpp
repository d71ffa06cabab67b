#include "user/dialog_template.h"

#include "resources/template_reader.h"

namespace plat::user {
namespace {

constexpr uint32_t kDsSetFont = 0x40;

using Reader = resources::TemplateReader;

// A name field: empty, an ordinal after 0xFFFF, or a text.
TemplateName readName(Reader& r) {
    TemplateName n;
    uint32_t first = r.u16();
    if (first == 0xffff) {
        n.isOrdinal = true;
        n.ordinal = static_cast<uint16_t>(r.u16());
    } else if (first != 0) {
        n.text += first < 0x100 ? static_cast<char>(first) : '?';
        n.text += r.text();
    }
    return n;
}

}  // namespace

const char* predefinedClassName(uint16_t atom) {
    static const char* names[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    return atom >= 0x80 && atom <= 0x85 ? names[atom - 0x80] : nullptr;
}

bool readDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
    if (!data || !out) return false;
    Reader r(static_cast<const uint8_t*>(data), size);
    DialogTemplate& d = *out;
    d = DialogTemplate();
    uint32_t first = r.u32();
    d.extended = (first & 0xffff) == 1 && (first >> 16) == 0xffff;
    if (d.extended) {
        r.u32();  // help id
        d.exStyle = r.u32();
        d.style = r.u32();
    } else {
        d.style = first;
        d.exStyle = r.u32();
    }
    uint32_t count = r.u16();
    d.x = r.s16(), d.y = r.s16(), d.cx = r.s16(), d.cy = r.s16();
    d.menu = readName(r);
    d.className = readName(r);
    d.title = r.text();
    if (d.style & kDsSetFont) {
        d.hasFont = true;
        d.pointSize = static_cast<uint16_t>(r.u16());
        if (d.extended) {
            d.weight = static_cast<uint16_t>(r.u16());
            d.italic = r.u8() != 0;
            r.u8();  // character set
        }
        d.face = r.text();
    }
    if (!r.ok()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        DialogItemTemplate item;
        r.alignTo4();
        if (d.extended) {
            item.helpId = r.u32();
            item.exStyle = r.u32();
            item.style = r.u32();
        } else {
            item.style = r.u32();
            item.exStyle = r.u32();
        }
        item.x = r.s16(), item.y = r.s16(), item.cx = r.s16(), item.cy = r.s16();
        item.id = d.extended ? r.u32() : r.u16();
        item.className = readName(r);
        item.title = readName(r);
        uint32_t extra = r.u16();
        item.creationData = r.bytes(extra);  // creation data for the control's WM_CREATE
        if (!r.ok()) return false;
        d.items.push_back(std::move(item));
    }
    return true;
}

}  // namespace plat::user
