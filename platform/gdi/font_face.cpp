#include "gdi/font_face.h"
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <strings.h>
#include <tuple>
#include "gdi/device_context.h"

// fontconfig keeps a few allocations for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace plat::gdi {

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

// The platform's own face names resolve to the metric-compatible Liberation families.
std::string familyFor(const LOGFONTA& lf) {
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    static const char* const sans[] = {"",       "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Arial",
                                       "System", "Microsoft Sans Serif", "Tahoma", "Helvetica", "Segoe UI"};
    static const char* const mono[] = {"Courier", "Courier New", "Fixedsys", "Terminal", "Lucida Console"};
    static const char* const serif[] = {"Times", "Times New Roman", "MS Serif"};
    for (const char* s : mono)
        if (!strcasecmp(name, s)) return "Liberation Mono";
    for (const char* s : serif)
        if (!strcasecmp(name, s)) return "Liberation Serif";
    if (name[0] == 0) {
        if ((lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
            return "Liberation Mono";
        if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
    }
    for (const char* s : sans)
        if (!strcasecmp(name, s)) return "Liberation Sans";
    return name;
}

struct FontFile {
    std::string path;
    int index = 0;
    bool bold = false, italic = false;
};

FontFile locate(const std::string& family, bool bold, bool italic) {
    static std::map<std::tuple<std::string, bool, bool>, FontFile> cache;
    auto key = std::make_tuple(family, bold, italic);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    FontFile file;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* path = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file.path = reinterpret_cast<char*>(path);
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            file.index = index;
            file.bold = weight >= FC_WEIGHT_DEMIBOLD;
            file.italic = slant != FC_SLANT_ROMAN;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (file.path.empty()) file.path = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    cache[key] = file;
    return file;
}

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
unsigned codePoint(unsigned char c) {
    static const unsigned short high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return (c >= 0x80 && c < 0xA0) ? high[c - 0x80] : c;
}

long roundDiv(long a, long b) { return b ? (a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b)) : 0; }

}  // namespace

struct FontInstance::FaceHandle {
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face) FT_Done_Face(face);
    }
};

FontInstance::FontInstance(const LOGFONTA& lf, int pixelHeight, int pixelWidth) : face_(std::make_unique<FaceHandle>()) {
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    family_ = familyFor(lf);
    FontFile file = locate(family_, bold, italic);
    antialiased_ = lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY ||
                   lf.lfQuality == CLEARTYPE_NATURAL_QUALITY;
    emboldenSynthetic_ = bold && !file.bold;

    FT_Face face = nullptr;
    if (library() && FT_New_Face(library(), file.path.c_str(), file.index, &face) == 0) face_->face = face;

    TEXTMETRICA& tm = metrics_;
    int units = face ? face->units_per_EM : 2048;
    TT_OS2* os2 = face ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
    TT_HoriHeader* hhea = face ? static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)) : nullptr;
    long winAscent = os2 ? os2->usWinAscent : (face ? face->ascender : 1854);
    long winDescent = os2 ? os2->usWinDescent : (face ? -face->descender : 434);
    if (winAscent + winDescent <= 0) {
        winAscent = units * 9 / 10;
        winDescent = units / 5;
    }
    // Negative heights give the character (em) height, positive ones the cell height.
    long em;
    if (pixelHeight < 0) em = -pixelHeight;
    else if (pixelHeight > 0) em = roundDiv((long)pixelHeight * units, winAscent + winDescent);
    else em = roundDiv(16L * units, winAscent + winDescent);
    if (em < 1) em = 1;
    if (em > 2000) em = 2000;
    long avgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2;
    long emX = em;
    if (pixelWidth > 0) emX = std::max(1L, roundDiv((long)pixelWidth * units, avgUnits));
    if (face) {
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(emX), static_cast<FT_UInt>(em));
        if (italic && !file.italic) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
            FT_Set_Transform(face, &shear, nullptr);
        }
    }
    tm.tmAscent = roundDiv(winAscent * em, units);
    tm.tmDescent = roundDiv(winDescent * em, units);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0L, tm.tmHeight - em);
    long lineGap = hhea ? hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender)) : 0;
    tm.tmExternalLeading = std::max(0L, roundDiv(lineGap * em, units));
    tm.tmAveCharWidth = std::max(1L, roundDiv(avgUnits * emX, units));
    tm.tmMaxCharWidth = face ? std::max(1L, roundDiv((face->bbox.xMax - face->bbox.xMin) * emX, units)) : em;
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    bool fixed = face && FT_IS_FIXED_WIDTH(face);
    // The pitch bit set means a variable-pitch font.
    tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                            (fixed ? FF_MODERN : (family_ == "Liberation Serif" ? FF_ROMAN : FF_SWISS)));
    tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    if (face) {
        underlinePosition_ = std::max(1L, roundDiv(-face->underline_position * em, units));
        underlineThickness_ = std::max(1L, roundDiv(face->underline_thickness * em, units));
        strikeoutPosition_ = os2 ? std::max(1L, roundDiv(os2->yStrikeoutPosition * em, units)) : tm.tmAscent / 3;
    }
}

FontInstance::~FontInstance() = default;

const Glyph& FontInstance::glyph(unsigned char c) {
    auto& slot = glyphs_[c];
    if (!slot) {
        slot = std::make_unique<Glyph>();
        render(c, *slot);
    }
    return *slot;
}

void FontInstance::render(unsigned char c, Glyph& out) {
    FT_Face face = face_->face;
    if (c < 0x20) return;  // control characters take no room
    if (!face) {
        out.advance = metrics_.tmAveCharWidth;
        return;
    }
    FT_UInt index = FT_Get_Char_Index(face, codePoint(c));
    FT_Int32 flags = antialiased_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | flags) != 0) return;
    if (emboldenSynthetic_) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
    FT_GlyphSlot g = face->glyph;
    out.advance = static_cast<int>((g->advance.x + 32) >> 6);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.width = static_cast<int>(g->bitmap.width);
    out.height = static_cast<int>(g->bitmap.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = g->bitmap.buffer + static_cast<ptrdiff_t>(y) * g->bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            uint8_t v = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0)
                                                                   : row[x];
            out.coverage[static_cast<size_t>(y) * out.width + x] = v;
        }
    }
}

FontInstance& fontInstanceOf(DeviceContext& dc) {
    static std::map<std::string, std::shared_ptr<FontInstance>> shared;
    std::shared_ptr<Font> font = dc.state.fontObject;
    if (!font) font = findFont(GetStockObject(SYSTEM_FONT));
    const LOGFONTA& lf = font->log;
    int height = lf.lfHeight ? dc.deviceLengthY(lf.lfHeight) * (lf.lfHeight < 0 ? -1 : 1) : 0;
    if (lf.lfHeight && height == 0) height = lf.lfHeight < 0 ? -1 : 1;
    int width = lf.lfWidth ? dc.deviceLengthX(lf.lfWidth) : 0;
    if (font->instance && font->instanceHeight == height && font->instanceWidth == width) return *font->instance;
    std::string key(reinterpret_cast<const char*>(&lf) + offsetof(LOGFONTA, lfWeight),
                    sizeof(LOGFONTA) - offsetof(LOGFONTA, lfWeight));
    key += "/" + std::to_string(height) + "x" + std::to_string(width);
    auto& entry = shared[key];
    if (!entry) entry = std::make_shared<FontInstance>(lf, height, width);
    font->instance = entry;
    font->instanceHeight = height;
    font->instanceWidth = width;
    return *entry;
}

}  // namespace plat::gdi
