// Menu objects: items, states and lookups by position and by command.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// The fixture builds bar > File > {Open 101, separator, Recent > {One 201}, Close 102 greyed}.
// TearDown destroys only bar. The last test shows that destroying a menu destroys its popups too,
// so file and recent go with it.
class MenuObjects : public ::testing::Test {
protected:
    void SetUp() override {
        bar = CreateMenu();
        file = CreatePopupMenu();
        recent = CreatePopupMenu();
        AppendMenuA(recent, MF_STRING, 201, "One");
        AppendMenuA(file, MF_STRING, 101, "&Open");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "Close");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    }
    void TearDown() override { DestroyMenu(bar); }
    HMENU bar = nullptr, file = nullptr, recent = nullptr;
};

TEST_F(MenuObjects, StatesByPositionAndCommand) {
    // A lookup by command also searches nested popups, so 201 is found from bar. A popup item
    // reports its submenu's item count in the high byte: Recent holds one item, giving (1 << 8) |
    // MF_POPUP. An id that is not found gives 0xFFFFFFFF.
    struct Case {
        const char* name;
        HMENU menu;
        UINT item, flags, want;
    } cases[] = {
        {"open by command", bar, 101, MF_BYCOMMAND, 0},
        {"separator by position", file, 1, MF_BYPOSITION, MF_SEPARATOR},
        {"popup: count in the high byte", file, 2, MF_BYPOSITION, (1u << 8) | MF_POPUP},
        {"greyed by command from the bar", bar, 102, MF_BYCOMMAND, MF_GRAYED},
        {"nested by command", bar, 201, MF_BYCOMMAND, 0},
        {"absent", bar, 999, MF_BYCOMMAND, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(GetMenuState(c.menu, c.item, c.flags), c.want) << c.name;
}

TEST_F(MenuObjects, CheckAndEnableReturnThePreviousState) {
    // CheckMenuItem returns the state before the call, so the second call reports the check that
    // the first one set.
    EXPECT_EQ(CheckMenuItem(bar, 201, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 201, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND), 0xFFFFFFFFu);
    // Position 3 of file is Close (0 Open, 1 separator, 2 Recent), so enabling it returns its old
    // MF_GRAYED state, and its state afterwards reads 0.
    EXPECT_EQ(EnableMenuItem(file, 3, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(file, 102, MF_BYCOMMAND), 0u);
    EXPECT_EQ(EnableMenuItem(file, 102, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(file, 999, MF_BYCOMMAND), -1);
}

TEST_F(MenuObjects, QueriesAndTexts) {
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);
    EXPECT_EQ(GetMenuItemID(file, 2), 0xFFFFFFFFu) << "a popup has no command";
    EXPECT_EQ(GetMenuItemID(file, 3), 102u);
    char text[4];
    // A 4-byte buffer takes three characters and the terminator. The return value counts only the
    // characters copied.
    EXPECT_EQ(GetMenuStringA(file, 0, text, sizeof text, MF_BYPOSITION), 3) << "cut to the buffer";
    EXPECT_STREQ(text, "&Op");
    // The aggregate initialiser sets cbSize and fMask and zeroes the other fields.
    MENUITEMINFOA info{sizeof info, MIIM_STATE | MIIM_ID | MIIM_SUBMENU};
    ASSERT_TRUE(GetMenuItemInfoA(file, 2, TRUE, &info));
    EXPECT_EQ(info.hSubMenu, recent);
    // Deleting the popup item at position 2 also destroys Recent, and file drops from 4 items to
    // 3.
    EXPECT_TRUE(DeleteMenu(file, 2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent)) << "deleting a popup item destroys its menu";
    EXPECT_EQ(GetMenuItemCount(file), 3);
}

TEST_F(MenuObjects, DestroyTakesSubmenusAlong) {
    HMENU extra = CreateMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(extra, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "x");
    EXPECT_TRUE(DestroyMenu(extra));
    EXPECT_FALSE(IsMenu(sub));
    // A second destroy of the same handle fails, and a count on a destroyed menu reports -1.
    EXPECT_FALSE(DestroyMenu(extra));
    EXPECT_EQ(GetMenuItemCount(extra), -1);
}

}  // namespace
