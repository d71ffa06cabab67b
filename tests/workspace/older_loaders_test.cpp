// The holder's older BMP loaders, its grey image and stretched copy, and the
// packed-bitmap helpers: main paths, and damaged files under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "BitmapHolder.h"
#include "holder_fixture.h"
#include "DibHelpers.h"
#include "error_box_recorder.h"
#include "image_files.h"
#include "PnmFiles.h"
#include "message_recorder.h"
#include "surface_grid.h"

using imagefiles::BmpOptions;
using imagefiles::Bytes;
using imagefiles::Picture;

namespace {

// Colours are 0xRRGGBB values, the form bitmapPixels reports.
const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000, Y = 0xFFFF00;
// Three pixels wide and two rows high, top row first.
const Picture kPicture = {{R, G, B}, {W, K, Y}};

using Loader = bool (BitmapHolder::*)(HWND, const char*);

// HolderFixture provides holder, host and file(), which writes bytes to a named file and returns
// its path.
class OlderLoadersTest : public HolderFixture {};

TEST_F(OlderLoadersTest, EachLoaderReadsTheColourTableTheHeaderDeclares) {
    // Two colours in use: the table holds 2 entries, not 256.
    BmpOptions twoColours{8};
    twoColours.coloursUsed = 2;
    const std::string path = file("two.bmp", imagefiles::makeBmp({{W, K, W}, {K, W, K}}, twoColours, {W, K}));
    struct Case {
        const char* name;
        Loader load;
        std::vector<std::string> boxes;
        bool makesBitmap;
    } cases[] = {
        {"readBmpParts", &BitmapHolder::readBmpParts,
         {"stop", "**********Loading of Bitmap failed**************", "hbm == NULL, before the paint message is sent"},
         false},
        {"loadBmpParts", &BitmapHolder::loadBmpParts, {}, true},
        {"loadBmpPartsUnscaled", &BitmapHolder::loadBmpPartsUnscaled, {}, true},
    };
    // A fresh holder for each loader, so no bitmap or header carries over from the loader before
    // it.
    for (const Case& c : cases) {
        BitmapHolder fresh;
        shownErrorBoxes().clear();
        // Every loader returns true. Only readBmpParts shows boxes, the three listed in its case,
        // and makes no bitmap.
        EXPECT_TRUE((fresh.*c.load)(host, path.c_str())) << c.name;
        EXPECT_EQ(shownErrorBoxes(), c.boxes) << c.name;
        EXPECT_EQ(fresh.getWidth(), 3) << c.name;
        EXPECT_EQ(fresh.getHeight(), 2) << c.name;
        ASSERT_NE(fresh.lpbmi, nullptr) << c.name;
        EXPECT_EQ(fresh.lpbmi->biClrUsed, 2u) << c.name;
        EXPECT_EQ(fresh.infoHeader.biBitCount, 8) << c.name;
        EXPECT_EQ(fresh.hbm != nullptr, c.makesBitmap) << c.name;
    }
    BitmapHolder unscaled;
    unscaled.loadBmpPartsUnscaled(host, path.c_str());
    // The unscaled loader keeps the pixels exactly.
    EXPECT_EQ(imagefiles::bitmapPixels(unscaled.hbm), (Picture{{W, K, W}, {K, W, K}}));
    EXPECT_EQ(unscaled.displayBitmap, nullptr) << "no display copy";
}

TEST_F(OlderLoadersTest, TheWhiteFillCoversAtMostTheFirstThousandPixelBytes) {
    // 24 bits, 20 wide: rows of 60 bytes, the bottom row first in the block.
    Picture red(20, std::vector<uint32_t>(20, R));
    ASSERT_TRUE(holder.loadBmpParts(host, file("red.bmp", imagefiles::makeBmp(red, BmpOptions{24})).c_str()));
    const Picture shown = imagefiles::bitmapPixels(holder.hbm);
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown[19][0], W) << "the bottom row is filled";
    EXPECT_EQ(shown[4][0], W) << "16 rows and 40 bytes: the 16th row from the bottom";
    EXPECT_EQ(shown[3][12], W) << "13 pixels of the 17th";
    EXPECT_EQ(shown[3][14], R);
    EXPECT_EQ(shown[0][0], R) << "the top row is untouched";
    ASSERT_NE(holder.displayBitmap, nullptr) << "a display copy at scale 1";

