// C runtime names of the platform's library.
#include <gtest/gtest.h>
#include <mbstring.h>
#include <windows.h>

#include <string>

namespace {

struct EcvtCase {
    double value;
    int digits;
    const char* text;
    int point;
    int sign;
};

TEST(Crt, EcvtGivesRoundedDigitsPointAndSign) {
    const EcvtCase cases[] = {
        {3.14159, 4, "3142", 1, 0}, {-0.00125, 2, "13", -2, 1}, {12345.0, 3, "123", 5, 0},
        {0.0, 3, "000", 1, 0},      {99.96, 3, "100", 3, 0},    {1e10, 1, "1", 11, 0},
    };
    for (const auto& c : cases) {
        int point = 99, sign = 99;
        std::string text = _ecvt(c.value, c.digits, &point, &sign);
        EXPECT_EQ(text, c.text) << c.value << " to " << c.digits;
        EXPECT_EQ(point, c.point) << c.value;
        EXPECT_EQ(sign, c.sign) << c.value;
    }
}

TEST(Crt, VsnprintfReportsTruncation) {
    char buf[8];
    memset(buf, 'z', sizeof(buf));
    EXPECT_EQ(_snprintf(buf, 4, "%d", 123456), -1);
    EXPECT_EQ(std::string(buf, 4), "1234") << "cut text is not terminated";
    EXPECT_EQ(buf[4], 'z');
    EXPECT_EQ(_snprintf(buf, 4, "%s", "abcd"), 4);
    EXPECT_EQ(_snprintf(buf, sizeof(buf), "%s", "ab"), 2);
    EXPECT_STREQ(buf, "ab");
}

TEST(Crt, CaseBlindCompareAndMultibyteAppend) {
    EXPECT_EQ(_stricmp("Knot.X", "knot.x"), 0);
    EXPECT_LT(_strnicmp("abc", "ABD", 3), 0);
    EXPECT_EQ(_strnicmp("abc", "ABD", 2), 0);
    unsigned char text[16] = "Mesh";
    _mbsncat(text, reinterpret_cast<const unsigned char*>(" file name"), 5);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "Mesh file");
    char number[40];
    EXPECT_STREQ(_itoa(-42, number, 10), "-42");
    EXPECT_STREQ(_itoa(255, number, 16), "ff");
}

TEST(Crt, MulDivRoundsAndRefusesZero) {
    EXPECT_EQ(MulDiv(10, 3, 4), 8);
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
    EXPECT_EQ(MulDiv(0x40000000, 8, 2), -1) << "overflow";
}

}  // namespace
