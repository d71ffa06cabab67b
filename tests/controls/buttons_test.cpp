// Bitmap push buttons: the list and its lookups, clicks, the pictures drawn
// for the pressed state, and the name lists.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "image_files.h"
#include "NewButton.h"
#include "automation/automation.h"
#include "controls_fixture.h"
#include "surface_grid.h"

namespace {

namespace automation = plat::automation;

const uint32_t kNormal = 0x20C040;
const uint32_t kPressed = 0xE03020;
const uint32_t kStateA = 0x2040E0;
const uint32_t kStateB = 0xE0E020;

void giveImage(BitmapHolder& holder, HWND window, const char* file, uint32_t colour) {
    const imagefiles::Picture picture(20, std::vector<uint32_t>(60, colour));
    const std::string path = imagefiles::writeFile(file, imagefiles::makeBmp(picture, imagefiles::BmpOptions{}));
    holder.loadImageFile(window, path.c_str(), 0);
}

class ButtonsTest : public ControlsTest {
protected:
    // A button that its owner draws with a picture for each state; the
    // frame hands its draw requests to the buttons as the pane does.
    NewButton* pictureButton(int x, int y) {
        NewButton* button = createNewButton(frame, instance(), x, y, 60, 20, "pic", "pic", false);
        giveImage(button->normalImage, frame, "normal.bmp", kNormal);
        giveImage(button->pressedImage, frame, "pressed.bmp", kPressed);
        giveImage(button->stateAImage, frame, "a.bmp", kStateA);
        giveImage(button->stateBImage, frame, "b.bmp", kStateB);
        button->loadBitmaps(0, 0, 0, 0);
        return button;
    }
    void SetUp() override {
        ControlsTest::SetUp();
        recorder.setHandler([](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_DRAWITEM) return std::nullopt;
            drawButtonItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        });
    }
    uint32_t colourOf(NewButton* button) { return testsupport::clientPixel(button->hwnd, 30, 10); }
};

TEST_F(ButtonsTest, AButtonIsAPlainChildWithIdentifierZero) {
    NewButton* button = createNewButton(frame, instance(), 10, 20, 100, 20, "Load new Image", "Load new Image1", true);
    ASSERT_NE(button->hwnd, nullptr);
    EXPECT_EQ(classOf(button->hwnd), "BUTTON");
    EXPECT_EQ(textOf(button->hwnd), "Load new Image");
    EXPECT_EQ(GetDlgCtrlID(button->hwnd), 0);
    EXPECT_EQ(styleOf(button->hwnd) & 0xF, DWORD(BS_PUSHBUTTON));
    EXPECT_EQ(button->getParent(), frame);
    EXPECT_EQ(lastButtonInstance, instance());
    EXPECT_EQ(entriesFor(button->hwnd), std::vector<std::string>{"NewButton3"});
    NewButton* quiet = createNewButton(frame, instance(), 0, 0, 10, 10, "q", "q", false);
    EXPECT_TRUE(entriesFor(quiet->hwnd).empty());

    recorder.clear();
    automation::click(button->hwnd, POINT{50, 10});
    automation::pumpUntilIdle();
    auto command = recorder.first(frame, WM_COMMAND);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(LOWORD(command->wParam), 0);
    EXPECT_EQ(HIWORD(command->wParam), BN_CLICKED);
    EXPECT_EQ(reinterpret_cast<HWND>(command->lParam), button->hwnd);
}

TEST_F(ButtonsTest, VariantFactoriesNameTheButtonByItsCaption) {
    NewButton* registered = createCaptionButton(frame, instance(), 0, 0, 10, 10, "one", true);
    const struct {
        const char* what;
        NewButton* button;
        std::vector<std::string> entries;
    } cases[] = {
        {"registered", registered, {"NewButton2"}},
        {"not asked", createCaptionButton(frame, instance(), 0, 0, 10, 10, "two", false), {}},
        {"never registered", createUnregisteredCaptionButton(frame, instance(), 0, 0, 10, 10, "three"), {}},
        {"companion", registered->createCompanion(frame, instance(), 0, 0, 10, 10, "four", true),
         {"NewButton1"}},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.button->name, textOf(c.button->hwnd).c_str()) << c.what;
        EXPECT_EQ(findButtonByHwnd(c.button->hwnd), c.button) << c.what;
        EXPECT_EQ(entriesFor(c.button->hwnd), c.entries) << c.what;
    }
}

