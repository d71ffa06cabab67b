/*
 * Tests the pixel routines of GreyImage and ColourImage. Reads and writes at positions outside the
 * image move to the nearest edge, and drawLine sets the pixels between two points with both ends
 * included. Images with zero or negative rows read 0 and ignore writes, colour channels are
 * numbered 1 to 3, and allocating again replaces the earlier size. picture() turns a grey image
 * into text so a whole drawing can be compared as one string, and a failure prints it as a
 * readable grid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColourImage.h"
#include "GreyImage.h"

namespace {

// The image as rows of '.' (0) and 'x' (anything else).
std::string picture(const GreyImage& image) {
    // The leading newline lets each expected picture start with "\n", so its rows line up in the
    // source.
    std::string rows = "\n";
    for (int r = 0; r < image.rows; ++r) {
        // Any nonzero value prints as 'x', whatever the value drawn.
        for (int c = 0; c < image.cols; ++c) rows += getGreyPixel(&image, r, c) ? 'x' : '.';
        rows += '\n';
    }
    return rows;
}

class GreyCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        // 4 rows of 7 columns make the 28 pixels that are cleared below, so each test starts from
        // a blank canvas.
        allocGreyImage(&image, 4, 7);
        for (int i = 0; i < 28; ++i) image.pixels[i] = 0;
    }
    void TearDown() override { freeGreyImage(&image); }
    GreyImage image;
};

TEST_F(GreyCanvas, PositionsOutsideReachTheNearestEdge) {
    // Row -5 moves to row 0 and column 1000 moves to the last column, 6.
    setGreyPixel(&image, -5, 1000, 9);
    EXPECT_EQ(getGreyPixel(&image, 0, 6), 9);
    // Reads are moved the same way, so (-1, 99) reads the pixel at (0, 6).
    EXPECT_EQ(getGreyPixel(&image, -1, 99), 9);
    // Row 99 moves to the last row, 3, and column -3 moves to column 0.
    setGreyPixel(&image, 99, -3, 4);
    EXPECT_EQ(getGreyPixel(&image, 3, 0), 4);
}

struct LineCase {
    const char* name;
    int row1, col1, row2, col2;
    const char* expected;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class GreyLines : public GreyCanvas, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GreyLines, SetEveryPixelOfTheLineOnce) {
    const LineCase& c = GetParam();
    // Draws with value 1; picture() shows any nonzero value as 'x'.
    drawLine(&image, c.row1, c.col1, c.row2, c.col2, 1);
    EXPECT_EQ(picture(image), c.expected) << c.name;
}

// A line from (0,0) to (2,5) spans 3 rows and 6 columns, so each row gets two pixels. Swapping the
// two ends gives the same pixels, and equal ends set a single pixel. Starting at column -3 on row
// 1 moves that end to column 0, leaving columns 0 to 2 set.
INSTANTIATE_TEST_SUITE_P(
    Cases, GreyLines,
    ::testing::Values(
        LineCase{"shallow_down_right", 0, 0, 2, 5,
                 "\n"
                 "xx.....\n"
                 "..xx...\n"
                 "....xx.\n"
                 ".......\n"},
        LineCase{"same_line_reversed", 2, 5, 0, 0,
                 "\n"
                 "xx.....\n"
                 "..xx...\n"
                 "....xx.\n"
                 ".......\n"},
        LineCase{"one_point", 1, 3, 1, 3,
                 "\n"
                 ".......\n"
                 "...x...\n"
                 ".......\n"
                 ".......\n"},
        LineCase{"steep", 0, 1, 3, 2,
                 "\n"
                 ".x.....\n"
                 ".x.....\n"
                 "..x....\n"
                 "..x....\n"},
        LineCase{"rising", 3, 0, 0, 6,
                 "\n"
                 ".....xx\n"
                 "...xx..\n"
                 ".xx....\n"
                 "x......\n"},
        LineCase{"clipped_to_the_edge", 1, -3, 1, 2,
                 "\n"
                 ".......\n"
                 "xxx....\n"
                 ".......\n"
                 ".......\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmptyImages, ReadZeroAndIgnoreWrites) {
    GreyImage grey;
    // An image with no rows has no pixel array, so the write does nothing and the read gives 0.
    allocGreyImage(&grey, 0, 5);
    setGreyPixel(&grey, 0, 0, 3);
    EXPECT_EQ(getGreyPixel(&grey, 0, 0), 0);
    EXPECT_EQ(grey.pixels, nullptr);
    ColourImage colour;
    // A negative row count is treated as empty in the same way.
    allocColourImage(&colour, -2, 3);
    setColourPixel(&colour, 0, 0, 1, 2, 3);
    EXPECT_EQ(getColourPixel(&colour, 0, 0, 1), 0);
}

TEST(ColourPixels, ChannelsOutsideOneToThreeReadZero) {
    ColourImage colour;
    allocColourImage(&colour, 1, 1);
    setColourPixel(&colour, 0, 0, 10, 20, 30);
    // Channel 0 and channel 4 both read 0, and channel 2 reads the second value written, 20.
    EXPECT_EQ(getColourPixel(&colour, 0, 0, 0), 0);
    EXPECT_EQ(getColourPixel(&colour, 0, 0, 2), 20);
    EXPECT_EQ(getColourPixel(&colour, 0, 0, 4), 0);
    freeColourImage(&colour);
}

TEST(GreyImages, AllocatingAgainReplacesThePixels) {
    GreyImage grey;
    allocGreyImage(&grey, 2, 2);
    // The second allocation sets the size to 3 by 1, which getRows and getCols then report.
    allocGreyImage(&grey, 3, 1);
    EXPECT_EQ(getRows(&grey), 3);
    EXPECT_EQ(getCols(&grey), 1);
    freeGreyImage(&grey);
}

}  // namespace
