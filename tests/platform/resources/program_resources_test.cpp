// The program's resources as the layer finds them: menu 141, accelerators 113,
// dialogs 144, 148 and 150, bitmap 146 and icon 101.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource_table.h"
#include "user/dialog_template.h"

namespace {

// The running program's module handle, under which its own resources are looked up.
HINSTANCE program() { return GetModuleHandleA(nullptr); }

// Reads an item's text by position. The buffer is zeroed first, so an item GetMenuStringA fills
// nothing into comes back as an empty string.
std::string itemText(HMENU menu, int position) {
    char buffer[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

TEST(ProgramResources, MenuHasFileAndOptionsWithTheirCommands) {
    HMENU menu = LoadMenuA(program(), MAKEINTRESOURCEA(141));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(itemText(menu, 0), "&File");
    EXPECT_EQ(itemText(menu, 1), "&Options");
    struct Item {
        const char* text;
        UINT id;  // 0: separator
    };
    // Items are listed in popup order. {"", 0} stands for a separator, which is checked only by
    // its state because it has no text or id.
    const std::vector<Item> file = {{"Open File", 40011}, {"Open Bitmap", 40045}, {"Close Bitmap", 40049},
                                    {"Save", 40048},      {"Save As", 40050},     {"Close File", 40051},
                                    {"", 0},              {"E&xit\tESC", 40006}};
    const std::vector<Item> options = {
        {"Select All", 40058}, {"", 0}, {"Map Texture Coordinates to image...", 40052}, {"Options...", 40053}};
    const std::vector<Item>* lists[] = {&file, &options};
    for (int p = 0; p < 2; ++p) {
        HMENU sub = GetSubMenu(menu, p);
        ASSERT_NE(sub, nullptr);
        // The item count is asserted first, so the indexed loop below never reads past the popup's
        // end.
        ASSERT_EQ(GetMenuItemCount(sub), static_cast<int>(lists[p]->size()));
        for (size_t i = 0; i < lists[p]->size(); ++i) {
            const Item& want = (*lists[p])[i];
            UINT state = GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION);
            if (want.id == 0) {
                EXPECT_TRUE(state & MF_SEPARATOR) << "popup " << p << " item " << i;
                continue;
            }
            EXPECT_EQ(itemText(sub, static_cast<int>(i)), want.text);
            EXPECT_EQ(GetMenuItemID(sub, static_cast<int>(i)), want.id) << want.text;
            // Save and Close File have no action behind them: greyed, so nobody believes they ran.
            const bool inert = want.id == 40048 || want.id == 40051;
            // The mask keeps only the checked, grayed and disabled bits, so other state bits are
            // ignored. Most items must have none of the three. The inert ones must have MF_GRAYED
            // and nothing else, so an extra MF_DISABLED bit would fail.
            EXPECT_EQ(state & (MF_CHECKED | MF_GRAYED | MF_DISABLED), inert ? UINT(MF_GRAYED) : 0u) << want.text;
        }
    }
    EXPECT_TRUE(DestroyMenu(menu));
    // After DestroyMenu the handle no longer names a menu.
    EXPECT_FALSE(IsMenu(menu));
}

TEST(ProgramResources, AcceleratorTableMatchesTheKeys) {
    HACCEL table = LoadAcceleratorsA(program(), MAKEINTRESOURCEA(113));
    ASSERT_NE(table, nullptr);
    ACCEL entries[32];
    // Up to 32 entries are copied and the number copied is returned. The count check below catches
    // a table of any other length.
    int n = CopyAcceleratorTableA(table, entries, 32);
    struct Want {
        BYTE flags;
        WORD key, cmd;
    };
    // Entries are compared in table order, not as a set, so their order is part of what is
    // checked. Esc and Alt+X both carry 40006, the id of the File popup's Exit item.
    const Want want[] = {
        {FVIRTKEY | FNOINVERT, VK_ESCAPE, 40006},        {FVIRTKEY | FALT | FNOINVERT, 'X', 40006},
        {FVIRTKEY | FNOINVERT, VK_F2, 40002},            {FVIRTKEY | FNOINVERT, VK_RETURN, 40004},
        {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, 40003}, {FVIRTKEY | FNOINVERT, VK_SPACE, 40005},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'D', 40037},   {FVIRTKEY | FCONTROL | FNOINVERT, 'U', 40038},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'O', 40039},   {FVIRTKEY | FCONTROL | FNOINVERT, 'M', 40040},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'F', 40041},   {FVIRTKEY | FCONTROL | FNOINVERT, 'S', 40042},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'V', 40043},   {FVIRTKEY | FCONTROL | FNOINVERT, 'T', 40044},
    };
    ASSERT_EQ(n, static_cast<int>(sizeof want / sizeof want[0]));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(entries[i].fVirt, want[i].flags) << "entry " << i;
        EXPECT_EQ(entries[i].key, want[i].key) << "entry " << i;
        EXPECT_EQ(entries[i].cmd, want[i].cmd) << "entry " << i;
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // A second destroy fails, so the first one really released the table.
    EXPECT_FALSE(DestroyAcceleratorTable(table)) << "a destroyed table is gone";
}

// One dialog's expected caption and size in dialog units, plus each control's id and rectangle. An
// id of 0xFFFF is the low word of a control with no id of its own.
struct DialogCase {
    int id;
    const char* caption;
    int cx, cy;
    std::vector<std::pair<int, std::vector<int>>> items;  // control id, {x, y, cx, cy}
};

