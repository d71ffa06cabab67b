#include "user/dialog_template.h"

namespace plat::user {
namespace {

constexpr uint32_t kDsSetFont = 0x40;

class Reader {
public:
    Reader(const uint8_t* p, size_t size) : p_(p), size_(size) {}
    bool ok() const { return ok_; }
    uint32_t u8() { return read(1); }
    uint32_t u16() { return read(2); }
    uint32_t u32() { return read(4); }
    int16_t s16() { return static_cast<int16_t>(read(2)); }
    std::string text() {
        std::string s;
        for (;;) {
            uint32_t c = u16();
            if (!ok_ || c == 0) return s;
            s += c < 0x100 ? static_cast<char>(c) : '?';
        }
    }
    TemplateName name() {
        TemplateName n;
        uint32_t first = u16();
        if (first == 0xffff) {
            n.isOrdinal = true;
            n.ordinal = static_cast<uint16_t>(u16());
        } else if (first != 0) {
            n.text += first < 0x100 ? static_cast<char>(first) : '?';
            n.text += text();
        }
        return n;
    }
    void alignTo4() {
        while (ok_ && at_ % 4) read(1);
    }
    std::vector<uint8_t> bytes(size_t n) {
        if (n > size_ - at_) {
            ok_ = false;
            return {};
        }
        std::vector<uint8_t> out(p_ + at_, p_ + at_ + n);
        at_ += n;
        return out;
    }

private:
    uint32_t read(int n) {
        if (!ok_ || size_ - at_ < static_cast<size_t>(n)) {
            ok_ = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | p_[at_ + i];
        at_ += n;
        return v;
    }
    const uint8_t* p_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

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
    d.menu = r.name();
    d.className = r.name();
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
        item.className = r.name();
        item.title = r.name();
        uint32_t extra = r.u16();
        item.creationData = r.bytes(extra);  // creation data for the control's WM_CREATE
        if (!r.ok()) return false;
        d.items.push_back(std::move(item));
    }
    return true;
}

}  // namespace plat::user
