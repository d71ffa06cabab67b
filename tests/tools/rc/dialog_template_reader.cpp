#include "dialog_template_reader.h"

#include <cctype>

namespace rc_check {
namespace {

constexpr uint32_t kDsSetFont = 0x40;

// Little-endian reading with every step checked against the end.
class Cursor {
public:
    Cursor(const std::vector<uint8_t>& bytes, size_t from = 0, size_t end = SIZE_MAX)
        : b_(bytes), at_(from), end_(end < bytes.size() ? end : bytes.size()) {}

    bool ok() const { return ok_; }
    size_t at() const { return at_; }
    bool atEnd() const { return at_ >= end_; }
    void skip(size_t n) {
        if (n > end_ - std::min(at_, end_)) ok_ = false;
        else at_ += n;
    }
    void alignTo(size_t from, size_t n) {
        while (ok_ && at_ < end_ && (at_ - from) % n) skip(1);
    }
    uint8_t u8() {
        if (at_ >= end_) return ok_ = false, 0;
        return b_[at_++];
    }
    uint16_t u16() {
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    // A zero-ended UTF-16 text, kept as its low bytes (the scripts are ASCII).
    std::string text() {
        std::string s;
        for (uint16_t c = u16(); ok_ && c != 0; c = u16()) s.push_back(static_cast<char>(c));
        return s;
    }
    // 0xFFFF and an ordinal, or a text (a lone 0 word: an empty text, meaning none).
    NameOrOrdinal nameOrOrdinal() {
        NameOrOrdinal n;
        size_t start = at_;
        if (u16() == 0xFFFF) {
            n.isOrdinal = true;
            n.ordinal = u16();
            return n;
        }
        at_ = start;
        n.text = text();
        return n;
    }

private:
    const std::vector<uint8_t>& b_;
    size_t at_;
    size_t end_;
    bool ok_ = true;
};

std::string predefinedClassName(uint16_t atom) {
    switch (atom) {
    case 0x80: return "BUTTON";
    case 0x81: return "EDIT";
    case 0x82: return "STATIC";
    case 0x83: return "LISTBOX";
    case 0x84: return "SCROLLBAR";
    case 0x85: return "COMBOBOX";
    default: return "#" + std::to_string(atom);
    }
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

DialogItem readItem(Cursor& in, bool extended) {
    DialogItem item;
    if (extended) {
        item.helpId = in.u32();
        item.exStyle = in.u32();
        item.style = in.u32();
    } else {
        item.style = in.u32();
        item.exStyle = in.u32();
    }
    item.x = in.s16(), item.y = in.s16(), item.cx = in.s16(), item.cy = in.s16();
    item.id = extended ? in.u32() : in.u16();
    NameOrOrdinal cls = in.nameOrOrdinal();
    item.className = cls.isOrdinal ? predefinedClassName(cls.ordinal) : upper(cls.text);
    item.title = in.nameOrOrdinal();
    uint16_t extra = in.u16();
    // A DLGTEMPLATE item's count includes its own word; a DLGTEMPLATEEX item's does not.
    in.skip(extended ? extra : (extra >= 2 ? extra - 2 : 0));
    return item;
}

}  // namespace

std::string NameOrOrdinal::describe() const { return isOrdinal ? "#" + std::to_string(ordinal) : "\"" + text + "\""; }

std::optional<Dialog> readDialogTemplate(const std::vector<uint8_t>& bytes) {
    Dialog d;
    d.extended = bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    Cursor in(bytes, d.extended ? 4 : 0);
    if (d.extended) {
        d.helpId = in.u32();
        d.exStyle = in.u32();
        d.style = in.u32();
    } else {
        d.style = in.u32();
        d.exStyle = in.u32();
    }
    const uint16_t count = in.u16();
    d.x = in.s16(), d.y = in.s16(), d.cx = in.s16(), d.cy = in.s16();
    d.menu = in.nameOrOrdinal();
    d.windowClass = in.nameOrOrdinal();
    d.title = in.text();
    if (d.style & kDsSetFont) {
        d.pointSize = in.u16();
        if (d.extended) {
            d.weight = in.u16();
            d.italic = in.u8();
            d.charset = in.u8();
        }
        d.face = in.text();
    }
    for (uint16_t i = 0; i < count && in.ok(); ++i) {
        in.alignTo(0, 4);
        d.items.push_back(readItem(in, d.extended));
    }
    if (!in.ok()) return std::nullopt;
    return d;
}

std::optional<std::vector<ResEntry>> readResFile(const std::vector<uint8_t>& bytes) {
    std::vector<ResEntry> out;
    Cursor in(bytes);
    while (in.ok() && !in.atEnd()) {
        const size_t start = in.at();
        const uint32_t dataSize = in.u32(), headerSize = in.u32();
        ResEntry e;
        e.type = in.nameOrOrdinal();
        e.name = in.nameOrOrdinal();
        in.alignTo(0, 4);
        in.u32();  // DataVersion
        in.u16();  // MemoryFlags
        e.language = in.u16();
        in.u32();  // Version
        in.u32();  // Characteristics
        if (!in.ok() || in.at() - start > headerSize) return std::nullopt;
        in.skip(start + headerSize - in.at());
        const size_t dataStart = in.at();
        in.skip(dataSize);
        if (!in.ok()) return std::nullopt;
        e.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dataStart),
                      bytes.begin() + static_cast<std::ptrdiff_t>(dataStart + dataSize));
        in.alignTo(0, 4);
        // The file opens with an empty entry that only marks it as 32-bit.
        if (!(dataSize == 0 && e.type.isOrdinal && e.type.ordinal == 0)) out.push_back(std::move(e));
    }
    if (!in.ok()) return std::nullopt;
    return out;
}

}  // namespace rc_check
