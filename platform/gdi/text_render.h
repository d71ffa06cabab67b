// Placing and drawing one line of text with the DC's font.
#pragma once
#include <vector>
#include "gdi/font_face.h"
#include "gdi/raster.h"

namespace plat::gdi {

// Device-pixel advance of each character (with the DC's character extra, or the caller's
// logical widths when given).
std::vector<int> textAdvances(DeviceContext& dc, FontInstance& font, const char* text, int length,
                              const INT* logicalWidths = nullptr);
int sumOf(const std::vector<int>& advances);

struct TextRunStyle {
    bool opaqueCell = false;          // fill the text's cell with the background colour first
    const RECT* clip = nullptr;       // device coordinates, besides the DC's clip
    const std::vector<char>* underlined = nullptr;  // per character: draw an underline beneath it
};

// Draws the characters from pen position x on the given baseline (device coordinates).
void drawTextRun(DeviceContext& dc, FontInstance& font, int x, int baseline, const char* text, int length,
                 const std::vector<int>& advances, const TextRunStyle& style);

// Logical length of a device length along x or y.
int logicalLengthX(const DeviceContext& dc, int n);
int logicalLengthY(const DeviceContext& dc, int n);

}  // namespace plat::gdi
