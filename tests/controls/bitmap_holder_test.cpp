// The image holder: BMP files of every depth and header, damaged BMP and PGM
// files, the display copy at a zoom and the placement of tiles.
#include <gtest/gtest.h>

#include "BitmapHolder.h"
#include "holder_fixture.h"
#include "error_box_recorder.h"
#include "image_files.h"
#include "message_recorder.h"
#include "surface_grid.h"
#include <functional>

using imagefiles::BmpOptions;
using imagefiles::Bytes;
using imagefiles::Picture;

namespace {

const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000, Y = 0xFFFF00;

using imagefiles::bitmapPixels;

class BitmapHolderTest : public HolderFixture {};

const Picture kPicture = {{R, G, B}, {W, K, Y}};  // 3 wide: rows need padding at every depth

struct DepthCase {
    const char* name;
    BmpOptions options;
    std::vector<uint32_t> palette;
    Picture picture;
};

// Each case loads into a fresh holder and clears the recorded boxes first, so a case is judged
// only on its own boxes and state. Pictures of 16 bits and more pass an empty palette, since their
// pixels carry the colour themselves.
TEST_F(BitmapHolderTest, EveryDepthAndHeaderShowsThePictureItHolds) {
    const std::vector<uint32_t> six = {R, G, B, W, K, Y};
    const Picture twoColours = {{W, K, W}, {K, K, W}};
    // The one-bit case uses a two-colour picture, as a one-bit palette holds only two entries. The
    // case names read the BmpOptions fields in order as bit count, header size, top row first,
    // masks and colours used.
    const DepthCase cases[] = {
        {"1 bit", {1}, {K, W}, twoColours},
        {"4 bits", {4}, six, kPicture},
        {"4 bits, 6 colours used", {4, 40, false, false, 6}, six, kPicture},
        {"8 bits", {8}, six, kPicture},
        {"8 bits, top row first", {8, 40, true}, six, kPicture},
        {"16 bits 5-5-5", {16}, {}, kPicture},
        {"16 bits 5-6-5 masks", {16, 40, false, true}, {}, kPicture},
        {"24 bits", {24}, {}, kPicture},
        {"24 bits, top row first", {24, 40, true}, {}, kPicture},
        {"24 bits, 108-byte header", {24, 108}, {}, kPicture},
        {"24 bits, 124-byte header, top row first", {24, 124, true}, {}, kPicture},
        {"32 bits", {32}, {}, kPicture},
        {"32 bits, masks in a 124-byte header", {32, 124, false, true}, {}, kPicture},
        {"8 bits, 108-byte header", {8, 108}, six, kPicture},
    };
    for (const auto& c : cases) {
        BitmapHolder fresh;
        shownErrorBoxes().clear();
        fresh.loadImageFile(host, file("depth.bmp", imagefiles::makeBmp(c.picture, c.options, c.palette)).c_str(), 0);
        EXPECT_TRUE(shownErrorBoxes().empty()) << c.name;
        EXPECT_EQ(fresh.getWidth(), 3) << c.name;
        EXPECT_EQ(fresh.getHeight(), 2) << c.name;
        // Comparing the display copy, not only the size, checks row order and padding for every
        // depth: a bottom-up file and a top-row-first file must both come out as the same picture.
        EXPECT_EQ(bitmapPixels(fresh.displayBitmap), c.picture) << c.name;
    }
}

struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
};

