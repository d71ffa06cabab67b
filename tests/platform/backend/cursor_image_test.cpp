/*
 * Checks the SDL backend's cursor helpers: systemCursorFor maps a loaded cursor handle to one of
 * SDL's system cursor shapes or -1, and cursorImage turns a cursor or icon handle into a width,
 * height, hotspot and row-major ARGB pixel array.
 */
#include <SDL_mouse.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "backend/sdl/cursor_image.h"

using plat::backend::sdl::CursorImage;
using plat::backend::sdl::cursorImage;
using plat::backend::sdl::systemCursorFor;

namespace {

TEST(CursorImageTest, StandardCursorsUseTheDisplaysOwnShapes) {
    struct Case {
        LPCSTR name;
        int shape;
    } cases[] = {
        {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},  {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},
        {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},  {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},
        {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR}, {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},
        {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},
    };
    // The IDC_ names are integer resource ids, so a failure prints the id as a number.
    for (const Case& c : cases)
        EXPECT_EQ(systemCursorFor(LoadCursorA(nullptr, c.name)), c.shape) << reinterpret_cast<uintptr_t>(c.name);
    EXPECT_EQ(systemCursorFor(LoadIconA(nullptr, IDI_HAND)), -1) << "an icon is no standard cursor";
    EXPECT_EQ(systemCursorFor(nullptr), -1);
}

TEST(CursorImageTest, ACursorMadeFromAnIconKeepsItsColoursAndTransparency) {
    CursorImage image;
    ASSERT_TRUE(cursorImage(LoadIconA(nullptr, IDI_ERROR), &image));
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(image.hotspot.x, 16);
    EXPECT_EQ(image.argb[0] >> 24, 0u) << "outside the disc the background shows";
    // Row 4, column 16 of a 32-pixel-wide image; alpha sits in the top byte.
    uint32_t inside = image.argb[4 * 32 + 16];
    EXPECT_EQ(inside, 0xFFFF0000u) << "the red disc, opaque";
}

TEST(CursorImageTest, AMonochromeCursorBecomesBlackWhiteAndClear) {
    CursorImage image;
    ASSERT_TRUE(cursorImage(LoadCursorA(nullptr, IDC_ARROW), &image));
    ASSERT_EQ(image.width, 32);
    EXPECT_EQ(image.hotspot.x, 0);
    // The arrow's tip: black outline, white inside, clear beside it.
    EXPECT_EQ(image.argb[0], 0xFF000000u);
    EXPECT_EQ(image.argb[2 * 32 + 1], 0xFFFFFFFFu);
    // Index 5 is row 0, column 5; alpha 0 there means the pixel is clear.
    EXPECT_EQ(image.argb[5] >> 24, 0u);
    // A null handle gives no image.
    EXPECT_FALSE(cursorImage(nullptr, &image));
}

}  // namespace
