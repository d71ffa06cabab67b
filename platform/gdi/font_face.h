// Fonts as the rasteriser sees them: a FreeType face found through fontconfig, at one
// pixel size, with its metrics in the platform's terms and a cache of rendered glyphs.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "wingdi.h"

namespace plat::gdi {

struct DeviceContext;
struct Font;

struct Glyph {
    int width = 0, height = 0;  // bitmap size
    int left = 0;               // bitmap's left edge from the pen position
    int top = 0;                // bitmap's top edge above the baseline
    int advance = 0;            // pixels
    std::vector<uint8_t> coverage;  // width * height, 0..255
};

class FontInstance {
public:
    FontInstance(const LOGFONTA& log, int pixelHeight, int pixelWidth);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    // A character of the system code page (Windows-1252).
    const Glyph& glyph(unsigned char c);
    const TEXTMETRICA& metrics() const { return metrics_; }
    int underlinePosition() const { return underlinePosition_; }  // pixels below the baseline
    int underlineThickness() const { return underlineThickness_; }
    int strikeoutPosition() const { return strikeoutPosition_; }  // pixels above the baseline
    bool antialiased() const { return antialiased_; }
    const std::string& familyName() const { return family_; }

private:
    void render(unsigned char c, Glyph& out);

    struct FaceHandle;
    std::unique_ptr<FaceHandle> face_;
    TEXTMETRICA metrics_{};
    int underlinePosition_ = 1, underlineThickness_ = 1, strikeoutPosition_ = 3;
    bool antialiased_ = false;
    bool emboldenSynthetic_ = false;
    std::string family_;
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The DC's selected font at the DC's scale (shared between fonts of the same look).
FontInstance& fontInstanceOf(DeviceContext& dc);

}  // namespace plat::gdi
