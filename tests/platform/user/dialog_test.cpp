// Modal dialogs from templates: the nested loop with the owner disabled, the dialog
// keyboard (Tab, Shift+Tab, arrows, Enter, Esc, mnemonics), the close box, and the
// dialog item helpers.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "automation/automation.h"
#include "message_recorder.h"
#include "surface_grid.h"
#include "ui_driver.h"

using testsupport::MessageRecorder;
using uidriver::DuringModal;

namespace {

// Filled in by RecordingProc through the global pointer while a dialog runs, then read by the test
// once the dialog has gone.
struct Observed {
    std::vector<int> commands;  // ids of WM_COMMAND clicks, in order
    // Set by a test step rather than by the procedure, to record whether the owner was disabled
    // while the modal loop was running.
    bool ownerDisabled = false;
    std::string repeat;         // the first line of edit 1041 read at OK
    // Id of the control that had the keyboard focus when OK was clicked, so a test can tell which
    // control Enter was pressed on.
    int focusId = 0;
};
// Points at the fixture's Observed between SetUp and TearDown; RecordingProc writes through it
// without a null check, so a dialog using that procedure must only run inside a test.
Observed* observed = nullptr;

// A procedure in the manner of the program's: ends with 1 on OK and 0 on Cancel.
INT_PTR CALLBACK RecordingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // Only templates that contain control 1041 get a value. The cast keeps the bit pattern of
        // -2, and TRUE makes SetDlgItemInt treat it as signed, so the edit shows "-2".
        if (GetDlgItem(dialog, 1041)) SetDlgItemInt(dialog, 1041, static_cast<UINT>(-2), TRUE);
        return TRUE;
    case WM_COMMAND:
        // Only button clicks are recorded and handled; other notifications, such as an edit's
        // change codes, are reported as unhandled.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        observed->commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK) {
            char line[100];
            *reinterpret_cast<WORD*>(line) = sizeof line;
            // EM_GETLINE needs the buffer size in the buffer's first WORD, stored just above. It
            // returns the number of characters copied and adds no terminating zero, so that count
            // decides how much of line is kept.
            LRESULT n = SendDlgItemMessageA(dialog, 1041, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
            // A count of zero or less, as when the dialog has no control 1041, leaves repeat
            // empty.
            observed->repeat.assign(line, n > 0 ? static_cast<size_t>(n) : 0);
            // The focus is read before EndDialog, while it still rests on one of the dialog's
            // controls.
            observed->focusId = GetDlgCtrlID(GetFocus());
            // This value becomes the return of DialogBoxParamA or of run: 1 for OK and 0 for
            // Cancel.
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// The fixture owns a visible top-level window that serves as the dialog owner, and it points
// observed at its own record for the length of each test.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        rec.registerClass("DialogOwner");
        owner = rec.createTop("DialogOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 450);
        uidriver::pump();
        // RecordingProc writes through this pointer, so it must be set before any dialog is run.
        observed = &seen;
    }
    void TearDown() override {
        // The pointer is cleared so that a dialog procedure called after the test cannot write
        // into a fixture that no longer exists.
        DestroyWindow(owner);
        observed = nullptr;
    }
    // DuringModal is built before the blocking call, so its steps are carried out while
    // DialogBoxParamA runs its loop. The result is whatever RecordingProc passed to EndDialog. The
    // owner is also passed as the init parameter, which RecordingProc never reads.
    INT_PTR run(int id, std::vector<std::function<void()>> steps) {
        DuringModal during(std::move(steps));
        return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), owner, RecordingProc,
                               reinterpret_cast<LPARAM>(owner));
    }
    // Finds a dialog by the standard dialog class "#32770" and takes the first match; it returns
    // null once the dialog has been destroyed.
    static HWND dialog() { return FindWindowA("#32770", nullptr); }
    static int focusId() { return GetDlgCtrlID(GetFocus()); }

    MessageRecorder rec;
    HWND owner = nullptr;
    Observed seen;
};

