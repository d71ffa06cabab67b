// The pane's PGM reader: plain and binary files, every maximum value scaled to
// 0..255, comments and white space wherever the format allows them, and
// hostile headers refused before anything is allocated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PgmDecoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the characters byte for byte, so the NUL bytes in binary samples are kept.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

ImageReadStatus decode(const Bytes& file, GreyPixels* image) { return decodePgmFile(file.data(), file.size(), image); }

TEST(PgmDecoder, HeadersOfEveryShapeGiveTheSamePixels) {
    // Every case encodes the same 3 × 2 image. Cases with another maximum carry values that scale
    // to these bytes, and the two low-maximum cases swap in their own expectation below.
    const std::vector<uint8_t> expected = {0, 128, 255, 255, 128, 0};
    // Samples scale as sample × 255 / maxval, and 16-bit binary samples are read high byte first.
    // Under maxval 1000, 0x01f6 is 502 and gives 128, while 0x270f is 9999, above the maximum, and
    // gives 255.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"binary", std::string("P5\n3 2\n255\n") + std::string("\x00\x80\xff\xff\x80\x00", 6)},
        {"plain", "P2\n3 2\n255\n0 128 255\n255 128 0\n"},
        {"plain, no line ends", "P2 3 2 255 0 128 255 255 128 0"},
        {"comments in every gap", "P2#a\n# b\n3#c\n2\n#d\n255#e\n0 128 255#f\n255 128\n# g\n0"},
        {"tabs and CR LF", "P2\r\n3\t2\r\n255\r\n0\t128\t255\r\n255\t128\t0\r\n"},
        {"padded with spaces", "P2" + std::string(300, ' ') + "3" + std::string(200, ' ') + "2   255     0 128 255 255 128 0"},
        {"binary, comment and CR before the size",
         std::string("P5\r# made by hand\n3 2 255\t") + std::string("\x00\x80\xff\xff\x80\x00", 6)},
        {"binary, maxval 15", std::string("P5 3 2 15\n") + std::string("\x00\x08\x0f\x0f\x08\x00", 6)},
        {"plain, maxval 1 (0 and 1 only)", "P2 3 2 1 0 1 1 1 1 0"},
        {"binary, 16 bits", std::string("P5 3 2 65535\n") +
                                std::string("\x00\x00\x80\x80\xff\xff\xff\xff\x80\x80\x00\x00", 12)},
        {"plain, 16 bits", "P2 3 2 65535 0 32896 65535 65535 32896 0"},
        {"binary, maxval 1000, a sample above it is the maximum",
         std::string("P5 3 2 1000\n") + std::string("\x00\x00\x01\xf6\x27\x0f\xff\xff\x01\xf6\x00\x00", 12)},
    };
    for (const auto& c : cases) {
        GreyPixels image;
        const ImageReadStatus status = decode(bytesOf(c.file), &image);
        ASSERT_TRUE(status.ok()) << c.name << ": " << status.reason;
        EXPECT_EQ(image.width, 3) << c.name;
        EXPECT_EQ(image.height, 2) << c.name;
        std::vector<uint8_t> want = expected;
        // The trailing space keeps maxval 1 from matching maxval 15 or maxval 1000. With maxval 1
        // each 1 becomes 255, and with maxval 15 the sample 8 becomes 8 × 255 / 15 = 136.
        if (std::string(c.name).find("maxval 1 ") != std::string::npos) want = {0, 255, 255, 255, 255, 0};
        if (std::string(c.name).find("maxval 15") != std::string::npos) want = {0, 136, 255, 255, 136, 0};
        EXPECT_EQ(image.grey, want) << c.name;
    }
}

TEST(PgmDecoder, HostileFilesAreRefusedByName) {
    // Each case names the failure it must produce. A magic of P6 or P55 is a bad magic. A width of
    // 0, a maxval outside 1..65535, or a plain sample above 16 bits is a bad header. A header
    // whose width times height is too large is refused as TooLarge.
    const struct {
        const char* name;
        std::string file;
        ImageReadFailure expected;
    } cases[] = {
        {"empty", "", ImageReadFailure::BadMagic},
        {"P6", "P6 1 1 255 abc", ImageReadFailure::BadMagic},
        {"P55", "P55 1 1 255 a", ImageReadFailure::BadMagic},
        {"no size", "P5\n", ImageReadFailure::BadHeader},
        {"letters for the width", "P2 x 2 255 0", ImageReadFailure::BadHeader},
        {"width 0", "P5 0 2 255\n", ImageReadFailure::BadHeader},
        {"width beyond 31 bits", "P5 99999999999 2 255\n", ImageReadFailure::BadHeader},
        {"maxval 0", "P5 1 1 0\n\x01", ImageReadFailure::BadHeader},
        {"maxval 65536", "P5 1 1 65536\n\x01\x01", ImageReadFailure::BadHeader},
        {"huge size", "P5 2000000000 2000000000 255\n", ImageReadFailure::TooLarge},
        {"binary rows cut short", "P5 3 2 255\nabcde", ImageReadFailure::Truncated},
        {"16-bit rows cut short", "P5 1 1 65535\n\x01", ImageReadFailure::Truncated},
        {"plain rows cut short", "P2 3 2 255 1 2 3 4 5", ImageReadFailure::Truncated},
        {"plain sample not a number", "P2 2 2 255 1 2 x 4", ImageReadFailure::BadHeader},
        {"plain sample beyond 16 bits", "P2 1 2 255 1 70000", ImageReadFailure::BadHeader},
        {"binary, no white space after the maximum", "P5 1 1 255#\x01", ImageReadFailure::BadHeader},
        {"comment never ends", "P5 1 1 # and on", ImageReadFailure::BadHeader},
    };
    for (const auto& c : cases) {
        GreyPixels image;
        // 77 is a marker the decoder has no call to write, so finding it afterwards shows the
        // image was not touched.
        image.width = 77;
        const ImageReadStatus status = decode(bytesOf(c.file), &image);
        EXPECT_EQ(status.failure, c.expected) << c.name << ": " << status.reason;
        // Every refusal carries a reason as well as a failure code.
        EXPECT_NE(std::string(status.reason), "") << c.name;
        EXPECT_EQ(image.width, 77) << c.name << ": a refused file leaves the image as it was";
    }
}

}  // namespace
