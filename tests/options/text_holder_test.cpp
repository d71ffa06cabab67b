#include <gtest/gtest.h>

#include <string>

#include "TextHolder.h"

namespace {

TEST(TextHolder, HoldsNothingUntilSetAndAfterClear) {
    TextHolder holder;
    EXPECT_EQ(holder.get(), nullptr);
    holder.set("C:\\media\\brick.bmp");
    ASSERT_NE(holder.get(), nullptr);
    EXPECT_STREQ(holder.get(), "C:\\media\\brick.bmp");
    holder.clear();
    EXPECT_EQ(holder.get(), nullptr);
    holder.set("again.pgm");
    EXPECT_STREQ(holder.get(), "again.pgm");
    holder.clear();
}

TEST(TextHolder, KeepsTheFirst1023CharactersOfALongerText) {
    TextHolder holder;
    std::string longName(1500, 'n');
    holder.set(longName.c_str());
    EXPECT_EQ(std::string(holder.get()), std::string(1023, 'n'));
    holder.set("short");
    EXPECT_STREQ(holder.get(), "short");
    holder.clear();
}

}  // namespace