TEST_F(Dialogs, TabWalksTheTabStopsAndSpaceChecks) {
    std::vector<int> focus;
    auto note = [&] { focus.push_back(focusId()); };
    auto tab = [] { uidriver::keyIn(VK_TAB); };
    // This runs as the first step, while the modal loop is running, which is the only time the
    // owner should be disabled.
    auto noteOwner = [&] { seen.ownerDisabled = !IsWindowEnabled(owner); };
    // Trace: the focus starts on OK (1). Tab moves it to Cancel (2), and Tab again moves it to
    // check box 1033. Space clicks the box without moving the focus. Shift+Tab returns to Cancel,
    // and Enter there presses Cancel.
    INT_PTR result = run(148, {noteOwner, note, tab, note, tab, note, [] { uidriver::keyIn(VK_SPACE); }, note,
                               [] { uidriver::chordIn({VK_SHIFT}, VK_TAB); }, note,
                               [] { uidriver::keyIn(VK_RETURN); }});
    EXPECT_EQ(result, 0) << "Cancel";
    EXPECT_EQ(focus, (std::vector<int>{1, 2, 1033, 1033, 2}));
    EXPECT_EQ(seen.commands, (std::vector<int>{1033, 2})) << "Space clicks the box; Enter on Cancel presses Cancel";
    EXPECT_TRUE(seen.ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again afterwards";
    // Once the modal call has returned, the dialog window no longer exists.
    EXPECT_EQ(dialog(), nullptr);
}

// The push buttons of Plane Select (OK, Cancel) that carry the default style, by id.
std::vector<int> defaultLooking() {
    // Reads the button's style rather than DM_GETDEFID, so the result reflects which buttons are
    // drawn as the default.
    std::vector<int> ids;
    for (int id : {IDOK, IDCANCEL}) {
        HWND button = GetDlgItem(FindWindowA("#32770", nullptr), id);
        // BS_TYPEMASK keeps only the button-type bits, so other style bits such as WS_TABSTOP do
        // not spoil the comparison.
        if ((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) ids.push_back(id);
    }
    return ids;
}

TEST_F(Dialogs, TheDefaultButtonFollowsTheFocusAndTheDefaultId) {
    std::vector<std::vector<int>> looks;
    LRESULT defId = 0;
    auto note = [&] { looks.push_back(defaultLooking()); };
    auto tab = [] { uidriver::keyIn(VK_TAB); };
    auto pressCancelAndSlideOff = [] {
        HWND cancel = GetDlgItem(dialog(), IDCANCEL);
        // The off point is 40 units above and to the left of Cancel's client origin, outside the
        // button. Letting go there produces no click, which is why seen.commands ends up holding
        // only the Enter press.
        POINT on = uidriver::toScreen(cancel, 3, 3), off = uidriver::toScreen(cancel, -40, -40);
        plat::user::injectMouseMove(on.x, on.y);
        plat::user::injectMouseButton(plat::user::MouseButton::Left, true, on.x, on.y);
        plat::user::injectMouseMove(off.x, off.y);
        plat::user::injectMouseButton(plat::user::MouseButton::Left, false, off.x, off.y);
    };
    INT_PTR result = run(148, {note, tab, note, tab, note, pressCancelAndSlideOff, note,
                               [] { SetFocus(GetDlgItem(dialog(), 1034)); }, note,
                               [&] {
                                   // This makes Cancel the default id. It is why Enter on a check
                                   // box afterwards presses Cancel, not OK.
                                   SendMessageA(dialog(), DM_SETDEFID, IDCANCEL, 0);
                                   defId = SendMessageA(dialog(), DM_GETDEFID, 0, 0);
                               },
                               note, [] { uidriver::keyIn(VK_RETURN); }});
    EXPECT_EQ(looks, (std::vector<std::vector<int>>{{IDOK},       // OK has the focus
                                                    {IDCANCEL},   // Tab to Cancel
                                                    {IDOK},       // Tab to a check box: the default id's button
                                                    {IDCANCEL},   // the mouse pressed Cancel (and let go elsewhere)
                                                    {IDOK},       // focus on another check box
                                                    {IDCANCEL}})) // DM_SETDEFID
        << "exactly one push button looks like the default at each step";
    // DM_GETDEFID returns DC_HASDEFID in the high word and the id in the low word.
    EXPECT_EQ(defId, MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_EQ(result, 0) << "Enter on a check box presses the new default, Cancel";
    EXPECT_EQ(seen.commands, (std::vector<int>{IDCANCEL}));
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonAndEscCancels) {
    // Two Tabs move the focus from OK past Cancel onto check box 1033. Enter there presses the
    // default button, OK, and RecordingProc records 1033 as the focus.
    EXPECT_EQ(run(148, {[] { uidriver::keyIn(VK_TAB); }, [] { uidriver::keyIn(VK_TAB); },
                        [] { uidriver::keyIn(VK_RETURN); }}),
              1)
        << "Enter on a check box presses OK";
    EXPECT_EQ(seen.focusId, 1033);
    // The record is reset between runs, so each check sees only the commands of its own run.
    seen = Observed();
    EXPECT_EQ(run(148, {[] { uidriver::keyIn(VK_ESCAPE); }}), 0);
    EXPECT_EQ(seen.commands, std::vector<int>{IDCANCEL});
    seen = Observed();
    // The dialog manager turns WM_CLOSE into an IDCANCEL click, which is why Cancel appears in the
    // recorded commands.
    EXPECT_EQ(run(150, {[] { PostMessageA(dialog(), WM_CLOSE, 0, 0); }}), 0) << "the close box means Cancel";
    EXPECT_EQ(seen.commands, std::vector<int>{IDCANCEL});
}

TEST_F(Dialogs, AnOkSentFromAnIdleStepEndsTheLoop) {
    // The step runs while the modal loop waits for messages; ending the dialog must wake it.
    plat::automation::runScript({{"send OK", [](std::string*) {
                                      HWND d = dialog();
                                      // Returns Again while no dialog window can be found yet, and
                                      // returns Done only after sending the click.
                                      if (!d) return plat::automation::StepResult::Again;
                                      SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                      return plat::automation::StepResult::Done;
                                  }}});
    // There are no DuringModal steps, so the only OK comes from the script step that runs while
    // the loop is idle.
    EXPECT_EQ(run(150, {}), 1);
    EXPECT_EQ(seen.commands, std::vector<int>{IDOK});
}

TEST_F(Dialogs, OptionsFieldsTakeTypingAndGetLineReadsThem) {
    INT_PTR result = run(150, {[] {
                                   HWND edit = GetDlgItem(dialog(), 1041);
                                   char text[16];
                                   GetWindowTextA(edit, text, sizeof text);
                                   EXPECT_STREQ(text, "-2") << "SetDlgItemInt, signed";
                                   BOOL ok = FALSE;
                                   // Because TRUE means signed, the UINT result cast back to int
                                   // gives -2, and ok reports that the conversion succeeded.
                                   EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog(), 1041, &ok, TRUE)), -2);
                                   EXPECT_TRUE(ok);
                                   SetFocus(edit);
                                   // Selecting all the text makes the typing replace "-2" instead
                                   // of adding to it, so the line read at OK is just "3x".
                                   SendMessageA(edit, EM_SETSEL, 0, -1);
                               },
                               [] { uidriver::typeIn("3x"); }, [] { uidriver::keyIn(VK_RETURN); }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen.repeat, "3x");
    // atoi stops at the first non-digit, so "3x" gives 3.
    EXPECT_EQ(std::atoi(seen.repeat.c_str()), 3);
}

TEST_F(Dialogs, ArrowsMoveWithinAGroupAndMnemonicsReachLabelledFields) {
    std::vector<int> focus;
    run(144, {[] { SetFocus(GetDlgItem(dialog(), 1016)); }, [] { uidriver::keyIn(VK_DOWN); },
              [&] { focus.push_back(focusId()); }, [] { uidriver::chordIn({VK_MENU}, 'R'); },
              [&] { focus.push_back(focusId()); }, [] { uidriver::keyIn(VK_ESCAPE); }});
    // ASSERT stops the test before the indexing below if a step did not record a focus.
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0], 1018) << "down from Windowed to Fullscreen";
    EXPECT_EQ(focus[1], 1004) << "Alt+R: the field after \"&Resolution:\"";
}

