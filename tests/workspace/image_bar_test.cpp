// The image group's button bar: its controls, its buttons reaching the pane's
// commands through real clicks, and the pressed picture of an owner-drawn button.
#include <cstring>
#include <memory>

#include "NewButton.h"
#include "pane_fixture.h"
#include "ScrollPanel.h"
#include "WidgetGroup.h"
#include "automation/automation.h"
#include "comdlg/file_choice.h"

namespace {

namespace automation = plat::automation;

// The path the picker hook hands back to every dialog opened in this file. An empty path is
// answered as a cancel, so each test sets it before clicking a button that opens the picker.
std::string chosenPath;

// Answers the picker for the user. It ignores the dialog kind and the OPENFILENAMEA, sets the
// cancel flag when chosenPath is empty, passes chosenPath as the chosen file, and returns true on
// every call.
bool answerWithChosenPath(plat::comdlg::DialogKind, const OPENFILENAMEA&, plat::comdlg::PickerAnswer* answer) {
    *answer = plat::comdlg::PickerAnswer{chosenPath.empty(), chosenPath};
    return true;
}

// GetWindowRect gives screen coordinates. MapWindowPoints then converts both corners (count 2)
// into the parent's client coordinates, so the result can be compared with the layout the group
// sets in its base window.
RECT placeIn(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Reads at most 255 characters, so a longer caption comes back cut short.
std::string textOf(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Builds on PaneTest's group, pane and frame. The picker hook is installed after PaneTest::SetUp
// and removed before PaneTest::TearDown, so no later test receives this file's answers.
class ImageBarTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        plat::comdlg::setPickerAnswerSource(answerWithChosenPath);
        // Every bar control is a child of this base window, as the first test checks.
        base = group->getBaseWindow()->getHwnd();
    }
    void TearDown() override {
        plat::comdlg::setPickerAnswerSource(nullptr);
        PaneTest::TearDown();
    }
    HWND button(BarButton which) { return group->barButton(which); }
    // The bar is laid out out of sight; the test brings it, and the two buttons
    // above its client area, where a person could click them.
    void bringBarIntoView() {
        // Raises and shows the base window at (0,300), 300 by 60. The two remove buttons are laid
        // out at y = -100, so they are moved to y = 20, side by side at x = 0 and x = 100, where a
        // click at (5,5) lands inside them.
        SetWindowPos(base, HWND_TOP, 0, 300, 300, 60, SWP_SHOWWINDOW);
        SetWindowPos(button(RemoveImageButton), nullptr, 0, 20, 100, 20, SWP_NOZORDER);
        SetWindowPos(button(RemovePointButton), nullptr, 100, 20, 100, 20, SWP_NOZORDER);
        // Lets the moves and the show be processed before any click arrives.
        automation::pumpUntilIdle();
    }
    void click(BarButton which) {
        // (5,5) is in the button's client coordinates. The pump must come to idle; otherwise the
        // assertion stops this helper.
        automation::click(button(which), POINT{5, 5});
        ASSERT_TRUE(automation::pumpUntilIdle());
    }
    // Gives the position of activeWindow in panes, or -1 when no pane matches.
    int activeIndex() {
        for (size_t i = 0; i < group->panes.size(); ++i)
            if (group->panes[i] == group->activeWindow) return static_cast<int>(i);
        return -1;
    }

    HWND base = nullptr;
};

// Each button's caption, registry name, parent, text and place are checked. The place RECT holds
// x, y, width and height, so for Replace Image {199, 40, 100, 20} the expected values are left
// 199, top 40, width 100 and height 20.
TEST_F(ImageBarTest, TheBarHoldsItsButtonsLabelsAndFields) {
    const std::string number = group->groupNumberText;
    const struct {
        BarButton button;
        const char* caption;
        RECT place;  // x, y, width, height in the base window
    } buttons[] = {
        {RemoveImageButton, "RemoveImg", {0, -100, 100, 20}},   {RemovePointButton, "Remove Point", {100, -100, 100, 20}},
        {ReplaceImageButton, "Replace Image", {199, 40, 100, 20}}, {LoadImageButton, "Load new Image", {0, 0, 120, 20}},
        {PreviousImageButton, "<", {120, 0, 20, 20}},           {NextImageButton, ">", {240, 0, 20, 20}},
    };
    for (const auto& b : buttons) {
        EXPECT_STREQ(group->buttonCaptions[b.button], b.caption);
        // Registry names are the caption followed by the group's number text, for example
        // "RemoveImg" plus that text.
        EXPECT_EQ(group->buttonNames[b.button], b.caption + number);
        HWND hwnd = button(b.button);
        ASSERT_NE(hwnd, nullptr) << b.caption;
        EXPECT_EQ(GetParent(hwnd), base) << b.caption;
        EXPECT_EQ(textOf(hwnd), b.caption);
        const RECT r = placeIn(hwnd);
        EXPECT_EQ(r.left, b.place.left) << b.caption;
        EXPECT_EQ(r.top, b.place.top) << b.caption;
        // right and bottom of the table's RECT hold the width and height, compared against the
        // measured right - left and bottom - top.
        EXPECT_EQ(r.right - r.left, b.place.right) << b.caption;
        EXPECT_EQ(r.bottom - r.top, b.place.bottom) << b.caption;
    }
    const struct {
        HWND hwnd;
        const char* text;
        int x, width;
        const char* entry;
    } others[] = {
        {group->imageLabel.hwnd, "image:", 140, 40, "Static6"},
        {group->imageNumberEdit.hwnd, "", 180, 20, "TextField8"},
        {group->ofLabel.hwnd, "of", 200, 20, "Static6"},
        {group->imageCountEdit.hwnd, "", 220, 20, "TextField8"},
    };
    // The labels and edit fields are also checked for the name they are entered under in the
    // widget registry.
    for (const auto& o : others) {
        ASSERT_NE(o.hwnd, nullptr) << o.text;
        EXPECT_EQ(GetParent(o.hwnd), base) << o.text;
        EXPECT_EQ(textOf(o.hwnd), o.text);
        EXPECT_EQ(placeIn(o.hwnd).left, o.x) << o.text;
        EXPECT_EQ(placeIn(o.hwnd).right - placeIn(o.hwnd).left, o.width) << o.text;
        bool entered = false;
        // When several records share the handle, the last one decides entered.
        for (int i = 0; i < widgetGroup.elementCount(); ++i)
            if (widgetGroup.element(i).hwnd == o.hwnd) entered = std::strcmp(widgetGroup.element(i).elementName, o.entry) == 0;
        EXPECT_TRUE(entered) << o.text;
    }
    // Only bringBarIntoView shows the base window, and this test never calls it.
    EXPECT_FALSE(IsWindowVisible(base)) << "the bar stays out of sight";
}

TEST_F(ImageBarTest, ClicksOnTheBarReachThePanesCommands) {
    // Starts with one pane holding a 40 by 40 image and three points.
    openImage(40, 40);
    addPoints({{1, 1}, {2, 2}, {3, 3}});
    bringBarIntoView();
    // Remove Point also drops this panel's last row, so the panel starts with two rows to watch
    // fall to one.
    ScrollPanel* panel = createScrollPanel(frame, GetModuleHandleA(nullptr), 0, 400, 200, 100);
    panel->setSpecs("static", "row %", "r%", "");
    panel->addRow();
    panel->addRow();
    // The file Load new Image opens through the hook. Its picture is two green pixels.
    chosenPath = imagefiles::writeFile("bar.bmp", imagefiles::makeBmp({{0x00FF00, 0x00FF00}}, imagefiles::BmpOptions{}));
    // Kept because the active pane changes during the steps, while point counts are always read
    // from the first pane.
    ImageWindow* first = pane;

    // A person's steps and what the group holds after each.
    const struct {
        const char* step;
        BarButton button;
        int imageCount;
        int active;  // index of the active pane
        int firstPanePoints;
        int panelRows;
    } steps[] = {
        {"Remove Point with no added image does nothing", RemovePointButton, 0, 0, 3, 2},
        {"RemoveImg with no added image does nothing", RemoveImageButton, 0, 0, 3, 2},
        {"Replace Image with no added image does nothing", ReplaceImageButton, 0, 0, 3, 2},
        {"Load new Image adds a pane and steps back to the current one", LoadImageButton, 1, 0, 3, 2},
        {"Remove Point removes the active pane's last point and the panel's last row", RemovePointButton, 1, 0, 2, 1},
        {"> shows the added pane", NextImageButton, 1, 1, 2, 1},
        {"< stays at the second pane", PreviousImageButton, 1, 1, 2, 1},
        {"RemoveImg takes the active pane out", RemoveImageButton, 0, 0, 2, 1},
    };
    // The steps run in order and each builds on the group left by the one before. For example, >
    // only has a second pane to show because Load new Image ran earlier, and after RemoveImg the
    // active index returns to 0 with one point still gone.
    for (const auto& s : steps) {
        click(s.button);
        EXPECT_EQ(group->imageCount(), s.imageCount) << s.step;
        EXPECT_EQ(activeIndex(), s.active) << s.step;
        EXPECT_EQ(first->numPoints(), s.firstPanePoints) << s.step;
        EXPECT_EQ(panel->rowCount, s.panelRows) << s.step;
    }
    // No step, including those that do nothing, may raise an error box.
    EXPECT_TRUE(shownErrorBoxes().empty());
}

// After Load new Image and >, the added pane is active. Replacing its image through the dialog
// must show the new file and leave that pane with no points, although one point was added just
// before.
TEST_F(ImageBarTest, ReplaceImageOpensTheDialogIntoTheShownPane) {
    bringBarIntoView();
    chosenPath = imagefiles::writeFile("added.bmp", imagefiles::makeBmp({{0xFF0000}}, imagefiles::BmpOptions{}));
    click(LoadImageButton);
    click(NextImageButton);
    ImageWindow* added = group->getActiveWindow();
    ASSERT_NE(added, pane);
    EXPECT_NE(std::strstr(added->getImageFileName(), "added.bmp"), nullptr);
    addPoints({{1, 1}});
    chosenPath = imagefiles::writeFile("replaced.bmp", imagefiles::makeBmp({{0x0000FF}}, imagefiles::BmpOptions{}));
    click(ReplaceImageButton);
    EXPECT_EQ(added->numPoints(), 0);
    EXPECT_NE(std::strstr(added->getImageFileName(), "replaced.bmp"), nullptr);
}

TEST_F(ImageBarTest, CommandsWithoutASourceWindowAreNoButtons) {
    bringBarIntoView();
    chosenPath = imagefiles::writeFile("one.bmp", imagefiles::makeBmp({{0xFF0000}}, imagefiles::BmpOptions{}));
    click(LoadImageButton);
    ASSERT_EQ(group->imageCount(), 1);
    addPoints({{1, 1}, {2, 2}});
    // A bar button whose window could not be made has a null handle, like a
    // menu command's source.
    const std::unique_ptr<NewButton> removed(findButtonByName(group->buttonNames[RemovePointButton]));
    removeButtonByName(group->buttonNames[RemovePointButton]);
    // With a null parent and instance, no window is made, so this button is entered under Remove
    // Point's name with a null handle.
    NewButton* broken = createNewButton(nullptr, nullptr, 0, 0, 1, 1, "x", group->buttonNames[RemovePointButton], false);
    ASSERT_EQ(broken->getHwnd(), nullptr);
    // command(0) carries a null source handle, the same as the broken button's. The group must not
    // take it for a Remove Point click, so both points stay.
    command(0);
    EXPECT_EQ(group->numPoints(), 2);
}

TEST_F(ImageBarTest, AnOwnerDrawnBarButtonIsDrawnPressedWhileHeld) {
    bringBarIntoView();
    NewButton* previous = findButtonByHwnd(button(PreviousImageButton));
    ASSERT_NE(previous, nullptr);
    // Two distinct colours, so a sampled pixel tells which picture was drawn.
    const uint32_t normal = 0x10A010, held = 0xC01010;
    const std::string up = imagefiles::writeFile("up.bmp", imagefiles::makeBmp({{normal, normal}, {normal, normal}}, {}));
    const std::string down = imagefiles::writeFile("down.bmp", imagefiles::makeBmp({{held, held}, {held, held}}, {}));
    previous->normalImage.loadImageFile(base, up.c_str(), 0);
    previous->pressedImage.loadImageFile(base, down.c_str(), 0);
    // Builds the bitmaps the button draws from the two loaded images. Pixel (1,1) lies inside the
    // 2 by 2 picture.
    previous->loadBitmaps(0, 0, 0, 0);
    ASSERT_TRUE(automation::pumpUntilIdle());
    EXPECT_EQ(testsupport::clientPixel(previous->getHwnd(), 1, 1), normal);

    // A press without a release. The button must record pressed and repaint with the held picture.
    // The pump must also return, showing that drawing the pressed state does not keep posting
    // work.
    automation::press(previous->getHwnd(), POINT{5, 5});
    EXPECT_TRUE(automation::pumpUntilIdle()) << "drawing the pressed button comes to an end";
    EXPECT_TRUE(previous->pressed);
    EXPECT_EQ(testsupport::clientPixel(previous->getHwnd(), 1, 1), held);
    // The release clears pressed and brings back the normal picture.
    automation::release(previous->getHwnd(), POINT{5, 5});
    EXPECT_TRUE(automation::pumpUntilIdle());
    EXPECT_FALSE(previous->pressed);
    EXPECT_EQ(testsupport::clientPixel(previous->getHwnd(), 1, 1), normal);
}

}  // namespace
