// A dialog template (DLGTEMPLATE or DLGTEMPLATEEX with its items) read into a record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::user {

// A menu, class, title or item text: an ordinal, or a text.
struct TemplateName {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::string text;
    bool empty() const { return !isOrdinal && text.empty(); }
};

struct DialogItemTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    TemplateName className;  // ordinals 0x80..0x85 name the predefined control classes
    TemplateName title;
    std::vector<uint8_t> creationData;
};

struct DialogTemplate {
    bool extended = false;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName className;
    std::string title;
    bool hasFont = false;
    uint16_t pointSize = 0;
    uint16_t weight = 400;
    bool italic = false;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// Reads a template of at most `size` bytes; false when it is malformed or runs past the end.
bool readDialogTemplate(const void* data, size_t size, DialogTemplate* out);

// The class name of a predefined control class ordinal ("BUTTON" for 0x80 ...), or null.
const char* predefinedClassName(uint16_t atom);

}  // namespace plat::user