// Labels take the brush of WM_CTLCOLORSTATIC, which nobody answers here: the face colour,
// not the STATIC class brush the program's own labels set.
TEST_F(Dialogs, LabelsShowTheFaceColourWhateverTheStaticClassBrush) {
    // The dialog is modeless, so there is no modal loop; it is shown and painted directly with
    // ShowWindow and UpdateWindow.
    HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(150), owner, RecordingProc,
                                reinterpret_cast<LPARAM>(owner));
    ASSERT_NE(d, nullptr);
    HBRUSH blue = CreateSolidBrush(RGB(133, 140, 180));
    std::vector<HWND> labels;
    for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = "";
        GetClassNameA(child, cls, sizeof cls);
        if (strcasecmp(cls, "STATIC") == 0) labels.push_back(child);
    }
    ASSERT_FALSE(labels.empty());
    // The class brush is shared by every STATIC window. Its old value is kept here and put back
    // before the dialog is destroyed.
    LONG_PTR classBrush = SetClassLongPtrA(labels[0], GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(blue));
    ShowWindow(d, SW_SHOW);
    // Invalidating with erase and then calling UpdateWindow makes the labels paint synchronously
    // before their pixels are read.
    InvalidateRect(d, nullptr, TRUE);
    UpdateWindow(d);
    for (HWND label : labels) {
        RECT r;
        GetClientRect(label, &r);
        // Labels with a client area under two pixels wide or high are skipped, so the corner pixel
        // read below still lies inside the label.
        if (r.right < 2 || r.bottom < 2) continue;
        EXPECT_EQ(testsupport::clientPixel(label, r.right - 1, r.bottom - 1), 0xC0C0C0u)
            << "label " << GetDlgCtrlID(label) << ": COLOR_3DFACE";
    }
    SetClassLongPtrA(labels[0], GCLP_HBRBACKGROUND, classBrush);
    DestroyWindow(d);
    DeleteObject(blue);
}