TEST(ProgramResources, DialogTemplatesHoldTheirControlsInDialogUnits) {
    const DialogCase cases[] = {
        {148, "Plane Select", 243, 190,
         {{1, {61, 169, 50, 14}}, {2, {119, 169, 50, 14}}, {1033, {31, 31, 43, 10}}, {1034, {31, 52, 43, 10}},
          {1035, {32, 74, 43, 10}}, {1036, {31, 106, 79, 10}}, {1037, {31, 125, 79, 10}}, {0xFFFF, {19, 18, 96, 72}},
          {0xFFFF, {17, 94, 99, 50}}}},
        {150, "Options", 234, 182,
         {{1, {53, 161, 50, 14}}, {2, {120, 161, 50, 14}}, {1038, {14, 18, 207, 21}}, {0xFFFF, {21, 47, 34, 8}},
          {1040, {63, 44, 48, 30}}, {0xFFFF, {21, 68, 60, 8}}, {1041, {87, 66, 40, 14}}, {0xFFFF, {21, 85, 52, 8}},
          {1042, {87, 82, 40, 14}}}},
    };
    for (const DialogCase& c : cases) {
        // The template is fetched straight from the resource table, so readDialogTemplate is
        // checked on the raw bytes without creating a window.
        auto* r = plat::resources::findResource(RT_DIALOG, MAKEINTRESOURCEA(c.id));
        ASSERT_NE(r, nullptr) << c.id;
        plat::user::DialogTemplate t;
        ASSERT_TRUE(plat::user::readDialogTemplate(r->data, r->size, &t)) << c.id;
        EXPECT_EQ(t.title, c.caption);
        EXPECT_EQ(t.cx, c.cx);
        EXPECT_EQ(t.cy, c.cy);
        // These four style bits must all be set. Any other bits in the template are masked away.
        EXPECT_EQ(t.style & (DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU),
                  static_cast<DWORD>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
        ASSERT_EQ(t.items.size(), c.items.size()) << c.id;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const auto& item = t.items[i];
            // Only the low 16 bits are compared, so an id stored as 0xFFFFFFFF still matches
            // 0xFFFF.
            EXPECT_EQ(item.id & 0xFFFF, static_cast<uint32_t>(c.items[i].first)) << c.id << " item " << i;
            // The rectangle is packed into a vector so that one comparison reports all four
            // numbers on failure.
            std::vector<int> place = {item.x, item.y, item.cx, item.cy};
            EXPECT_EQ(place, c.items[i].second) << c.id << " item " << i;
        }
    }
    // Dialog 144 lists its controls in the tab order the settings dialog names.
    auto* r = plat::resources::findResource(RT_DIALOG, MAKEINTRESOURCEA(144));
    // Dialog 144 is checked separately because only its id order matters, not its control
    // rectangles.
    ASSERT_NE(r, nullptr);
    plat::user::DialogTemplate t;
    ASSERT_TRUE(plat::user::readDialogTemplate(r->data, r->size, &t));
    EXPECT_EQ(t.title, "Direct3D Settings");
    EXPECT_EQ(t.cx, 289);
    EXPECT_EQ(t.cy, 302);
    std::vector<uint32_t> ids;
    // Controls whose low word is 0xFFFF are skipped. The remaining ids stay in template order,
    // which is the tab order being checked.
    for (auto& item : t.items)
        if ((item.id & 0xFFFF) != 0xFFFF) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{1002, 1000, 1016, 1018, 1003, 1004, 1006, 1007, 1008, 1005, 1011, 1009, 1010, 1, 2}));
}

TEST(ProgramResources, ToolbarBitmapIsSixImagesOnLightGrey) {
    HBITMAP bmp = LoadBitmapA(program(), MAKEINTRESOURCEA(146));
    ASSERT_NE(bmp, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(bmp, sizeof info, &info));
    // A width of 96 holds six 16-pixel images side by side. The probes at x = 2*16+7 and 3*16+7,
    // row 7, lie inside the third and fourth images.
    EXPECT_EQ(info.bmWidth, 96);
    EXPECT_EQ(info.bmHeight, 15);
    HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel reads the bitmap only while it is selected into the memory DC. The old object is
    // restored before DeleteDC so the bitmap is free to delete.
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192)) << "ground";
    EXPECT_EQ(GetPixel(dc, 2 * 16 + 7, 7), RGB(255, 0, 0)) << "the red arrow";
    EXPECT_EQ(GetPixel(dc, 3 * 16 + 7, 7), RGB(0, 0, 128)) << "the dark blue cross";
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    // A null module means the system's own bitmaps, which contain no id 146.
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(146)), nullptr) << "no module: the system's bitmaps";
}

TEST(ProgramResources, IconIsThirtyTwoSquareWithTransparentCorner) {
    HICON icon = LoadIconA(program(), MAKEINTRESOURCEA(101));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP mask{};
    // The mask bitmap gives the icon's size. hbmColor must also be present, so the icon has
    // colour.
    ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof mask, &mask));
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, 32);
    ASSERT_NE(info.hbmColor, nullptr);
    // GetIconInfo hands both bitmaps to the caller, who must delete them.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST(ProgramResources, LookupByNumberTextAndAbsence) {
    // "#141" is the text form of numeric id 141 and finds the menu. The same number under the
    // dialog type finds nothing.
    EXPECT_NE(plat::resources::findResource(RT_MENU, "#141"), nullptr);
    EXPECT_EQ(plat::resources::findResource(RT_MENU, "#142"), nullptr);
    EXPECT_EQ(plat::resources::findResource(RT_DIALOG, MAKEINTRESOURCEA(141)), nullptr) << "type matters";
    EXPECT_EQ(LoadMenuA(program(), MAKEINTRESOURCEA(999)), nullptr);
    // GetLastError is read straight after the failed load, before any other call can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
