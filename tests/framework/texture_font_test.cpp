// The glyph atlas of the texture font: its size, its cells and texels, the
// shrinking for small devices, the device hooks and a line of drawn text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "TextureFont.h"
#include "device_fixture.h"

namespace {

class TextureFontTest : public d3d9test::DeviceTest {
protected:
    void SetUp() override { createDevice(64, 32); }

    // A memory context with the font's GDI font selected, as the atlas is built.
    struct GlyphContext {
        explicit GlyphContext(CTextureFont& font) : dc(CreateCompatibleDC(nullptr)) {
            EXPECT_EQ(font.CreateGdiFont(dc, &gdiFont), S_OK);
            SelectObject(dc, gdiFont);
        }
        ~GlyphContext() {
            DeleteDC(dc);
            DeleteObject(gdiFont);
        }
        HDC dc;
        HFONT gdiFont = nullptr;
    };
};

struct Cell {
    float left, top, right, bottom;
};
Cell cellOf(const CTextureFont& font, char c) {
    const float* t = font.textureCoords[c - 32];
    return {t[0] * font.textureWidth, t[1] * font.textureHeight, t[2] * font.textureWidth,
            t[3] * font.textureHeight};
}

TEST_F(TextureFontTest, AtlasIsTheFirstDoubledSizeThatHoldsEveryCharacterInCellsThatDoNotOverlap) {
    CTextureFont font("Arial", 12, D3DFONT_BOLD);
    ASSERT_EQ(font.CreateDeviceResources(device), S_OK);
    EXPECT_EQ(font.textScale, 1.0f);
    EXPECT_EQ(font.textureWidth, font.textureHeight);
    EXPECT_GE(font.textureWidth, 128u);
    EXPECT_EQ(font.textureWidth & (font.textureWidth - 1), 0u) << font.textureWidth;
    if (font.textureWidth > 128) {
        GlyphContext context(font);
        const DWORD fitting = font.textureWidth;
        font.textureWidth = font.textureHeight = fitting / 2;
        EXPECT_EQ(font.DrawGlyphAtlas(context.dc, true), D3DERR_MOREDATA) << "half the size fits as well";
        font.textureWidth = font.textureHeight = fitting;
    }
    for (char a = 32; a < 127; ++a) {
        const float* t = font.textureCoords[a - 32];
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(t[i] >= 0.0f && t[i] <= 1.0f) << "character " << int(a);
        EXPECT_LT(t[0], t[2]) << "character " << int(a);
        EXPECT_LT(t[1], t[3]) << "character " << int(a);
        for (char b = a + 1; b < 127; ++b) {
            Cell p = cellOf(font, a), q = cellOf(font, b);
            const bool apart = p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top;
            EXPECT_TRUE(apart) << "cells of " << int(a) << " and " << int(b) << " overlap";
        }
    }

    D3DSURFACE_DESC desc;
    ASSERT_EQ(font.texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
    EXPECT_EQ(desc.Width, font.textureWidth);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(font.texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto inkIn = [&](char c) {
        Cell cell = cellOf(font, c);
        int ink = 0;
        for (int y = int(cell.top); y < int(cell.bottom); ++y)
            for (int x = int(cell.left); x < int(cell.right); ++x) {
                WORD texel = reinterpret_cast<const WORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
                if (texel != 0) {
                    EXPECT_EQ(texel & 0x0FFF, 0x0FFF) << "glyph texels are white";
                    ++ink;
                }
            }
        return ink;
    };
    EXPECT_EQ(inkIn(' '), 0);
    for (char c : {'A', 'x', '~', '0', '#'}) EXPECT_GT(inkIn(c), 0) << "character " << c;
    font.texture->UnlockRect(0);
}

TEST_F(TextureFontTest, AFontTooLargeForTheDeviceShrinksInStepsOfNineTenthsUntilItFits) {
    CTextureFont font("Arial", 12, D3DFONT_BOLD);
    GlyphContext context(font);
    ASSERT_EQ(font.FitAtlas(context.dc, &context.gdiFont, 4096), S_OK);
    const DWORD natural = font.textureWidth;
    ASSERT_GT(natural, 64u);

    ASSERT_EQ(font.FitAtlas(context.dc, &context.gdiFont, 64), S_OK);
    EXPECT_EQ(font.textureWidth, 64u);
    EXPECT_EQ(font.textureHeight, 64u);
    EXPECT_EQ(font.DrawGlyphAtlas(context.dc, true), S_OK);
    bool onTheSteps = false;
    float scale = 64.0f / natural;
    for (int step = 0; step < 30 && !onTheSteps; ++step, scale *= 0.9f)
        onTheSteps = std::fabs(scale - font.textScale) < 1e-6f;
    EXPECT_TRUE(onTheSteps) << "scale " << font.textScale << " from " << 64.0f / natural;
}

TEST_F(TextureFontTest, ShrinkingStopsAtTheSmallestSizeWhenNothingFits) {
    struct Case {
        DWORD height, largest;
    } cases[] = {{12, 8}, {12, 2}, {400, 16}};
    for (const Case& c : cases) {
        CTextureFont font("Arial", c.height, 0);
        GlyphContext context(font);
        EXPECT_EQ(font.FitAtlas(context.dc, &context.gdiFont, c.largest), D3DERR_MOREDATA)
            << "height " << c.height << ", largest texture " << c.largest;
        EXPECT_GT(font.textScale, 0.0f);
    }
}

// What an atlas holds: its size, scale, spacing, cells and texels.
struct AtlasSnapshot {
    DWORD width = 0, height = 0, spacing = 0;
    float scale = 0;
    std::vector<float> cells;
    std::vector<WORD> texels;
    bool operator==(const AtlasSnapshot& o) const {
        return width == o.width && height == o.height && spacing == o.spacing && scale == o.scale &&
               cells == o.cells && texels == o.texels;
    }
};

AtlasSnapshot snapshotOf(CTextureFont& font) {
    AtlasSnapshot s;
    s.width = font.textureWidth, s.height = font.textureHeight, s.spacing = font.spacing, s.scale = font.textScale;
    s.cells.assign(&font.textureCoords[0][0], &font.textureCoords[0][0] + sizeof(font.textureCoords) / sizeof(float));
    D3DLOCKED_RECT locked;
    if (!font.texture || font.texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return s;
    for (DWORD y = 0; y < font.textureHeight; ++y) {
        const WORD* row = reinterpret_cast<const WORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        s.texels.insert(s.texels.end(), row, row + font.textureWidth);
    }
    font.texture->UnlockRect(0);
    return s;
}

// Opening a file makes the device resources again: the atlas comes back as it was painted,
// and a font changed in between is painted anew, as a font made with those settings.
TEST_F(TextureFontTest, AnAtlasMadeAgainIsThePaintedOneUnlessTheFontChanged) {
    struct Case {
        const char* what;
        DWORD height, flags;
    } cases[] = {{"the same font", 12, D3DFONT_BOLD}, {"a larger one", 24, D3DFONT_BOLD}, {"not bold", 12, 0}};
    for (const Case& c : cases) {
        CTextureFont font("Arial", 12, D3DFONT_BOLD);
        ASSERT_EQ(font.CreateDeviceResources(device), S_OK);
        const AtlasSnapshot first = snapshotOf(font);
        ASSERT_FALSE(first.texels.empty());
        ASSERT_EQ(font.DestroyDeviceResources(), S_OK);
        memset(font.textureCoords, 0, sizeof(font.textureCoords));
        font.textureWidth = font.textureHeight = 1;
        font.height = c.height;
        font.flags = c.flags;
        ASSERT_EQ(font.CreateDeviceResources(device), S_OK) << c.what;
        CTextureFont fresh("Arial", c.height, c.flags);
        ASSERT_EQ(fresh.CreateDeviceResources(device), S_OK);
        EXPECT_TRUE(snapshotOf(font) == snapshotOf(fresh)) << c.what;
        EXPECT_EQ(snapshotOf(font) == first, c.height == 12 && c.flags == D3DFONT_BOLD) << c.what;
    }
}

TEST_F(TextureFontTest, DeviceHooksRunInAnyRepetitionAndLeaveNothingBehind) {
    CTextureFont font("Arial", 12, D3DFONT_BOLD);
    EXPECT_EQ(font.InvalidateDeviceResources(), S_OK);
    EXPECT_EQ(font.DestroyDeviceResources(), S_OK);
    ASSERT_EQ(font.CreateDeviceResources(device), S_OK);
    for (int reset = 0; reset < 2; ++reset) {
        ASSERT_EQ(font.RestoreDeviceResources(), S_OK);
        EXPECT_NE(font.vertexBuffer, nullptr);
        EXPECT_NE(font.savedStateBlock, nullptr);
        EXPECT_NE(font.drawingStateBlock, nullptr);
        EXPECT_EQ(font.InvalidateDeviceResources(), S_OK);
        EXPECT_EQ(font.InvalidateDeviceResources(), S_OK);
        EXPECT_EQ(font.vertexBuffer, nullptr);
    }
    EXPECT_EQ(font.DestroyDeviceResources(), S_OK);
    EXPECT_EQ(font.DestroyDeviceResources(), S_OK);
    EXPECT_EQ(font.texture, nullptr);
    EXPECT_EQ(font.device, nullptr);
    EXPECT_EQ(font.DrawScreenText(0, 0, 0xFFFFFFFF, "x"), E_FAIL);
}

TEST_F(TextureFontTest, ScreenTextInksTheBackBufferWhereItWasPlacedAndRestoresTheDeviceState) {
    CTextureFont font("Arial", 12, D3DFONT_BOLD);
    ASSERT_EQ(font.CreateDeviceResources(device), S_OK);
    ASSERT_EQ(font.RestoreDeviceResources(), S_OK);
    SIZE size;
    ASSERT_EQ(font.MeasureText("HH\nHH", &size), S_OK);
    SIZE oneLine;
    ASSERT_EQ(font.MeasureText("HH", &oneLine), S_OK);
    EXPECT_EQ(size.cx, oneLine.cx);
    EXPECT_EQ(size.cy, 2 * oneLine.cy);
    EXPECT_EQ(font.MeasureText(nullptr, &size), E_FAIL);

    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(font.DrawScreenText(2, 2, 0xFFFFFFFF, "HH"), S_OK);
    device->EndScene();
    DWORD blending = 7;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    EXPECT_EQ(blending, static_cast<DWORD>(FALSE)) << "the caller's state comes back";

    d3d9test::Image image = backBuffer();
    int inkInside = 0, inkOutside = 0;
    for (UINT y = 0; y < image.height; ++y)
        for (UINT x = 0; x < image.width; ++x) {
            const bool lit = (image.at(x, y) & 0xFF) > 0x80;
            const bool inside = x < UINT(2 + oneLine.cx + 2) && y < UINT(2 + oneLine.cy + 1);
            (inside ? inkInside : inkOutside) += lit ? 1 : 0;
        }
    EXPECT_GT(inkInside, 10);
    EXPECT_EQ(inkOutside, 0) << "text box " << oneLine.cx << "x" << oneLine.cy << "\n"
                             << d3d9test::gridOf(image, {{0x000000, '.'}, {0xFFFFFF, 'x'}});
    font.InvalidateDeviceResources();
    font.DestroyDeviceResources();
}

}  // namespace