TEST_F(Dialogs, ItemHelpersByIdAndModelessDialogs) {
    HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(148), owner, RecordingProc,
                                reinterpret_cast<LPARAM>(owner));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 1034)), 1034);
    // CheckDlgButton returns nonzero on success, which the expectation checks.
    EXPECT_TRUE(CheckDlgButton(d, 1036, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(d, 1036), static_cast<UINT>(BST_CHECKED));
    // CheckRadioButton checks 1034 and clears every other button from 1033 to 1035, so 1033 reads
    // 0 afterwards.
    CheckRadioButton(d, 1033, 1035, 1034);
    EXPECT_EQ(IsDlgButtonChecked(d, 1033), 0u);
    EXPECT_EQ(IsDlgButtonChecked(d, 1034), 1u);
    EXPECT_TRUE(SetDlgItemTextA(d, 1037, "Reverse v"));
    char text[32];
    // The returned length, 9, counts the characters and excludes the terminating zero.
    EXPECT_EQ(GetDlgItemTextA(d, 1037, text, sizeof text), 9u);
    EXPECT_STREQ(text, "Reverse v");
    // No control has id 4242, so the call returns 0 and leaves an empty string in the buffer.
    EXPECT_EQ(GetDlgItemTextA(d, 4242, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    SetDlgItemTextA(d, 1037, "12 x");
    BOOL ok = TRUE;
    // "12 x" has characters after the digits, so the conversion fails: it returns 0 and ok is set
    // to FALSE.
    EXPECT_EQ(GetDlgItemInt(d, 1037, &ok, FALSE), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SendDlgItemMessageA(d, 1033, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Four horizontal and eight vertical dialog units make one average character, so MapDialogRect
    // turns right and bottom into the character width and height in pixels.
    RECT units{0, 0, 4, 8};
    EXPECT_TRUE(MapDialogRect(d, &units));
    EXPECT_GT(units.right, 3);
    EXPECT_GT(units.bottom, 8);
    RECT client;
    GetClientRect(d, &client);
    // The expected client size is 243 by 190 dialog units, converted with the same ratio as
    // MapDialogRect through MulDiv.
    EXPECT_EQ(client.right, MulDiv(243, units.right, 4));
    EXPECT_EQ(client.bottom, MulDiv(190, units.bottom, 8));
    DestroyWindow(d);
}

}  // namespace