    // A picture smaller than the fill is filled only as far as its rows reach.
    BitmapHolder small;
    // Its two rows of 3 pixels pad to 12 bytes each, 24 bytes in all, well under the fill, so
    // every pixel turns white.
    ASSERT_TRUE(small.loadBmpParts(host, file("small.bmp", imagefiles::makeBmp(kPicture, BmpOptions{24})).c_str()));
    EXPECT_EQ(imagefiles::bitmapPixels(small.hbm), (Picture{{W, W, W}, {W, W, W}}));
}

// damage alters a copy of a good file, and box is the single error box that copy must raise.
struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    std::string box;
};

TEST_F(OlderLoadersTest, DamagedFilesAreRefusedWithTheirReason) {
    // An 8-bit file with a six-colour table. Every damage case starts from these bytes.
    const Bytes good = imagefiles::makeBmp(kPicture, BmpOptions{8}, {R, G, B, W, K, Y});
    using imagefiles::putU32;
    // Offsets follow the BMP layout: a 14-byte file header, then a 40-byte information header
    // ending at 54. Offset 10 holds the pixel offset, 18 and 22 the width and height, and 46 the
    // colours used.
    const DamageCase cases[] = {
        {"shorter than the file header", [](Bytes& b) { b.resize(10); }, "ReadFile failed"},
        {"cut inside the information header", [](Bytes& b) { b.resize(30); }, "ReadFile1 failed"},
        {"cut inside the colour table", [](Bytes& b) { b.resize(54 + 100); }, "The file is shorter than its colour table"},
        {"cut inside the rows", [](Bytes& b) { b.resize(b.size() - 3); }, "The file is shorter than its pixel rows"},
        {"pixel offset beyond the file", [](Bytes& b) { putU32(b, 10, 0x7FFFFFFF); b.resize(b.size() - 1); },
         "The file is shorter than its pixel rows"},
        {"colours used beyond 256", [](Bytes& b) { putU32(b, 46, 0x40000000); },
         "The colour count is larger than the bit count allows"},
        {"rows beyond 32 bits", [](Bytes& b) { putU32(b, 18, 30000); putU32(b, 22, 30000); }, "The image is too large"},
    };
    // Every damage case is run through each of the three loaders.
    const Loader loaders[] = {&BitmapHolder::readBmpParts, &BitmapHolder::loadBmpParts,
                              &BitmapHolder::loadBmpPartsUnscaled};
    // A good image is shown first, so each refusal can be seen to keep its bitmap and its width of
    // 3.
    ASSERT_TRUE(holder.loadBmp(host, file("shown.bmp", good).c_str()));
    HBITMAP shown = holder.hbm;
    for (const DamageCase& c : cases) {
        for (Loader load : loaders) {
            // Each run damages a fresh copy, so no case carries damage from the one before.
            Bytes bytes = good;
            c.damage(bytes);
            shownErrorBoxes().clear();
            EXPECT_FALSE((holder.*load)(host, file("damaged.bmp", bytes).c_str())) << c.name;
            EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{c.box}) << c.name;
            EXPECT_EQ(holder.hbm, shown) << c.name;
            EXPECT_EQ(holder.getWidth(), 3) << c.name;
        }
    }
    shownErrorBoxes().clear();
    // A missing file fails at opening, with its own box.
    EXPECT_FALSE(holder.loadBmpParts(host, "absent.bmp"));
    EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{"Error: INVALID_HANDLE_VALUE "});
}

