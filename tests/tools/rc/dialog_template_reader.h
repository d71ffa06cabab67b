// Dialog resources read back from bytes: the RT_DIALOG templates (DLGTEMPLATE and
// DLGTEMPLATEEX with their items) and the resources of a compiled .res file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rc_check {

// A number (an ordinal) or a text, as templates and .res headers hold them.
struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::string text;

    std::string describe() const;
};

struct DialogItem {
    std::string className;  // the predefined class's name for an atom, upper case
    NameOrOrdinal title;
    uint32_t style = 0, exStyle = 0, helpId = 0, id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
    bool extended = false;
    uint32_t style = 0, exStyle = 0, helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu, windowClass;
    std::string title;
    uint16_t pointSize = 0, weight = 0;
    uint8_t italic = 0, charset = 0;
    std::string face;
    std::vector<DialogItem> items;
};

// Reads a template; empty when it is cut short or malformed.
std::optional<Dialog> readDialogTemplate(const std::vector<uint8_t>& bytes);

struct ResEntry {
    NameOrOrdinal type, name;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

// Reads the resources of a 32-bit .res file; empty when the file is malformed.
std::optional<std::vector<ResEntry>> readResFile(const std::vector<uint8_t>& bytes);

}  // namespace rc_check
