// A small in-memory dialog template (DLGTEMPLATE and its items, UTF-16 texts) for the
// dialogs this library shows.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "windows.h"

namespace plat::comdlg {

class DialogTemplateBuilder {
public:
    DialogTemplateBuilder(DWORD style, short cx, short cy, const std::string& title) {
        u32(style | DS_SETFONT);
        u32(0);
        countAt_ = bytes_.size();
        u16(0);
        u16(0), u16(0), u16(static_cast<WORD>(cx)), u16(static_cast<WORD>(cy));
        u16(0), u16(0);
        text(title);
        u16(8);
        text("MS Sans Serif");
    }
    // `atom` names the predefined class: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x85 combo box.
    void item(WORD atom, DWORD style, short x, short y, short cx, short cy, WORD id, const std::string& title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        u32(style | WS_CHILD | WS_VISIBLE);
        u32(0);
        u16(static_cast<WORD>(x)), u16(static_cast<WORD>(y)), u16(static_cast<WORD>(cx)), u16(static_cast<WORD>(cy));
        u16(id);
        u16(0xFFFF), u16(atom);
        text(title);
        u16(0);
        ++count_;
        std::memcpy(&bytes_[countAt_], &count_, sizeof count_);
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void u16(WORD v) {
        bytes_.push_back(static_cast<uint8_t>(v & 0xff));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(DWORD v) {
        u16(static_cast<WORD>(v & 0xffff));
        u16(static_cast<WORD>(v >> 16));
    }
    void text(const std::string& s) {
        for (unsigned char c : s) u16(c);
        u16(0);
    }
    std::vector<uint8_t> bytes_;
    size_t countAt_ = 0;
    WORD count_ = 0;
};

}  // namespace plat::comdlg