TEST_F(BitmapHolderTest, DamagedFilesAreRefusedAndTheShownImageStays) {
    // An eight-bit file with a colour table, so damage can hit the file header, the information
    // header, the table or the rows. Its information header starts at byte 14, right after the
    // 14-byte file header.
    const Bytes good = imagefiles::makeBmp(kPicture, BmpOptions{8}, {R, G, B, W, K, Y});
    using imagefiles::putU16;
    using imagefiles::putU32;
    // Offsets follow the BMP information header: 14 header size, 18 width, 22 height, 28 bit
    // count, 30 compression, 46 colours used.
    const DamageCase cases[] = {
        {"only the two letters", [](Bytes& b) { b.resize(2); }},
        {"shorter than the file header", [](Bytes& b) { b.resize(10); }},
        {"file header only", [](Bytes& b) { b.resize(14); }},
        {"cut inside the information header", [](Bytes& b) { b.resize(30); }},
        {"cut inside the colour table", [](Bytes& b) { b.resize(54 + 100); }},
        {"cut inside the rows", [](Bytes& b) { b.resize(b.size() - 3); }},
        {"header size 12", [](Bytes& b) { putU32(b, 14, 12); }},
        {"header size beyond the file", [](Bytes& b) { putU32(b, 14, 0x7FFFFFF0); }},
        {"header size 11", [](Bytes& b) { putU32(b, 14, 11); }},
        {"header size 125", [](Bytes& b) { putU32(b, 14, 125); }},
        {"colours used beyond 256", [](Bytes& b) { putU32(b, 46, 0x40000000); }},
        {"colours used 257", [](Bytes& b) { putU32(b, 46, 257); }},
        {"width 0", [](Bytes& b) { putU32(b, 18, 0); }},
        {"width negative", [](Bytes& b) { putU32(b, 18, static_cast<uint32_t>(-3)); }},
        {"height 0", [](Bytes& b) { putU32(b, 22, 0); }},
        {"height larger than the rows", [](Bytes& b) { putU32(b, 22, 3); }},
        {"height most negative", [](Bytes& b) { putU32(b, 22, 0x80000000u); }},
        {"width times bits beyond 32 bits", [](Bytes& b) { putU32(b, 18, 0x20000000); putU16(b, 28, 32); }},
        {"rows times row size beyond 32 bits", [](Bytes& b) { putU32(b, 18, 30000); putU32(b, 22, 30000); }},
        {"bit count 7", [](Bytes& b) { putU16(b, 28, 7); }},
        {"bit count 0", [](Bytes& b) { putU16(b, 28, 0); }},
        {"bit count 48", [](Bytes& b) { putU16(b, 28, 48); }},
        {"run-length data that breaks off in a run",
         [](Bytes& b) {
             // Cuts the file where its rows begin, taken from the low two bytes of the pixel
             // offset. It then appends an RLE8 escape, 0 followed by 9, which announces nine
             // literal bytes while only three follow, and marks the file as RLE8 with compression
             // 1.
             b.resize(b[10] | b[11] << 8);
             b.insert(b.end(), {0, 9, 1, 2, 3});
             putU32(b, 30, 1);
         }},
        {"RLE4 at 8 bits", [](Bytes& b) { putU32(b, 30, 2); }},
        {"JPEG inside", [](Bytes& b) { putU32(b, 30, 4); }},
        {"masks at 8 bits", [](Bytes& b) { putU32(b, 30, 3); }},
        {"not BM", [](Bytes& b) { b[0] = 'X'; }},
    };
    // A good image is loaded first and its handle kept, so every damaged load below can be checked
    // for leaving the shown image, its size and its display copy untouched.
    holder.loadImageFile(host, file("shown.bmp", good).c_str(), 0);
    ASSERT_EQ(bitmapPixels(holder.displayBitmap), kPicture);
    HBITMAP shownImage = holder.hbm;
    for (const auto& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        shownErrorBoxes().clear();
        const std::string path = file("damaged.bmp", bytes);
        holder.loadImageFile(host, path.c_str(), 0);
        // A file shorter than its file header fails at the first read. The
        // last box names the file and the reason.
        const size_t boxes = bytes.size() < 14 ? 2 : 1;
        ASSERT_EQ(shownErrorBoxes().size(), boxes) << c.name;
        if (boxes == 2) {
            EXPECT_EQ(shownErrorBoxes().front(), "ReadFile1 failed") << c.name;
        }
        // The last box must begin with the quoted path, and more than ten characters must follow
        // it, so it gives some reason and not just the name.
        const std::string named = "Could not open File \"" + path + "\": ";
        EXPECT_EQ(shownErrorBoxes().back().substr(0, named.size()), named) << c.name;
        EXPECT_GT(shownErrorBoxes().back().size(), named.size() + 10) << c.name;
        EXPECT_EQ(holder.hbm, shownImage) << c.name;
        EXPECT_EQ(holder.getWidth(), 3) << c.name;
        EXPECT_EQ(holder.getHeight(), 2) << c.name;
        EXPECT_EQ(bitmapPixels(holder.displayBitmap), kPicture) << c.name;
        // A rescale returning 0 shows the kept image is still whole enough to be redrawn after the
        // refused load.
        EXPECT_EQ(holder.rescale(1.0f), 0) << c.name;
    }
}