TEST_F(OlderLoadersTest, GreyImageFromTheBitmapSavedAndSetPixelByPixel) {
    ASSERT_TRUE(holder.loadBmp(host, file("colours.bmp", imagefiles::makeBmp(kPicture, BmpOptions{8}, {R, G, B, W, K, Y})).c_str()));
    const GreyImage grey = holder.bitmapToPgm();
    ASSERT_EQ(grey.rows, 2);
    ASSERT_EQ(grey.cols, 3);
    EXPECT_EQ(grey.maxval, 255);
    // 85 is (255+0+0)/3 for each primary colour, 255 is white, 0 is black, and yellow is
    // (255+255+0)/3 = 170.
    const unsigned char expected[6] = {85, 85, 85, 255, 0, 170};  // the mean of blue, green and red, top row first
    for (int i = 0; i < 6; ++i) EXPECT_EQ(grey.pixels[i], expected[i]) << i;
    EXPECT_EQ(holder.lpbmi->biWidth, 3) << "the loaded header still describes the loaded image";
    EXPECT_EQ(holder.lpbmi->biHeight, 2);
    // The rescale call returns 0.
    EXPECT_EQ(holder.rescale(2.0f), 0);

    const std::string saved = ::testing::TempDir() + "/grey.pgm";
    EXPECT_EQ(holder.savePgm(saved.c_str()), 0);
    GreyImage back;
    // Reading the saved file back must give the same rows and the yellow value 170, and the copy
    // is freed after the checks.
    ASSERT_EQ(readPgm(&back, saved.c_str()), 0);
    EXPECT_EQ(back.rows, 2);
    EXPECT_EQ(back.pixels[5], 170);
    freeGreyImage(&back);

    // New sizes bring pixels of that size; positions outside clamp to the edge.
    EXPECT_EQ(holder.setGreySize(4, 5), 0);
    EXPECT_EQ(holder.setGreyPixel(10, 10, 9), 0);
    EXPECT_EQ(holder.setGreyMaxValue(15), 0);
    EXPECT_EQ(holder.greyPixel(3, 4), 9);
    EXPECT_EQ(holder.greyImage.maxval, 15);
    // With a zero size, the write still returns 0 but stores no pixel, and the read gives 0.
    EXPECT_EQ(holder.setGreySize(0, 7), 0);
    EXPECT_EQ(holder.setGreyPixel(0, 0, 1), 0);
    EXPECT_EQ(holder.greyPixel(0, 0), 0);

    BitmapHolder empty;
    shownErrorBoxes().clear();
    // A holder with no bitmap gives no pixels and shows its two boxes in this order.
    EXPECT_EQ(empty.bitmapToPgm().pixels, nullptr);
    EXPECT_EQ(shownErrorBoxes(), (std::vector<std::string>{"GlobalAlloc == NULL", "lpvBits == NULL"}));
}

TEST_F(OlderLoadersTest, StretchedCopyHasTheHoldersSizeScaled) {
    ASSERT_TRUE(holder.loadBmp(host, file("colours.bmp", imagefiles::makeBmp(kPicture, BmpOptions{24})).c_str()));
    // A factor of 2 doubles each pixel across, so the result is 6 by 2 with the same two rows.
    HBITMAP copy = holder.stretchedCopy(host, holder.hbm, 2.0f, -1.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(imagefiles::bitmapPixels(copy), (Picture{{R, R, G, G, B, B}, {W, W, K, K, Y, Y}}));
    DeleteObject(copy);
    // A null source bitmap gives no copy.
    EXPECT_EQ(holder.stretchedCopy(host, nullptr, 1.0f, 1.0f), nullptr);
}

// ---- packed bitmaps

HGLOBAL packed(const Bytes& fileBytes) {
    // Drops the 14-byte file header and puts the rest, information header, colour table and rows,
    // into a movable global block, the packed form the helpers take. The caller frees the block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, fileBytes.size() - 14);
    std::memcpy(GlobalLock(block), fileBytes.data() + 14, fileBytes.size() - 14);
    GlobalUnlock(block);
    return block;
}

TEST_F(OlderLoadersTest, ReadDibFileTakesTheFilesOwnLength) {
    Bytes bytes = imagefiles::makeBmp(kPicture, BmpOptions{24});
    // bfSize is set to 5. The block's length must come from the file's real size, bytes.size() -
    // 14.
    imagefiles::putU32(bytes, 2, 5);  // a size field that lies
    HGLOBAL block = readDibFile(file("dib.bmp", bytes).c_str());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), bytes.size() - 14);
    EXPECT_EQ(std::memcmp(GlobalLock(block), bytes.data() + 14, bytes.size() - 14), 0);
    GlobalUnlock(block);
    GlobalFree(block);

    // Refused cases: a file not starting with "BM", a file shorter than its header, and a missing
    // file.
    const Bytes notBm = {'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};
    EXPECT_EQ(readDibFile(file("xm.bmp", notBm).c_str()), nullptr);
    EXPECT_EQ(readDibFile(file("short.bmp", Bytes{'B', 'M', 1}).c_str()), nullptr);
    EXPECT_EQ(readDibFile("absent.bmp"), nullptr);
}

