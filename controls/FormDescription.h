// The description texts of a form row: comma-separated entries read in step,
// "%" standing for the row number, and attribute entries made of marked parts.
#pragma once
#include <string>
#include <vector>

// The entries of a comma-separated text; an empty text has no entries.
std::vector<std::string> splitEntries(const std::string& text);
// Every "%" replaced by the row number in decimal.
std::string withRowNumber(const std::string& entry, int row);

// One attribute entry: ".option" (".expand", ".hidden"), "<text", ">text",
// "&type" ("&ro"), "|label text" and a bare number of characters, in any order.
struct ElementAttributes {
    bool expand = false;
    bool hidden = false;
    bool readOnly = false;
    std::string before;     // "<"
    std::string after;      // ">"
    std::string labelText;  // "|"
    int widthChars = 0;     // 0: not given
};
ElementAttributes parseAttributes(const std::string& entry);
