// "Plane Select" and "Options" as a person answers them: the process-wide
// options they leave behind, with OK and with Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AppDialogs.h"
#include "ProcessOptions.h"
#include "automation/automation.h"
#include "resource.h"

using namespace plat::automation;

namespace {

HWND dialogCalled(const char* caption) {
    WindowQuery query;
    query.className = "#32770";
    query.text = caption;
    return findWindow(query);
}

// A step inside the open dialog: waits for it, then acts on it.
Step inDialog(const char* caption, std::string what, std::function<void(HWND)> act) {
    return Step{what, [=](std::string*) {
                    HWND dialog = dialogCalled(caption);
                    if (dialog == nullptr) return StepResult::Again;
                    act(dialog);
                    return StepResult::Done;
                }};
}

Step clickOn(const char* caption, int id) {
    return inDialog(caption, "click " + std::to_string(id), [id](HWND dialog) {
        // The dialog's own loop takes the clicks: pumping here would leave it waiting.
        click(GetDlgItem(dialog, id), POINT{4, 4});
    });
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFailureHandler([](const std::string& why) { ADD_FAILURE() << why; });
        setOptionDefaults(GetModuleHandleA(nullptr));
        planeChoice = 0;
        reverseU = reverseV = 0;
    }
    INT_PTR show(int id, DLGPROC proc, std::vector<Step> steps) {
        runScript(std::move(steps));
        INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, proc, 0);
        EXPECT_TRUE(scriptFinished()) << scriptFailure();
        return result;
    }
};

const char kPlane[] = "Plane Select";
const char kOptions[] = "Options";

TEST_F(DialogTest, PlaneSelectWithOkAtOnceChoosesNoPlane) {
    bool anyChecked = true;
    EXPECT_EQ(show(IDD_PLANE_SELECT, PlaneSelectDlgProc,
                   {inDialog(kPlane, "look",
                             [&](HWND d) {
                                 anyChecked = false;
                                 for (int id = IDC_PLANE_XY; id <= IDC_REVERSE_V; ++id) anyChecked |= checked(d, id);
                             }),
                    clickOn(kPlane, IDOK)}),
              1);
    EXPECT_FALSE(anyChecked);
    EXPECT_EQ(planeChoice, 0);
}

TEST_F(DialogTest, PlaneBoxesAreExclusiveAndAnUntickedPlaneIsNoLongerChosen) {
    std::vector<std::string> states;
    auto note = [&](HWND d) {
        std::string s;
        for (int id = IDC_PLANE_XY; id <= IDC_PLANE_XZ; ++id) s += checked(d, id) ? 'x' : '.';
        states.push_back(s + " " + std::to_string(planeChoice));
    };
    EXPECT_EQ(show(IDD_PLANE_SELECT, PlaneSelectDlgProc,
                   {clickOn(kPlane, IDC_PLANE_YZ), inDialog(kPlane, "note", note), clickOn(kPlane, IDC_PLANE_XZ),
                    inDialog(kPlane, "note", note), clickOn(kPlane, IDC_PLANE_XZ), inDialog(kPlane, "note", note),
                    clickOn(kPlane, IDOK)}),
              1);
    EXPECT_EQ(states, (std::vector<std::string>{".x. 1034", "..x 1035", "... 0"}));
    EXPECT_EQ(planeChoice, 0);
}

TEST_F(DialogTest, PlaneSelectCancelledForgetsThePlaneButKeepsTheReversalClicks) {
    EXPECT_EQ(show(IDD_PLANE_SELECT, PlaneSelectDlgProc,
                   {clickOn(kPlane, IDC_PLANE_YZ), clickOn(kPlane, IDC_REVERSE_U), clickOn(kPlane, IDC_REVERSE_V),
                    clickOn(kPlane, IDC_REVERSE_V), clickOn(kPlane, IDCANCEL)}),
              0);
    EXPECT_EQ(planeChoice, 0);
    EXPECT_EQ(reverseU, 1);
    EXPECT_EQ(reverseV, 0);
}