// Table entries take 4 bytes after an information header and 3 after a 12-byte core header. So 256
// colours add 1024 bytes, 16 core colours add 48, and BI_BITFIELDS adds three 4-byte masks.
TEST_F(OlderLoadersTest, ColourCountsAndThePixelsAddress) {
    struct Case {
        const char* name;
        DWORD size;
        WORD bits;
        DWORD compression;
        DWORD coloursUsed;
        WORD colours;
        size_t bitsOffset;
    } cases[] = {
        {"8 bits, all colours", 40, 8, BI_RGB, 0, 256, 40 + 1024},
        {"8 bits, 5 used", 40, 8, BI_RGB, 5, 5, 40 + 20},
        {"4 bits", 40, 4, BI_RGB, 0, 16, 40 + 64},
        {"24 bits", 40, 24, BI_RGB, 0, 0, 40},
        {"16 bits with masks", 40, 16, BI_BITFIELDS, 0, 0, 40 + 12},
        {"124-byte header", 124, 1, BI_RGB, 0, 2, 124 + 8},
        {"12-byte header", 12, 4, BI_RGB, 0, 16, 12 + 48},
    };
    for (const Case& c : cases) {
        // A zeroed 200-byte buffer has room for any header tested, with the fields not set here
        // left at 0.
        std::vector<BYTE> header(200, 0);
        if (c.size == 12) {
            // A 2 by 2, one-plane core header with the case's bit count.
            BITMAPCOREHEADER core = {12, 2, 2, 1, c.bits};
            std::memcpy(header.data(), &core, sizeof core);
        } else {
            BITMAPINFOHEADER info = {};
            info.biSize = c.size;
            info.biBitCount = c.bits;
            info.biCompression = c.compression;
            info.biClrUsed = c.coloursUsed;
            std::memcpy(header.data(), &info, sizeof info);
        }
        // Both header kinds are passed through the same pointer type, and the helpers are expected
        // to tell them apart by the size field.
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
        EXPECT_EQ(dibNumColors(h), c.colours) << c.name;
        EXPECT_EQ(findDibBits(h) - header.data(), static_cast<ptrdiff_t>(c.bitsOffset)) << c.name;
    }
}

TEST_F(OlderLoadersTest, PaintDibDrawsOnlyWhatItsBlockHolds) {
    BmpOptions sixColours{8};
    sixColours.coloursUsed = 6;
    const Bytes good = imagefiles::makeBmp(kPicture, sixColours, {R, G, B, W, K, Y});
    HGLOBAL block = packed(good);
    HDC dc = GetDC(host);
    // The palette holds the six table colours in order, so entry 0 is red and entry 2 is blue.
    HPALETTE palette = createDibPalette(block);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[8] = {};
    EXPECT_EQ(GetPaletteEntries(palette, 0, 8, entries), 6u);
    EXPECT_EQ(entries[0].peRed, 0xFF);
    EXPECT_EQ(entries[2].peBlue, 0xFF);
    EXPECT_EQ(paintDib(dc, 10, 20, block, palette), 1);
    ReleaseDC(host, dc);
    // The top-left pixel lands at (10,20), and (12,21) is the bottom row's last pixel, yellow.
    EXPECT_EQ(testsupport::clientPixel(host, 10, 20), R);
    EXPECT_EQ(testsupport::clientPixel(host, 12, 21), Y);
    DeleteObject(palette);
    GlobalFree(block);

    // Colour tables and rows the block does not hold are never read.
    Bytes lying = good;
    // With a count of 200, the table reaches past the block, so painting returns 0 and no palette
    // is made.
    imagefiles::putU32(lying, 46, 200);  // 200 colours in a table of 6
    block = packed(lying);
    dc = GetDC(host);
    EXPECT_EQ(paintDib(dc, 50, 50, block, nullptr), 0);
    ReleaseDC(host, dc);
    EXPECT_EQ(createDibPalette(block), nullptr);
    GlobalFree(block);
    Bytes tall = good;
    // Offset 22 is the height. 400 rows need far more bytes than the block holds, so painting
    // returns 0.
    imagefiles::putU32(tall, 22, 400);
    block = packed(tall);
    dc = GetDC(host);
    EXPECT_EQ(paintDib(dc, 50, 50, block, nullptr), 0);
    ReleaseDC(host, dc);
    GlobalFree(block);
    // A null DC and block give 0, and a null block gives no palette.
    EXPECT_EQ(paintDib(nullptr, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(createDibPalette(nullptr), nullptr);
}

}  // namespace
