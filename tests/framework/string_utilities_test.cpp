#include <gtest/gtest.h>

#include <cstring>

#include "StringUtilities.h"

namespace {

TEST(CopyStringChars, CopiesBoundedAndAlwaysTerminated) {
    struct Case {
        const char* source;
        int size;
        const char* expected;
    };
    const Case cases[] = {{"abcdef", 4, "abc"}, {"abc", 4, "abc"}, {"abc", 10, "abc"}, {"abc", 1, ""}, {"", 5, ""}};
    for (const Case& c : cases) {
        char destination[16];
        memset(destination, 'x', sizeof(destination));
        EXPECT_EQ(S_OK, CopyStringChars(destination, c.source, c.size)) << c.source << " into " << c.size;
        EXPECT_STREQ(c.expected, destination) << c.source << " into " << c.size;
        EXPECT_EQ('x', destination[c.size]) << "nothing written past the buffer";
    }
}

TEST(CopyStringChars, RejectsMissingBuffersAndEmptySizes) {
    char destination[4];
    EXPECT_EQ(E_INVALIDARG, CopyStringChars(nullptr, "a", 4));
    EXPECT_EQ(E_INVALIDARG, CopyStringChars(destination, nullptr, 4));
    EXPECT_EQ(E_INVALIDARG, CopyStringChars(destination, "a", 0));
    EXPECT_EQ(E_INVALIDARG, CopyStringChars(destination, "a", -3));
}

TEST(GuidText, ZeroGuidRoundTrips) {
    GUID zero;
    memset(&zero, 0, sizeof(zero));
    char text[64];
    ASSERT_EQ(S_OK, GuidToText(&zero, text, sizeof(text)));
    EXPECT_STREQ("{00000000-0000-0000-0000-000000000000}", text);
    GUID parsed;
    memset(&parsed, 0xAB, sizeof(parsed));
    EXPECT_EQ(S_OK, GuidFromText(text, &parsed));
    EXPECT_EQ(0, memcmp(&zero, &parsed, sizeof(GUID)));
}

TEST(GuidText, FieldsKeepTheirWidths) {
    GUID guid;
    guid.Data1 = 0x12345678;
    guid.Data2 = 0x9ABC;
    guid.Data3 = 0x0DEF;
    const BYTE tail[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    memcpy(guid.Data4, tail, 8);
    char text[64];
    ASSERT_EQ(S_OK, GuidToText(&guid, text, sizeof(text)));
    EXPECT_STREQ("{12345678-9ABC-0DEF-0123-456789ABCDEF}", text);
    GUID back;
    ASSERT_EQ(S_OK, GuidFromText(text, &back));
    EXPECT_EQ(0, memcmp(&guid, &back, sizeof(GUID)));
}

TEST(GuidText, ShortTextFailsAndZeroesTheGuid) {
    GUID guid;
    memset(&guid, 0xAB, sizeof(guid));
    EXPECT_EQ(E_FAIL, GuidFromText("{1234}", &guid));
    GUID zero;
    memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(0, memcmp(&zero, &guid, sizeof(GUID)));
}

TEST(GuidText, TooSmallBufferFails) {
    GUID zero;
    memset(&zero, 0, sizeof(zero));
    char text[20];
    EXPECT_EQ(E_FAIL, GuidToText(&zero, text, sizeof(text)));
    EXPECT_EQ(0, text[sizeof(text) - 1]);
}

TEST(WideConversion, AsciiRoundTripsAndIsBounded) {
    WCHAR wide[8];
    ASSERT_EQ(S_OK, AnsiToWide(wide, "mesh", 8));
    char back[8];
    ASSERT_EQ(S_OK, WideToAnsi(back, wide, 8));
    EXPECT_STREQ("mesh", back);

    WCHAR small[3];
    AnsiToWide(small, "texture", 3);
    EXPECT_EQ(0, small[2]) << "the last character is always a terminator";
    EXPECT_EQ(E_INVALIDARG, AnsiToWide(nullptr, "a", 3));
    EXPECT_EQ(E_INVALIDARG, WideToText(back, nullptr, 8));
}

}  // namespace
