// DrawTextA: lines, word breaks (inside a word too, as an edit control), alignment,
// '&' prefixes and DT_CALCRECT.
#include <algorithm>
#include <cstring>
#include <string>
#include "gdi/text_render.h"
#include "winuser_gdi.h"

using namespace plat;
using namespace plat::gdi;

namespace {

struct TextLine {
    std::string text;
    std::vector<char> underlined;
    std::vector<int> advances;
    int width = 0;
};

// One line as shown: prefixes taken out (their characters marked), tabs expanded.
TextLine shapeLine(DeviceContext& dc, FontInstance& font, const char* text, size_t length, UINT format) {
    TextLine line;
    bool prefixes = !(format & DT_NOPREFIX);
    bool underlineNext = false;
    for (size_t i = 0; i < length; ++i) {
        char ch = text[i];
        if (prefixes && ch == '&') {
            if (i + 1 < length && text[i + 1] == '&') {
                ++i;
            } else {
                underlineNext = true;
                continue;
            }
        }
        line.text += ch;
        line.underlined.push_back(underlineNext && !(format & DT_HIDEPREFIX) ? 1 : 0);
        underlineNext = false;
    }
    if (format & DT_PREFIXONLY) {
        for (char& ch : line.text) ch = ' ';
    }
    line.advances = textAdvances(dc, font, line.text.data(), static_cast<int>(line.text.size()));
    if (format & DT_EXPANDTABS) {
        int tabWidth = 8 * font.metrics().tmAveCharWidth;
        int pen = 0;
        for (size_t i = 0; i < line.text.size(); ++i) {
            if (line.text[i] == '\t' && tabWidth > 0) line.advances[i] = tabWidth - pen % tabWidth;
            pen += line.advances[i];
        }
    }
    line.width = sumOf(line.advances);
    return line;
}

TextLine slice(const TextLine& line, size_t from, size_t to) {
    TextLine part;
    part.text = line.text.substr(from, to - from);
    part.underlined.assign(line.underlined.begin() + from, line.underlined.begin() + to);
    part.advances.assign(line.advances.begin() + from, line.advances.begin() + to);
    part.width = sumOf(part.advances);
    return part;
}

// Greedy breaking at spaces. A word wider than the limit stands alone on its
// line, or, as a multiline edit control shows it (`breakWords`), is broken
// after the last character that fits, at least one character a line.
void wrapLine(const TextLine& line, int limit, bool breakWords, std::vector<TextLine>& out) {
    const size_t n = line.text.size();
    size_t start = 0;
    bool first = true;
    while (first || start < n) {
        if (!first)
            while (start < n && line.text[start] == ' ') ++start;
        if (!first && start >= n) break;
        first = false;
        size_t end = start, lastFit = start;
        int width = 0;
        bool overflow = false;
        while (end < n && !overflow) {
            // The next word with the spaces before it; a word that has to fit is
            // measured no further than the limit, so a long one costs one line's worth.
            const bool mustFit = lastFit > start || breakWords;
            size_t wordEnd = end;
            int wordWidth = 0;
            while (wordEnd < n && line.text[wordEnd] == ' ') wordWidth += line.advances[wordEnd++];
            while (wordEnd < n && line.text[wordEnd] != ' ' && !(mustFit && width + wordWidth > limit))
                wordWidth += line.advances[wordEnd++];
            overflow = mustFit && width + wordWidth > limit;
            if (!overflow) {
                width += wordWidth;
                end = lastFit = wordEnd;
            }
        }
        if (!overflow) {
            out.push_back(slice(line, start, n));
            break;
        }
        size_t stop = lastFit;
        if (lastFit > start) {
            size_t trimmed = stop;
            while (trimmed > start && line.text[trimmed - 1] == ' ') --trimmed;
            out.push_back(slice(line, start, trimmed));
        } else {
            int cut = 0;
            while (stop < n && (stop == start || cut + line.advances[stop] <= limit)) cut += line.advances[stop++];
            out.push_back(slice(line, start, stop));
        }
        start = stop;
    }
}

}  // namespace

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    DeviceContext* dcp = findDC(hdc);
    if (!dcp || !lpchText || !lprc) return 0;
    DeviceContext& dc = *dcp;
    if (dc.stale) dc.refresh();
    size_t length = cchText < 0 ? std::strlen(lpchText) : static_cast<size_t>(cchText);
    FontInstance& font = fontInstanceOf(dc);
    const TEXTMETRICA& tm = font.metrics();
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    RECT box = logicalToDeviceRect(dc, *lprc);
    bool single = (format & DT_SINGLELINE) != 0;

    std::vector<TextLine> lines;
    // Lines end at CR, LF or CR LF; a break at the very end starts no further line.
    size_t pos = 0;
    while (true) {
        size_t end = pos;
        if (single) end = length;
        else
            while (end < length && lpchText[end] != '\n' && lpchText[end] != '\r') ++end;
        TextLine line = shapeLine(dc, font, lpchText + pos, end - pos, format);
        if ((format & DT_WORDBREAK) && !single)
            wrapLine(line, box.right - box.left, (format & DT_EDITCONTROL) != 0, lines);
        else lines.push_back(std::move(line));
        if (end >= length) break;
        if (lpchText[end] == '\r' && end + 1 < length && lpchText[end + 1] == '\n') ++end;
        pos = end + 1;
        if (pos >= length) break;
    }

    int width = 0;
    for (const TextLine& l : lines) width = std::max(width, l.width);
    int height = static_cast<int>(lines.size()) * lineHeight;

    if (format & DT_CALCRECT) {
        POINT corner = dc.toLogical(box.left + width, box.top + height);
        POINT origin = dc.toLogical(box.left, box.top);
        lprc->right = lprc->left + (corner.x - origin.x);
        lprc->bottom = lprc->top + (corner.y - origin.y);
        return logicalLengthY(dc, height);
    }

    int top = box.top;
    if (single && (format & DT_VCENTER)) top = box.top + (box.bottom - box.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) top = box.bottom - lineHeight;

    DrawScope scope(hdc);
    if (!scope) return 0;
    TextRunStyle style;
    style.opaqueCell = dc.state.bkMode == OPAQUE;
    if (!(format & DT_NOCLIP)) style.clip = &box;
    int y = top;
    for (const TextLine& l : lines) {
        // Lines below a clipped box show nothing; an edit control shows no line in part.
        if (!(format & DT_NOCLIP) && y >= box.bottom) break;
        if ((format & DT_EDITCONTROL) && !single && y + lineHeight > box.bottom) break;
        int x = box.left;
        if (format & DT_CENTER) x = box.left + (box.right - box.left - l.width) / 2;
        else if (format & DT_RIGHT) x = box.right - l.width;
        style.underlined = &l.underlined;
        drawTextRun(dc, font, x, y + tm.tmAscent, l.text.data(), static_cast<int>(l.text.size()), l.advances, style);
        y += lineHeight;
    }
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return logicalLengthY(dc, top + lineHeight - box.top);
    return logicalLengthY(dc, height);
}