TEST_F(BitmapHolderTest, PixelOffsetOfTheFileHeaderIsFollowedWhenItFits) {
    // A plain 24-bit file has its rows right after the 54 header bytes, 14 for the file header and
    // 40 for the information header.
    Bytes bytes = imagefiles::makeBmp(kPicture, BmpOptions{24});
    // Eight bytes of gap between the header and the rows, as some writers leave.
    bytes.insert(bytes.begin() + 54, 8, 0xEE);
    // 54 plus the 8 inserted bytes gives 62, so only a loader that follows the offset skips the
    // 0xEE filler and reads the picture.
    imagefiles::putU32(bytes, 10, 62);
    holder.loadImageFile(host, file("gap.bmp", bytes).c_str(), 0);
    EXPECT_EQ(bitmapPixels(holder.displayBitmap), kPicture);
    // An offset past the end falls back to the rows after the header.
    Bytes plain = imagefiles::makeBmp(kPicture, BmpOptions{24});
    // The offset lies far beyond a file of a few dozen bytes. Loading into a separate holder keeps
    // the first result from hiding a failure here.
    imagefiles::putU32(plain, 10, 0xFFFFFFF0u);
    BitmapHolder other;
    other.loadImageFile(host, file("far.bmp", plain).c_str(), 0);
    EXPECT_EQ(bitmapPixels(other.displayBitmap), kPicture);
}

TEST_F(BitmapHolderTest, PathsAreChosenBySubstring) {
    const Bytes bmp = imagefiles::makeBmp(kPicture, BmpOptions{24});
    // The upper-case extension leaves no handle and shows no box: the load neither starts nor
    // fails.
    holder.loadImageFile(host, file("capital.BMP", bmp).c_str(), 0);
    EXPECT_EQ(holder.hbm, nullptr);
    EXPECT_TRUE(shownErrorBoxes().empty());
    // A path that does not exist gives three boxes in order: the open failure, the failed first
    // read, then the named reason.
    holder.loadImageFile(host, "no-such-file.bmp", 0);
    EXPECT_EQ(shownErrorBoxes(),
              (std::vector<std::string>{"Error: INVALID_HANDLE_VALUE ", "ReadFile1 failed",
                                        "Could not open File \"no-such-file.bmp\": the file cannot be opened"}));
}

TEST_F(BitmapHolderTest, PgmIsShownAtOnceAndADamagedOneChangesNothing) {
    const std::vector<uint8_t> grey = {0, 128, 255, 255, 128, 0};
    // The recorded boxes start empty here, so the later check sees only what this PGM load shows.
    holder.loadImageFile(host, file("grey.pgm", imagefiles::makePgm(3, 2, grey)).c_str(), 0);
    EXPECT_TRUE(shownErrorBoxes().empty()) << "no box when nothing failed";
    EXPECT_EQ(holder.window, host);
    // Each grey byte is copied to red, green and blue, so 128 becomes 0x808080.
    const Picture expected = {{0x000000, 0x808080, 0xFFFFFF}, {0xFFFFFF, 0x808080, 0x000000}};
    EXPECT_EQ(bitmapPixels(holder.displayBitmap), expected);
    EXPECT_EQ(holder.getWidth(), 3);
    EXPECT_EQ(holder.getHeight(), 2);
    EXPECT_EQ(holder.greyPixel(-5, 10), 255) << "row 0, last column";

    // P6 is the colour form of the format, not grey. The other cases give a header with no data, a
    // header promising 200 rows over six bytes, an enormous size and a zero width. Unlike the
    // short BMP files, each shows exactly one box.
    const struct {
        const char* name;
        Bytes bytes;
    } damaged[] = {
        {"magic P6", imagefiles::Bytes{'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', '0', '0', '0'}},
        {"empty", {}},
        {"rows missing", imagefiles::makePgm(3, 200, grey)},
        {"huge size", imagefiles::makePgm(2000000000, 2000000000, grey)},
        {"zero width", imagefiles::makePgm(0, 2, grey)},
    };
    // The handle is kept to prove a refused PGM neither replaces nor redraws the display copy.
    HBITMAP shown = holder.displayBitmap;
    for (const auto& c : damaged) {
        shownErrorBoxes().clear();
        const std::string path = file("damaged.pgm", c.bytes);
        holder.loadImageFile(host, path.c_str(), 0);
        ASSERT_EQ(shownErrorBoxes().size(), 1u) << c.name;
        const std::string named = "Could not open File \"" + path + "\": ";
        EXPECT_EQ(shownErrorBoxes()[0].substr(0, named.size()), named) << c.name;
        EXPECT_EQ(holder.displayBitmap, shown) << c.name;
        EXPECT_EQ(bitmapPixels(holder.displayBitmap), expected) << c.name;
        EXPECT_EQ(holder.getWidth(), 3) << c.name;
    }
}