TEST_F(DialogTest, OptionsShowTheCurrentValuesAndOkWithoutChangesKeepsThem) {
    repeatHorizontal = 5;
    repeatVertical = -3;
    lineColourIndex = 2;
    autoUpdateMesh = 1;
    std::string shown;
    EXPECT_EQ(show(IDD_OPTIONS, OptionsDlgProc,
                   {inDialog(kOptions, "look",
                             [&](HWND d) {
                                 char h[32], v[32], colour[32];
                                 GetDlgItemTextA(d, IDC_REPEAT_HORIZONTAL, h, sizeof h);
                                 GetDlgItemTextA(d, IDC_REPEAT_VERTICAL, v, sizeof v);
                                 GetDlgItemTextA(d, IDC_LINE_COLOUR, colour, sizeof colour);
                                 shown = std::string(h) + " " + v + " " + colour + (checked(d, IDC_AUTO_UPDATE) ? " auto" : "");
                             }),
                    clickOn(kOptions, IDOK)}),
              1);
    EXPECT_EQ(shown, "5 -3 Green auto");
    EXPECT_EQ(repeatHorizontal, 5);
    EXPECT_EQ(repeatVertical, -3);
    EXPECT_EQ(lineColourIndex, 2);
    EXPECT_EQ(autoUpdateMesh, 1);
}

TEST_F(DialogTest, OptionsCancelKeepsTheRepeatsButTheAutomaticUpdateChangesAtTheClick) {
    EXPECT_EQ(show(IDD_OPTIONS, OptionsDlgProc,
                   {clickOn(kOptions, IDC_AUTO_UPDATE),
                    inDialog(kOptions, "type", [](HWND d) { SetDlgItemTextA(d, IDC_REPEAT_HORIZONTAL, "9"); }),
                    clickOn(kOptions, IDCANCEL)}),
              0);
    EXPECT_EQ(autoUpdateMesh, 1);
    EXPECT_EQ(repeatHorizontal, 2);
}

TEST_F(DialogTest, RepeatTextsAreReadAsAtoiReadsTheirFirstLine) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"3x", 3},
                 {"x3", 0},
                 {" 7", 7},
                 {"-2", -2},
                 {"", 0},
                 {"12", 12},
                 // Only the first 99 characters fit the buffer: the digit beyond is not read.
                 {"                                                                                                   "
                  "       8",
                  0}};
    for (const auto& c : cases) {
        repeatHorizontal = 1234;
        EXPECT_EQ(show(IDD_OPTIONS, OptionsDlgProc,
                       {inDialog(kOptions, "type",
                                 [&](HWND d) {
                                     HWND edit = GetDlgItem(d, IDC_REPEAT_HORIZONTAL);
                                     SetFocus(edit);
                                     SendMessageA(edit, EM_SETSEL, 0, -1);
                                     SendMessageA(edit, WM_CLEAR, 0, 0);
                                     typeText(c.text);
                                 }),
                        clickOn(kOptions, IDOK)}),
                  1)
            << c.text;
        EXPECT_EQ(repeatHorizontal, c.value) << '"' << c.text << '"';
        EXPECT_EQ(repeatVertical, 2) << c.text;
    }
}

TEST_F(DialogTest, ColourIsThePositionChosenAndNoEntryGivesMinusOne) {
    EXPECT_EQ(show(IDD_OPTIONS, OptionsDlgProc,
                   {inDialog(kOptions, "choose",
                             [](HWND d) { SendDlgItemMessageA(d, IDC_LINE_COLOUR, CB_SETCURSEL, 3, 0); }),
                    clickOn(kOptions, IDOK)}),
              1);
    EXPECT_EQ(lineColourIndex, 3);
    EXPECT_EQ(show(IDD_OPTIONS, OptionsDlgProc,
                   {inDialog(kOptions, "edit",
                             [](HWND d) {
                                 SendDlgItemMessageA(d, IDC_LINE_COLOUR, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                                 SetDlgItemTextA(d, IDC_LINE_COLOUR, "Purple");
                             }),
                    clickOn(kOptions, IDOK)}),
              1);
    EXPECT_EQ(lineColourIndex, -1);
}

}  // namespace
