// Pictures of the program's menu, dialogs and toolbar in the classic look, written
// next to the test for people to look at; the checks name what each must show.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <commdlg.h>

#include "message_recorder.h"
#include "screen_picture.h"
#include "surface_grid.h"
#include "ui_driver.h"

using testsupport::MessageRecorder;
using uidriver::DuringModal;

namespace {

// Shared by all three templates in the gallery: it fills controls 1041, 1042 and 1040 where they
// exist, and ends the dialog on OK or Cancel.
INT_PTR CALLBACK OptionsLike(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SetDlgItemTextA(dialog, 1041, "2");
        SetDlgItemTextA(dialog, 1042, "2");
        const char* names[] = {"Black", "Red", "Green", "Blue"};
        // Inserting at index i keeps the combo list in the array's order.
        for (int i = 0; i < 4; ++i) SendDlgItemMessageA(dialog, 1040, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(names[i]));
        SendDlgItemMessageA(dialog, 1040, CB_SETCURSEL, 0, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The comparison yields 1 for OK and 0 for Cancel.
        EndDialog(dialog, LOWORD(wParam) == IDOK);
        return TRUE;
    }
    return FALSE;
}

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        // The white class background keeps the frame and the pane apart from the grey toolbar and
        // dialogs in the pictures.
        rec.registerClass("GalleryFrame", CS_HREDRAW | CS_VREDRAW, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HINSTANCE self = GetModuleHandleA(nullptr);
        // Menu resource 141 is loaded and attached to the frame, so the menu test can open it with
        // Alt+F.
        frame = CreateWindowExA(0, "GalleryFrame", "Murrelin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 700,
                                nullptr, LoadMenuA(self, MAKEINTRESOURCEA(141)), self, nullptr);
        RECT rc;
        GetClientRect(frame, &rc);
        // The pane fills the right half of the client area. WS_CLIPCHILDREN keeps the pane's own
        // painting off the toolbar.
        pane = rec.createChild("GalleryFrame", frame, WS_VISIBLE | WS_CLIPCHILDREN, rc.right / 2, 0, rc.right / 2,
                               rc.bottom);
        TBBUTTON buttons[8] = {};
        const int images[8] = {0, 1, 0, 2, 0, 3, 4, 5};
        // The separator entries carry command 0.
        const int commands[8] = {40046, 40047, 0, 40054, 0, 40055, 40056, 40057};
        // Checking one button of a run of TBSTYLE_CHECKGROUP buttons unchecks the others in that
        // run.
        const BYTE styles[8] = {0, 0, TBSTYLE_SEP, 0, TBSTYLE_SEP, TBSTYLE_CHECKGROUP, TBSTYLE_CHECKGROUP, TBSTYLE_CHECKGROUP};
        for (int i = 0; i < 8; ++i) buttons[i] = TBBUTTON{images[i], commands[i], TBSTATE_ENABLED, styles[i], {}, 0, 0};
        // Creates the toolbar with eight images from bitmap resource 146, taken from this module,
        // and the eight buttons above.
        toolbar = CreateToolbarEx(pane, 0x54000101, 0, 8, self, 146, buttons, 8, 0, 0, 0, 0, sizeof(TBBUTTON));
        // The first button of the check group starts checked, so the picture shows a pressed
        // button.
        SendMessageA(toolbar, TB_CHECKBUTTON, 40055, TRUE);
        SetActiveWindow(frame);
        UpdateWindow(frame);
        // Pumping lets the painting finish before a test takes its picture.
        uidriver::pump();
    }
    void TearDown() override { DestroyWindow(frame); }
    RECT frameRect() const {
        RECT r;
        GetWindowRect(frame, &r);
        return r;
    }
    MessageRecorder rec;
    HWND frame = nullptr, pane = nullptr, toolbar = nullptr;
};

TEST_F(Gallery, FrameWithItsFileMenuOpen) {
    bool saved = false;
    // The steps run while the menu is being tracked. Once the picture is taken, the first Escape
    // closes the list and the second leaves menu mode, so the chord call returns.
    DuringModal steps({[&] {
                           // "#32768" is the class of popup menu windows.
                           HWND list = FindWindowA("#32768", nullptr);
                           ASSERT_NE(list, nullptr);
                           saved = gallery::savePicture("menu_open.png", frameRect(), {frame, list});
                           EXPECT_EQ(testsupport::clientPixel(list, 0, 0), 0xFFFFFFu) << "raised list edge";
                       },
                       [] { uidriver::keyIn(VK_ESCAPE); }, [] { uidriver::keyIn(VK_ESCAPE); }});
    uidriver::chord({VK_MENU}, 'F');
    EXPECT_TRUE(saved);
}

TEST_F(Gallery, ToolbarInThePane) {
    EXPECT_TRUE(gallery::savePicture("toolbar.png", frameRect(), {frame}));
    EXPECT_EQ(testsupport::clientPixel(toolbar, 200, 10), 0xC0C0C0u) << "the bar is the button face";
}

TEST_F(Gallery, PlaneSelectAndOptionsDialogs) {
    // Each template is opened in turn, photographed, and closed with Escape; the file name is
    // chosen by id.
    for (int id : {144, 148, 150}) {
        bool saved = false;
        DuringModal steps({[&] {
                               HWND d = FindWindowA("#32770", nullptr);
                               ASSERT_NE(d, nullptr);
                               RECT r;
                               GetWindowRect(d, &r);
                               saved = gallery::savePicture(id == 144 ? "settings.png" : id == 148 ? "plane_select.png" : "options.png", r, {d});
                               EXPECT_EQ(testsupport::clientPixel(d, 2, 2), 0xC0C0C0u) << "dialogs are the button face";
                           },
                           [] { uidriver::keyIn(VK_ESCAPE); }});
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), frame, OptionsLike, 0);
        EXPECT_TRUE(saved) << id;
    }
}

TEST_F(Gallery, OpenFileDialog) {
    char file[260] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = frame;
    // Each name and pattern ends in a zero, and the literal's own terminator ends the list.
    // nFilterIndex counts from 1, so 2 selects "All".
    ofn.lpstrFilter = "BMP\0*.bmp\0All\0*.*\0PGM\0*.pgm\0";
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    bool saved = false;
    DuringModal steps({[&] {
                           HWND d = FindWindowA("#32770", nullptr);
                           ASSERT_NE(d, nullptr);
                           RECT r;
                           GetWindowRect(d, &r);
                           saved = gallery::savePicture("open_file.png", r, {d});
                       },
                       [] { uidriver::keyIn(VK_ESCAPE); }});
    // Escape cancels the dialog, so GetOpenFileNameA returns FALSE.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(saved);
}

}  // namespace
