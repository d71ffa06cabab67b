/*
 * Breaks a row's description text into comma-separated entries, puts the row number in place of
 * each "%", and reads one attribute entry into an ElementAttributes by scanning it once from left
 * to right.
 */
#include "FormDescription.h"

#include <cctype>
#include <cstring>

namespace {

const char kMarkers[] = ".<>&|";
// Widths beyond this many characters are taken as this many.
const int kMaxWidthChars = 1000;

// strchr also finds the string's terminator, so '\0' is excluded explicitly.
bool isMarker(char c) { return c != '\0' && std::strchr(kMarkers, c) != nullptr; }

}  // namespace

std::vector<std::string> splitEntries(const std::string& text) {
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // Empty pieces are kept: "a,,b" gives "a", "", "b", and "a," gives "a", "".
        entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return entries;
        start = comma + 1;
    }
}

std::string withRowNumber(const std::string& entry, int row) {
    std::string out;
    const std::string number = std::to_string(row);
    for (char c : entry) {
        if (c == '%') out += number;
        else out += c;
    }
    return out;
}

ElementAttributes parseAttributes(const std::string& entry) {
    ElementAttributes a;
    size_t i = 0;
    while (i < entry.size()) {
        const char c = entry[i];
        // A marker's word runs to the next marker or the end, so it may hold spaces and digits:
        // "|Width 12.hidden" gives labelText "Width 12" and hidden. A later marker of one kind
        // overwrites an earlier one, unknown option words are ignored, and a marker at the end
        // gives an empty word.
        if (isMarker(c)) {
            size_t end = i + 1;
            while (end < entry.size() && !isMarker(entry[end])) ++end;
            const std::string word = entry.substr(i + 1, end - i - 1);
            switch (c) {
                case '.':
                    if (word == "expand") a.expand = true;
                    if (word == "hidden") a.hidden = true;
                    break;
                case '<': a.before = word; break;
                case '>': a.after = word; break;
                case '&':
                    if (word == "ro") a.readOnly = true;
                    break;
                case '|': a.labelText = word; break;
                default: break;
            }
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            int width = 0;
            while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i]))) {
                // Digits stop adding once the value reaches 1000, so it cannot overflow: "123456"
                // builds 1234 and is then clamped to 1000. A later number replaces an earlier one.
                if (width < kMaxWidthChars) width = width * 10 + (entry[i] - '0');
                ++i;
            }
            a.widthChars = width < kMaxWidthChars ? width : kMaxWidthChars;
        } else {
            // Characters that are neither markers nor digits, such as spaces between parts, are
            // skipped.
            ++i;
        }
    }
    return a;
}
