#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "D3DHelpers.h"

namespace {

TEST(FormatName, NamesWithAndWithoutPrefix) {
    struct Case {
        D3DFORMAT format;
        const char* withPrefix;
        const char* bare;
    };
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8", "X8R8G8B8"},
        {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", "A8R8G8B8"},
        {D3DFMT_D24S8, "D3DFMT_D24S8", "D24S8"},
        {D3DFMT_UNKNOWN, "D3DFMT_UNKNOWN", "UNKNOWN"},
        {D3DFMT_DXT1, "D3DFMT_DXT1", "DXT1"},
        {D3DFMT_A32B32G32R32F, "D3DFMT_A32B32G32R32F", "A32B32G32R32F"},
        {D3DFMT_CxV8U8, "D3DFMT_CxV8U8", "CxV8U8"},
        {static_cast<D3DFORMAT>(82), "Unknown format", "Unknown format"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.withPrefix, FormatName(c.format, true)) << "format " << c.format;
        EXPECT_STREQ(c.bare, FormatName(c.format, false)) << "format " << c.format;
    }
}

TEST(FormatName, EveryNamedFormatCarriesItsOwnName) {
    // Values in published order: a duplicate or shifted entry shows up as a
    // name that does not start with the prefix or repeats.
    const D3DFORMAT formats[] = {D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_L8, D3DFMT_D16_LOCKABLE,
                                 D3DFMT_D32,    D3DFMT_INDEX16, D3DFMT_INDEX32, D3DFMT_R16F, D3DFMT_UYVY};
    std::string previous;
    for (D3DFORMAT format : formats) {
        const std::string name = FormatName(format, true);
        EXPECT_EQ(0u, name.find("D3DFMT_")) << "format " << format;
        EXPECT_NE(previous, name);
        previous = name;
    }
}

}  // namespace
