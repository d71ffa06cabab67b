/*
 * Checks the C-style PGM and PPM reader and writer: what they accept, what they print to standard
 * output when they refuse, what they leave in the image after a failure, and what a failed write
 * leaves on disk. The fixture owns one grey and one colour image and frees both in TearDown, so a
 * test may stop after any allocation. Its readGrey writes the bytes to in.pgm, calls readPgm and
 * keeps what was printed. Reading and writing return 0 on success and -1 otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "PnmFiles.h"
#include "scratch_folder.h"

namespace {

class PnmFiles : public InScratchFolder {
protected:
    void TearDown() override {
        freeGreyImage(&grey);
        freeColourImage(&colour);
        InScratchFolder::TearDown();
    }
    int readGrey(const std::string& bytes) {
        writeFile("in.pgm", bytes);
        ::testing::internal::CaptureStdout();
        // Capture starts just before the call and ends just after it, so printed holds only this
        // read's messages.
        int result = readPgm(&grey, "in.pgm");
        printed = ::testing::internal::GetCapturedStdout();
        return result;
    }
    GreyImage grey;
    ColourImage colour;
    std::string printed;
};

const std::string kSixPixels = "\x01\x02\x03\xFD\xFE\xFF";

TEST_F(PnmFiles, ReadsSizeMaximumAndPixelsInRowOrder) {
    ASSERT_EQ(readGrey("P5\n# made by hand\n3 2\n255\n" + kSixPixels), 0);
    EXPECT_EQ(getCols(&grey), 3);
    EXPECT_EQ(getRows(&grey), 2);
    EXPECT_EQ(getMaxval(&grey), 255);
    // Binary samples arrive unchanged and in file order: row 0 first, left to right.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grey.pixels), 6), kSixPixels);
    EXPECT_EQ(printed, "");
}

TEST_F(PnmFiles, ShortFileKeepsThePixelsItHad) {
    // The header asks for six pixels but the file has five; the five that arrived stay in the
    // image after the -1.
    EXPECT_EQ(readGrey("P5\n#\n3 2\n255\n" + kSixPixels.substr(0, 5)), -1);
    EXPECT_EQ(printed, "file was short: -1 (1,2;2,3)\n");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grey.pixels), 5), kSixPixels.substr(0, 5));
}

TEST_F(PnmFiles, WrongMagicIsPrintedAsRead) {
    EXPECT_EQ(readGrey("P2\n3 2\n255\n"), -1);
    // The first three bytes must be P5 and a newline, and the message prints them as read, newline
    // included. A file of one byte prints just that byte.
    EXPECT_EQ(printed, "magic number was P2\n, expected P5\n");
    EXPECT_EQ(readGrey("P"), -1);
    EXPECT_EQ(printed, "magic number was P, expected P5\n");
}

TEST_F(PnmFiles, MissingFileAndNullPathAreReported) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(readPgm(&grey, "absent.pgm"), -1);
    EXPECT_EQ(readPgm(&grey, nullptr), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "couldnt open input file absent.pgm\ncouldnt open input file (null)\n");
    EXPECT_EQ(readPpm(&colour, nullptr), -1);
    EXPECT_EQ(writePgm(&grey, nullptr), -1);
}

// Opening a FIFO would wait for a writer for ever; a folder or a device is no image either.
TEST_F(PnmFiles, WhatIsNotAPlainFileIsReportedAsNotOpened) {
    ASSERT_EQ(mkfifo("pipe.pgm", 0600), 0);
    std::filesystem::create_directory("folder.pgm");
    for (const std::string name : {"pipe.pgm", "folder.pgm", "/dev/zero"}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(readPgm(&grey, name.c_str()), -1) << name;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "couldnt open input file " + name + "\n");
        EXPECT_EQ(readPpm(&colour, name.c_str()), -1) << name;
    }
    // grey starts without pixels, and none of the failed opens allocates any.
    EXPECT_EQ(grey.pixels, nullptr);
}

TEST_F(PnmFiles, WritesTheHeaderWithAThreeDigitMaximum) {
    // allocGreyImage takes rows first, yet the header writes the width first: 2 rows of 3 are
    // written as 3 2.
    allocGreyImage(&grey, 2, 3);
    setMaxval(&grey, 7);
    for (int i = 0; i < 6; ++i) grey.pixels[i] = static_cast<unsigned char>(i);
    ASSERT_EQ(writePgm(&grey, "out.pgm"), 0);
    // The maximum is written as three digits, so 7 becomes 007, and it follows a comment line
    // holding only #.
    EXPECT_EQ(readFile("out.pgm"), std::string("P5\n#\n3 2\n007\n") + std::string("\0\1\2\3\4\5", 6));
}

TEST_F(PnmFiles, GreyRoundTrip) {
    allocGreyImage(&grey, 5, 4);
    setMaxval(&grey, 200);
    for (int i = 0; i < 20; ++i) grey.pixels[i] = static_cast<unsigned char>(i * 13);
    ASSERT_EQ(writePgm(&grey, "out.pgm"), 0);
    GreyImage back;
    ASSERT_EQ(readPgm(&back, "out.pgm"), 0);
    EXPECT_EQ(back.rows, 5);
    EXPECT_EQ(back.cols, 4);
    EXPECT_EQ(back.maxval, 200);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.pixels), 20), std::string(reinterpret_cast<char*>(grey.pixels), 20));
    freeGreyImage(&back);
}

TEST_F(PnmFiles, ColourRoundTripAndHeader) {
    allocColourImage(&colour, 2, 2);
    setMaxval(&colour, 255);
    const unsigned char pixels[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3}};
    // Pixel i goes to row i / 2 and column i % 2, which is also its place in the file, so the
    // written body equals the pixels array read as 12 bytes.
    for (int i = 0; i < 4; ++i) setColourPixel(&colour, i / 2, i % 2, pixels[i][0], pixels[i][1], pixels[i][2]);
    ASSERT_EQ(writePpm(&colour, "out.ppm"), 0);
    EXPECT_EQ(readFile("out.ppm"),
              std::string("P6\n#\n2 2\n255\n") + std::string(reinterpret_cast<const char*>(pixels), 12));
    ColourImage back;
    ASSERT_EQ(readPpm(&back, "out.ppm"), 0);
    // getColourPixel numbers channels 1 to 3, red first, so channel c is compared with index c -
    // 1.
    for (int i = 0; i < 4; ++i)
        for (int channel = 1; channel <= 3; ++channel)
            EXPECT_EQ(getColourPixel(&back, i / 2, i % 2, channel), pixels[i][channel - 1]) << i << "/" << channel;
    freeColourImage(&back);
}

TEST_F(PnmFiles, ShortColourFileFailsSilently) {
    writeFile("in.ppm", "P6\n2 1\n255\n\x01\x02\x03\x04");
    ::testing::internal::CaptureStdout();
    // A 2 × 1 image needs six bytes and only four arrive. Unlike readPgm nothing is printed, and
    // the first pixel's third channel, already read, keeps the value 3.
    EXPECT_EQ(readPpm(&colour, "in.ppm"), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(getColourPixel(&colour, 0, 0, 3), 3);
}

TEST_F(PnmFiles, FailedWriteKeepsTheOldFile) {
    writeFile("out.pgm", "good");
    // grey has no pixels yet, so the write fails and out.pgm keeps its contents.
    EXPECT_EQ(writePgm(&grey, "out.pgm"), -1);  // no pixels to write
    std::filesystem::create_directories("busy.pgm/inside");
    allocGreyImage(&grey, 1, 1);
    // busy.pgm is a folder with content; the write fails and leaves no other name behind.
    EXPECT_EQ(writePgm(&grey, "busy.pgm"), -1);
    EXPECT_EQ(readFile("out.pgm"), "good");
    EXPECT_EQ(entries(), (std::vector<std::string>{"busy.pgm", "out.pgm"}));
}

struct HostileHeader {
    const char* name;
    std::string bytes;
    std::string message;  // what readPgm prints
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const HostileHeader& c, std::ostream* out) { *out << c.name; }

class PnmHostileHeaders : public PnmFiles, public ::testing::WithParamInterface<HostileHeader> {};

TEST_P(PnmHostileHeaders, AreRefusedWithAMessageAndNoImage) {
    const HostileHeader& c = GetParam();
    // 64 bytes of 0x7f follow every header, so a reader looking past the header finds neither a
    // digit nor white space there.
    EXPECT_EQ(readGrey(c.bytes + std::string(64, '\x7f')), -1) << c.name;
    EXPECT_EQ(printed, c.message) << c.name;
    EXPECT_EQ(grey.pixels, nullptr) << c.name;
    // The same header with P5 swapped for P6 goes to readPpm. Its output is captured only to keep
    // it off the console and is not checked.
    writeFile("in.ppm", "P6" + c.bytes.substr(2) + std::string(64, '\x7f'));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(readPpm(&colour, "in.ppm"), -1) << c.name;
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(colour.red, nullptr) << c.name;
}

// In maximum_missing the reader meets the 0x7f padding where the maximum should be, and its
// message shows 40 of those 64 bytes. 65536 × 65536 and 2147483647 × 2 are sizes whose sides each
// fit an int but whose product does not.
const HostileHeader kHostileHeaders[] = {
    {"negative_width", "P5\n-3 2\n255\n", "image size was -3 2, expected width and height of at least 1\n"},
    {"zero_height", "P5\n3 0\n255\n", "image size was 3 0, expected width and height of at least 1\n"},
    {"one_number", "P5\n3\n255\n", "image size was 3, expected width and height of at least 1\n"},
    {"words", "P5\nwide tall\n255\n", "image size was wide tall, expected width and height of at least 1\n"},
    {"beyond_int", "P5\n99999999999 2\n255\n", "image size was 99999999999 2, expected width and height of at least 1\n"},
    {"product_beyond_int", "P5\n65536 65536\n255\n", "image size 65536 x 65536 is too large\n"},
    {"widest_by_two", "P5\n2147483647 2\n255\n", "image size 2147483647 x 2 is too large\n"},
    {"maximum_zero", "P5\n3 2\n0\n", "maximum value was 0, expected 1 to 255\n"},
    {"maximum_256", "P5\n3 2\n256\n", "maximum value was 256, expected 1 to 255\n"},
    {"maximum_negative", "P5\n3 2\n-1\n", "maximum value was -1, expected 1 to 255\n"},
    {"maximum_missing", "P5\n3 2\n", std::string("maximum value was ") + std::string(40, '\x7f') + ", expected 1 to 255\n"},
    {"comments_to_the_end", "P5\n# one\n# two", "file ended before the image size\n"},
    {"magic_then_blank", "P5 3 2\n255\n", "magic number was P5 , expected P5\n"},
};

INSTANTIATE_TEST_SUITE_P(Headers, PnmHostileHeaders, ::testing::ValuesIn(kHostileHeaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
