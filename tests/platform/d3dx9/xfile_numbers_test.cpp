// Plain numbers of text files parse to exactly what the C library gives, or are left to it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "d3dx9/xfile_numbers.h"
#include "xfile_test_support.h"

namespace {

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// What strtof makes of the whole word; false when it does not take the whole word.
bool libraryFloat(const std::string& word, float& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtof(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

// A number the fast parser answers must be the one strtof gives, bit for bit, and end where
// strtof ends; a number it refuses is one the general parser still reads.
void expectAsLibrary(const std::string& word) {
    float fast = 0;
    const char* end = xfile::parsePlainFloat(word.data(), word.data() + word.size(), fast);
    if (!end) return;
    float library = 0;
    char* libraryEnd = nullptr;
    library = std::strtof(word.c_str(), &libraryEnd);
    EXPECT_EQ(libraryEnd, end) << word;
    EXPECT_EQ(bitsOf(library), bitsOf(fast)) << word << ": " << library << " vs " << fast;
}

TEST(XFileNumbers, TrickyFloatsMatchTheLibraryBitForBit) {
    const char* words[] = {
        "0", "-0", "0.000000", "-0.000000", "00000.0000", "1", "-1", "0.1", "-0.1", ".5", "-.5", "5.", "1.e5",
        "1e2", "1E2", "1e+2", "1e-2", "2.5e-3", "1.000000", "0.30000001192092896", "0.33333334", "0.99833053",
        "0.0050000004", "0.001669449", "123456.789", "3.14159265358979323846",  // more digits than the fast path takes
        "16777216", "16777217", "16777218", "16777219",   // around 2^24: ties between floats
        "8388608.5", "8388609.5", "33554435", "0.000000059604644775390625",  // exact ties
        "1.00000005960464477539062500001", "1.0000000596046448",  // just above a tie
        "1.0000000596046447", "0.9999999701976776",
        "3.4028234e38", "3.4028235e38", "3.4028236e38", "340282356779733661637539395458142568448",
        "1.17549435e-38", "1.1754942e-38", "1e-45", "1.4e-45", "7e-46",  // smallest normal, subnormals
        "1e22", "1e23", "9007199254740993", "9007199254740992", "18446744073709551615", "0.1e-22", "1e-22",
        "4.7019774e-38", "1234567890123456789", "12345678901234567890",
        "0.000000000000000000000000000001", "100000000000000000000000000000000000000",
        // the nearest double is a tie between two floats that the decimal itself is not
        "896981543e20", "3649864353e20", "804624287e18",
    };
    for (const char* w : words) expectAsLibrary(w);
    // the common forms are answered by the fast path itself
    for (const char* w : {"0.000000", "-1.000000", "0.99833053", "0.0050000004", "1e-2", ".5", "5."}) {
        float f;
        EXPECT_NE(nullptr, xfile::parsePlainFloat(w, w + std::strlen(w), f)) << w;
    }
}

TEST(XFileNumbers, RandomDecimalsMatchTheLibraryBitForBit) {
    std::mt19937_64 random(19);
    char text[64];
    for (int i = 0; i < 200000; ++i) {
        // up to 17 significant digits, a point anywhere, sometimes an exponent
        uint64_t digits = random() % 100000000000000000ull >> (random() % 48);
        int pointAt = int(random() % 20);
        std::string s = std::to_string(digits);
        if (pointAt < int(s.size())) s.insert(s.size() - size_t(pointAt), ".");
        if (random() % 4 == 0) {
            std::snprintf(text, sizeof text, "e%d", int(random() % 90) - 45);
            s += text;
        }
        if (random() % 2) s.insert(0, "-");
        expectAsLibrary(s);
        if (HasFailure()) break;
    }
}

TEST(XFileNumbers, FloatsFromFloatValuesReadBackExactly) {
    // what a writer prints with nine significant digits reads back as the same float
    std::mt19937 random(7);
    char text[64];
    for (int i = 0; i < 100000; ++i) {
        uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f) || std::fabs(f) > 1e20f || std::fabs(f) < 1e-20f) continue;
        int n = std::snprintf(text, sizeof text, (i % 2) ? "%.9g" : "%f", double(f));
        expectAsLibrary(std::string(text, size_t(n)));
        if (HasFailure()) break;
    }
}

TEST(XFileNumbers, PlainDwordsAreDigitsWithinThirtyTwoBits) {
    struct Case {
        const char* word;
        bool ok;
        uint32_t value;
        size_t length;
    };
    const Case cases[] = {
        {"0", true, 0, 1},
        {"4294967295", true, 4294967295u, 10},
        {"0000000000004294967295", true, 4294967295u, 22},
        {"4294967296", false, 0, 0},
        {"99999999999999999999999", false, 0, 0},
        {"12,3", true, 12, 2},
        {"", false, 0, 0},
        {"-1", false, 0, 0},
        {"+1", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t v = 7;
        const char* end = xfile::parsePlainDword(c.word, c.word + std::strlen(c.word), v);
        EXPECT_EQ(c.ok, end != nullptr) << c.word;
        if (c.ok && end) {
            EXPECT_EQ(c.value, v) << c.word;
            EXPECT_EQ(c.length, size_t(end - c.word)) << c.word;
        }
    }
}

// Through the reader: every spelling in a vertex list gives what strtof gives for the word.
TEST(XFileNumbers, VertexListsReadEverySpellingAsTheLibrary) {
    const char* words[] = {"0.1", "-0.000000", "16777217", "896981543e20", "3.4028236e38", "1e-45", "0.0050000004",
                           "3.14159265358979323846", "1.e5", "5.", "-.5", "1E-2", "9007199254740993"};
    for (const char* w : words) {
        std::string file = std::string("xof 0302txt 0032\nMesh m {\n 3; ") + w + ";0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n}\n";
        xfile::Geometry g;
        ASSERT_EQ(xfile::Status::Ok, loadText(file, g)) << w;
        float want;
        ASSERT_TRUE(libraryFloat(w, want)) << w;
        if (std::isinf(want)) continue;  // beyond float range: the reader's own rule
        EXPECT_EQ(bitsOf(want), bitsOf(g.positions[0])) << w;
    }
}

}  // namespace