TEST_F(BitmapHolderTest, DisplayCopySamplesTheNearestPixel) {
    // 5 x 4 at 0.5 keeps columns 0 and 2 and rows 0 and 2 (rows from the bottom).
    Picture big(4, std::vector<uint32_t>(5));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) big[y][x] = static_cast<uint32_t>((x * 40) << 16 | (y * 40) << 8);
    holder.loadImageFile(host, file("big.bmp", imagefiles::makeBmp(big, BmpOptions{24})).c_str(), 0);
    ASSERT_EQ(holder.rescale(0.5f), 0);
    // Picture rows run top first. Rows 0 and 2 counted from the bottom are big[3] and big[1], so
    // big[1] comes out on top.
    const Picture half = {{big[1][0], big[1][2]}, {big[3][0], big[3][2]}};
    EXPECT_EQ(bitmapPixels(holder.displayBitmap), half);
    ASSERT_EQ(holder.rescale(2.0f), 0);
    const Picture doubled = bitmapPixels(holder.displayBitmap);
    ASSERT_EQ(doubled.size(), 8u);
    ASSERT_EQ(doubled[0].size(), 10u);
    // At zoom 2 the copy is 10 by 8. Row 3 from the bottom is picture row 7 - 3 = 4, and halving
    // gives source row 1 from the bottom, big[2], and column 5 / 2 = 2.
    EXPECT_EQ(doubled[7 - 3][5], big[3 - 1][2]) << "column 5, row 3 from the bottom is source column 2, row 1";
}

TEST_F(BitmapHolderTest, RescaleWithoutAnImageOrAtZoomZeroKeepsWhatIsShown) {
    // With nothing loaded, rescale returns -1 and shows no box.
    EXPECT_EQ(holder.rescale(1.0f), -1);
    EXPECT_TRUE(shownErrorBoxes().empty());
    holder.loadImageFile(host, file("z.bmp", imagefiles::makeBmp(kPicture, BmpOptions{24})).c_str(), 0);
    HBITMAP shown = holder.displayBitmap;
    // Zoom 0 is refused with -1 and the same display handle stays, pixels and all.
    EXPECT_EQ(holder.rescale(0.0f), -1);
    EXPECT_EQ(holder.displayBitmap, shown);
    EXPECT_EQ(bitmapPixels(holder.displayBitmap), kPicture);
    holder.releaseBits();
    EXPECT_FALSE(holder.locked);
}

TEST_F(BitmapHolderTest, ReplacedDisplayCopiesAreDeleted) {
    holder.loadImageFile(host, file("d.bmp", imagefiles::makeBmp(kPicture, BmpOptions{24})).c_str(), 0);
    HBITMAP first = holder.displayBitmap;
    ASSERT_EQ(holder.rescale(1.5f), 0);
    BITMAP info;
    // GetObjectA returns 0 for a handle that no longer names an object, so the copy made before
    // the zoom was deleted, while the loaded bitmap survives.
    EXPECT_EQ(GetObjectA(first, sizeof info, &info), 0) << "the copy the zoom replaced is gone";
    EXPECT_NE(GetObjectA(holder.hbm, sizeof info, &info), 0) << "the image itself stays";
}

TEST_F(BitmapHolderTest, TilesArePlacedByColumnRowAndScrollPosition) {
    holder.loadImageFile(host, file("t.bmp", imagefiles::makeBmp({{R, R}, {R, R}}, BmpOptions{24})).c_str(), 0);
    holder.horizontalScrollBar.position = 0;
    holder.verticalScrollBar.position = -30;
    HDC dc = GetDC(host);
    RECT all = {0, 0, 300, 300};
    // The black fill makes any pixel the tile paints outside its place show up in the grid.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(holder.drawTile(dc, 100, 80, holder.displayBitmap, 1, 2, 0));
    ReleaseDC(host, dc);
    const std::map<uint32_t, char> legend = {{K, '.'}, {R, 'r'}};
    // The grid is one pixel wider than the tile on each side. The black border shows the 2 by 2
    // tile lands at x 100 to 101, y 190 to 191, and nowhere beside it.
    EXPECT_EQ(testsupport::clientGrid(host, RECT{99, 189, 103, 193}, legend), "....\n.rr.\n.rr.\n....");
}

}  // namespace