TEST_F(ButtonsTest, LookupsFindTheFirstMatchAndRemoveOneEntry) {
    NewButton* first = createNewButton(frame, instance(), 0, 0, 10, 10, "a", "same", false);
    NewButton* second = createNewButton(frame, instance(), 0, 0, 10, 10, "b", "same", false);
    EXPECT_EQ(findButtonByName("same"), first);
    EXPECT_EQ(findButtonByName("none such"), nullptr);
    EXPECT_EQ(findButtonByName(nullptr), nullptr);
    EXPECT_EQ(findButtonByName(""), nullptr) << "no button has an empty name yet";
    NewButton* unnamed = createNewButton(frame, instance(), 0, 0, 10, 10, "c", "", false);
    EXPECT_EQ(findButtonByName(""), unnamed);

    setButtonPressed(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFFFFF0)), true);
    EXPECT_FALSE(first->pressed || second->pressed) << "a handle no button has changes nothing";

    // Two entries with one window: the pressed flag reaches both, removal takes the first.
    NewButton* shadow = createNewButton(frame, instance(), 0, 0, 10, 10, "d", "shadow", false);
    DestroyWindow(shadow->hwnd);
    shadow->hwnd = second->hwnd;
    setButtonPressed(second->hwnd, true);
    EXPECT_TRUE(second->pressed && shadow->pressed);
    removeButtonByHwnd(second->hwnd);
    EXPECT_EQ(findButtonByHwnd(second->hwnd), shadow);
    removeButtonByName("same");
    EXPECT_EQ(findButtonByName("same"), nullptr);
    EXPECT_TRUE(IsWindow(first->hwnd)) << "removal keeps the window";
    // Removed entries are their holder's to free.
    delete first;
    delete second;
}

TEST_F(ButtonsTest, PaintOperationsShowThePictureOfTheFlags) {
    const struct {
        const char* what;
        BYTE pressed, stateA, stateB;
        bool all;  // paintAllButtons, else paintButtonsOf the frame
        uint32_t colour;
    } cases[] = {
        {"normal", 0, 0, 0, false, kNormal},
        {"pressed", 1, 0, 0, false, kPressed},
        {"normal, all", 0, 0, 0, true, kNormal},
        {"pressed, all", 1, 0, 0, true, kPressed},
        {"state A, all", 1, 1, 0, true, kStateA},
        {"state B, all", 0, 0, 1, true, kStateB},
    };
    for (const auto& c : cases) {
        NewButton* button = pictureButton(0, 0);
        automation::pumpUntilIdle();
        button->pressed = c.pressed;
        button->stateA = c.stateA;
        button->stateB = c.stateB;
        InvalidateRect(button->hwnd, nullptr, FALSE);
        if (c.all) paintAllButtons();
        else paintButtonsOf(frame);
        EXPECT_EQ(colourOf(button), c.colour) << c.what;
        DestroyWindow(button->hwnd);
        removeButtonByName("pic");
        delete button;  // removal leaves the button to its holder
    }
}

TEST_F(ButtonsTest, AnOwnerDrawnButtonShowsItsPressedPictureWhileHeld) {
    NewButton* button = pictureButton(20, 20);
    EXPECT_EQ(styleOf(button->hwnd) & 0xF, DWORD(BS_OWNERDRAW));
    ASSERT_TRUE(automation::pumpUntilIdle());
    EXPECT_EQ(colourOf(button), kNormal);
    automation::press(button->hwnd, POINT{30, 10});
    EXPECT_TRUE(automation::pumpUntilIdle()) << "drawing the pressed state ends";
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(colourOf(button), kPressed);
    automation::release(button->hwnd, POINT{30, 10});
    EXPECT_TRUE(automation::pumpUntilIdle());
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(colourOf(button), kNormal);
}

TEST_F(ButtonsTest, TheNameListsWriteAndReadNothing) {
    const std::string folder = ::testing::TempDir();
    char previous[4096] = {};
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    NewButton* button = createNewButton(frame, instance(), 0, 0, 10, 10, "n", "listed", false);
    std::snprintf(button->secondText, sizeof button->secondText, "%s", "kept");
    FILE* names = std::fopen("Names3.txt", "w");
    ASSERT_NE(names, nullptr);
    std::fputs(std::string(5000, 'x').c_str(), names);
    std::fclose(names);

    writeButtonNames();
    readButtonNames();
    FILE* written = std::fopen("Names2.txt", "r");
    EXPECT_EQ(written, nullptr) << "the name list is not written";
    if (written) std::fclose(written);
    EXPECT_STREQ(button->secondText, "kept");
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
