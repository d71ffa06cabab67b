// GetOpenFileNameA and GetSaveFileNameA: the structure's fields and flags, answers
// given through the automation hook, and the dialog of ours driven by keys.
#include <gtest/gtest.h>

#include <commdlg.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "automation/automation.h"
#include "comdlg/explorer_dialog.h"
#include "surface_grid.h"
#include "ui_driver.h"

using plat::comdlg::DialogKind;
using plat::comdlg::PickerAnswer;
using uidriver::DuringModal;

namespace {

PickerAnswer nextAnswer;
bool answerGiven = false;
bool answerFromTest(DialogKind, const OPENFILENAMEA&, PickerAnswer* answer) {
    if (!answerGiven) return false;
    *answer = nextAnswer;
    return true;
}

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        char base[] = "/tmp/murrelin_files_XXXXXX";
        folder = mkdtemp(base);
        std::ofstream(folder + "/image.bmp") << "x";
        std::ofstream(folder + "/image.pgm") << "x";
        std::ofstream(folder + "/notes.txt") << "x";
        mkdir((folder + "/sub").c_str(), 0755);
        std::memset(file, 0, sizeof file);
        std::memset(title, 0, sizeof title);
        ofn = OPENFILENAMEA{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "BMP\0*.bmp\0All\0*.*\0PGM\0*.pgm\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        plat::comdlg::setPickerAnswerSource(answerFromTest);
        answerGiven = false;
    }
    void TearDown() override {
        plat::comdlg::setPickerAnswerSource(nullptr);
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    void answer(const std::string& path, bool cancel = false) {
        nextAnswer = PickerAnswer{cancel, path};
        answerGiven = true;
    }
    std::string folder;
    char file[260];
    char title[64];
    OPENFILENAMEA ofn;
};

TEST_F(FileDialogs, AnsweredPathFillsPathOffsetsTitleAndFilterIndex) {
    answer("image.pgm");
    ofn.nFilterIndex = 3;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    std::string want = folder + "/image.pgm";
    EXPECT_EQ(std::string(file), want);
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(ofn.nFileExtension, want.size() - 3);
    EXPECT_STREQ(title, "image.pgm");
    EXPECT_EQ(ofn.nFilterIndex, 3u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogs, CancelLeavesTheBufferAsItWas) {
    std::strcpy(file, "previous");
    answer("", true);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "previous");
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
}

TEST_F(FileDialogs, NameThatDoesNotFitReportsBufferTooSmall) {
    answer("image.bmp");
    ofn.nMaxFile = static_cast<DWORD>(folder.size() + 5);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD needed;
    std::memcpy(&needed, file, sizeof needed);
    EXPECT_EQ(needed, folder.size() + std::strlen("/image.bmp") + 1) << "the first word tells the size needed";
}

TEST_F(FileDialogs, StructureSizesAndDefaultExtension) {
    struct Case {
        DWORD size;
        bool accepted;
    } sizes[] = {{sizeof(OPENFILENAMEA), true},
                 {static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400), true},
                 {76, true},
                 {12, false}};
    for (auto& c : sizes) {
        answer("image.bmp");
        ofn.lStructSize = c.size;
        EXPECT_EQ(GetOpenFileNameA(&ofn) != FALSE, c.accepted) << c.size;
        if (!c.accepted) {
            EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
        }
    }
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrDefExt = "bmp,pgm";
    ofn.Flags = OFN_NOCHANGEDIR;
    answer("picture");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/picture.bmp") << "at most three characters of the default extension";
    ofn.lpstrFileTitle = nullptr;
    ofn.nMaxFileTitle = 0;
    answer("sub/../notes.txt");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/notes.txt");
}

// With the current folder gone (deleted while the program was in it) a name without a
// folder names nowhere: it is refused with the path box. A full path is still taken.
TEST_F(FileDialogs, ARelativeNameIsRefusedOnceTheCurrentFolderIsGone) {
    const std::string gone = folder + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    ofn.lpstrInitialDir = gone.c_str();
    ofn.lpstrTitle = "Save Mesh File";
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    std::string shown;
    DuringModal steps({[&] {
        HWND box = plat::automation::topMessageBox();
        if (!box) return;
        shown = plat::automation::messageBoxCaption(box) + ": " + plat::automation::messageBoxText(box);
        plat::automation::answerMessageBox(box, "OK");
    }});
    answer("bare.3ds");
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(shown, "Save Mesh File: bare.3ds\nPath does not exist.\nCheck the path and try again.");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    answer(folder + "/kept.3ds");
    EXPECT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/kept.3ds");
    ASSERT_EQ(chdir("/tmp"), 0);
}

HWND fileDialog() { return FindWindowA("#32770", nullptr); }

// The entries of the one list: folders first, then the filter's files.
std::vector<std::string> listed() {
    std::vector<std::string> out;
    HWND list = GetDlgItem(fileDialog(), plat::comdlg::kFileList);
    int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[128];
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The folder the dialog shows: the chosen entry of "Look in", the folder's own name.
std::string lookingIn() {
    HWND combo = GetDlgItem(fileDialog(), plat::comdlg::kLookInCombo);
    int i = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    char text[260] = "";
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    return text;
}

// A double click on the list's entry named `name`, as the mouse gives it.
void doubleClickEntryIn(const std::string& name) {
    HWND list = GetDlgItem(fileDialog(), plat::comdlg::kFileList);
    int i = static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())));
    ASSERT_GE(i, 0) << name;
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    POINT p = uidriver::toScreen(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    uidriver::clickIn(p);
    uidriver::clickIn(p);
}

void focusListIn() { SetFocus(GetDlgItem(fileDialog(), plat::comdlg::kFileList)); }

TEST_F(FileDialogs, DialogListsFoldersFirstThenTheFiltersFilesAndTakesATypedName) {
    std::vector<std::string> seen;
    std::string title;
    DuringModal steps({[&] {
                           seen = listed();
                           char text[64];
                           GetWindowTextA(fileDialog(), text, sizeof text);
                           title = text;
                       },
                       [] { uidriver::typeIn("image.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }});
    ofn.lpstrTitle = "Pick";
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(seen, (std::vector<std::string>{"sub", "image.bmp"})) << "only the first filter's files";
    EXPECT_EQ(title, "Pick");
    EXPECT_EQ(std::string(file), folder + "/image.bmp");
}

// The ways into the subfolder "sub" and its file "inner.bmp".
TEST_F(FileDialogs, OpensAFileInASubfolderEveryWayAPersonWould) {
    std::ofstream(folder + "/sub/inner.bmp") << "x";
    struct Case {
        const char* name;
        std::function<std::vector<std::function<void()>>(const std::string&)> steps;
    } cases[] = {
        {"double clicks", [](const std::string&) -> std::vector<std::function<void()>> {
             return {[] { doubleClickEntryIn("sub"); }, [] { doubleClickEntryIn("inner.bmp"); }};
         }},
        {"typed relative path", [](const std::string&) -> std::vector<std::function<void()>> {
             return {[] { uidriver::typeIn("sub/inner.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }};
         }},
        {"typed relative path with backslashes", [](const std::string&) -> std::vector<std::function<void()>> {
             return {[] { uidriver::typeIn("sub\\inner.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }};
         }},
        {"typed folder, then name", [](const std::string&) -> std::vector<std::function<void()>> {
             return {[] { uidriver::typeIn("sub"); }, [] { uidriver::keyIn(VK_RETURN); },
                     [] { uidriver::typeIn("inner.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }};
         }},
        {"typed absolute path", [](const std::string& base) -> std::vector<std::function<void()>> {
             return {[base] { uidriver::typeIn(base + "/sub/inner.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }};
         }},
        {"list keys", [](const std::string&) -> std::vector<std::function<void()>> {
             return {focusListIn, [] { uidriver::keyIn(VK_DOWN); }, [] { uidriver::keyIn(VK_RETURN); },
                     [] { uidriver::keyIn(VK_DOWN); }, [] { uidriver::keyIn(VK_RETURN); }};
         }},
    };
    for (const Case& c : cases) {
        std::memset(file, 0, sizeof file);
        DuringModal steps(c.steps(folder));
        EXPECT_TRUE(GetOpenFileNameA(&ofn)) << c.name;
        EXPECT_EQ(std::string(file), folder + "/sub/inner.bmp") << c.name;
        EXPECT_TRUE(steps.finished()) << c.name;
    }
}

TEST_F(FileDialogs, BackspaceInTheListAndTheUpButtonGoUpAndCancelKeepsTheBuffer) {
    std::vector<std::string> inSub, afterBackspace, afterUp;
    std::string subFolder, upFolder;
    DuringModal steps({[] { uidriver::typeIn("sub"); }, [] { uidriver::keyIn(VK_RETURN); },
                       [&] {
                           inSub = listed();
                           subFolder = lookingIn();
                       },
                       focusListIn, [] { uidriver::keyIn(VK_BACK); }, [&] { afterBackspace = listed(); },
                       [] { SendMessageA(fileDialog(), WM_COMMAND, MAKEWPARAM(plat::comdlg::kUpButton, BN_CLICKED), 0); },
                       [&] { upFolder = lookingIn(); }, [] { uidriver::keyIn(VK_ESCAPE); }});
    std::strcpy(file, "kept");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(inSub.empty()) << "sub holds nothing yet";
    EXPECT_EQ(subFolder, "sub");
    EXPECT_EQ(afterBackspace, (std::vector<std::string>{"sub", "image.bmp"}));
    EXPECT_EQ(upFolder, "tmp") << "the Up button goes on up from " << folder;
    EXPECT_STREQ(file, "kept");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// Steps that press Tab (or Shift+Tab) `count` times and note where the focus lands each time.
void walkTabs(std::vector<std::function<void()>>& steps, int count, bool backwards, std::vector<int>* ids) {
    for (int i = 0; i < count; ++i) {
        steps.push_back([backwards] {
            if (backwards) uidriver::chordIn({VK_SHIFT}, VK_TAB);
            else uidriver::keyIn(VK_TAB);
        });
        steps.push_back([ids] { ids->push_back(GetDlgCtrlID(GetFocus())); });
    }
}

TEST_F(FileDialogs, TabWalksTheControlsInReadingOrder) {
    using namespace plat::comdlg;
    const std::vector<int> withReadOnly = {kTypeCombo, IDOK, IDCANCEL, kReadOnlyCheck, kLookInCombo, kFileList, kNameEdit};
    const std::vector<int> without = {kTypeCombo, IDOK, IDCANCEL, kLookInCombo, kFileList, kNameEdit};
    const struct {
        const char* name;
        DialogKind kind;
        DWORD flags;
        std::vector<int> forwards;
    } cases[] = {{"Open", DialogKind::Open, 0, withReadOnly},
                 {"Open without read-only", DialogKind::Open, OFN_HIDEREADONLY, without},
                 {"Save", DialogKind::Save, OFN_HIDEREADONLY, without}};
    for (const auto& c : cases) {
        std::vector<int> forwards, backwards;
        int start = 0;
        std::vector<std::function<void()>> walk = {[&] { start = GetDlgCtrlID(GetFocus()); }};
        const int round = static_cast<int>(c.forwards.size());
        walkTabs(walk, round, false, &forwards);
        walkTabs(walk, round, true, &backwards);
        walk.push_back([] { uidriver::keyIn(VK_ESCAPE); });
        DuringModal steps(walk);
        ofn.Flags = (ofn.Flags & ~static_cast<DWORD>(OFN_HIDEREADONLY)) | c.flags;
        EXPECT_FALSE(c.kind == DialogKind::Open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn));
        EXPECT_EQ(start, kNameEdit) << c.name << ": the name field has the focus first";
        EXPECT_EQ(forwards, c.forwards) << c.name;
        std::vector<int> reverse(c.forwards.rbegin() + 1, c.forwards.rend());
        reverse.push_back(kNameEdit);
        EXPECT_EQ(backwards, reverse) << c.name << ", Shift+Tab";
    }
}

TEST_F(FileDialogs, ButtonMnemonicsPressTheirButtons) {
    const struct {
        const char* name;
        std::vector<std::function<void()>> steps;
        bool chosen;
    } cases[] = {
        {"Alt+O with a name typed", {[] { uidriver::typeIn("image.bmp"); }, [] { uidriver::chordIn({VK_MENU}, 'O'); }}, true},
        {"O on the Cancel button",
         {[] { uidriver::typeIn("image.bmp"); }, [] { SetFocus(GetDlgItem(fileDialog(), IDCANCEL)); },
          [] { uidriver::keyIn('O'); }},
         true},
        {"Alt+N, then typing, then Enter",
         {focusListIn, [] { uidriver::chordIn({VK_MENU}, 'N'); }, [] { uidriver::typeIn("image.bmp"); },
          [] { uidriver::keyIn(VK_RETURN); }},
         true},
    };
    for (const auto& c : cases) {
        std::memset(file, 0, sizeof file);
        DuringModal steps(c.steps);
        EXPECT_EQ(GetOpenFileNameA(&ofn) != FALSE, c.chosen) << c.name;
        EXPECT_EQ(std::string(file), folder + "/image.bmp") << c.name;
    }
}

// The list shows each name after a small picture: a yellow folder or a white page.
TEST_F(FileDialogs, ListRowsShowAFolderOrAFileIconBeforeTheName) {
    std::string folderIcon, fileIcon;
    const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlight = (GetRValue(h) << 16) | (GetGValue(h) << 8) | GetBValue(h);
    DuringModal steps({[&] {
                           HWND list = GetDlgItem(fileDialog(), plat::comdlg::kFileList);
                           UpdateWindow(list);
                           auto iconOf = [&](const char* name) {
                               int i = static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                     reinterpret_cast<LPARAM>(name)));
                               RECT row{};
                               SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row));
                               int top = row.top + (row.bottom - row.top - 16) / 2;
                               return testsupport::clientGrid(list, RECT{row.left + 2, top, row.left + 18, top + 16},
                                                              {{highlight, '~'},
                                                               {0xFFFFFF, '.'},
                                                               {0xFFD65A, 'Y'},
                                                               {0x966E00, 'o'},
                                                               {0xFFF0AA, '-'},
                                                               {0x707070, '#'},
                                                               {0xB0B0B0, '='}});
                           };
                           folderIcon = iconOf("sub");
                           SendMessageA(list, LB_SETCURSEL, 1, 0);  // selected rows keep their icon
                           UpdateWindow(list);
                           fileIcon = iconOf("image.bmp");
                       },
                       [] { uidriver::keyIn(VK_ESCAPE); }});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ("\n" + folderIcon, "\n"
                                 "................\n"
                                 "................\n"
                                 "..ooooo.........\n"
                                 ".oYYYYo.........\n"
                                 ".oooooooooooooo.\n"
                                 ".o------------o.\n"
                                 ".oYYYYYYYYYYYYo.\n"
                                 ".oYYYYYYYYYYYYo.\n"
                                 ".oYYYYYYYYYYYYo.\n"
                                 ".oYYYYYYYYYYYYo.\n"
                                 ".oYYYYYYYYYYYYo.\n"
                                 ".oYYYYYYYYYYYYo.\n"
                                 ".oYYYYYYYYYYYYo.\n"
                                 ".oooooooooooooo.\n"
                                 "................\n"
                                 "................");
    EXPECT_EQ("\n" + fileIcon, "\n"
                               "~~~~~~~~~~~~~~~~\n"
                               "~~~#######~~~~~~\n"
                               "~~~#.....##~~~~~\n"
                               "~~~#.....#.#~~~~\n"
                               "~~~#.....####~~~\n"
                               "~~~#........#~~~\n"
                               "~~~#.=====..#~~~\n"
                               "~~~#........#~~~\n"
                               "~~~#.=====..#~~~\n"
                               "~~~#........#~~~\n"
                               "~~~#.=====..#~~~\n"
                               "~~~#........#~~~\n"
                               "~~~#.=====..#~~~\n"
                               "~~~#........#~~~\n"
                               "~~~##########~~~\n"
                               "~~~~~~~~~~~~~~~~")
        << "a page with a turned corner, on the selected row's highlight";
}

TEST_F(FileDialogs, ReadOnlyBoxShowsUnlessHiddenAndReportsItsState) {
    bool shown = false;
    DuringModal steps({[&] {
                           HWND box = GetDlgItem(fileDialog(), plat::comdlg::kReadOnlyCheck);
                           shown = box && IsWindowVisible(box) && IsDlgButtonChecked(fileDialog(), plat::comdlg::kReadOnlyCheck);
                           SendMessageA(box, BM_CLICK, 0, 0);
                       },
                       [] { uidriver::typeIn("image.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }});
    ofn.Flags = (ofn.Flags & ~static_cast<DWORD>(OFN_HIDEREADONLY)) | OFN_READONLY;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(shown) << "shown and checked from OFN_READONLY";
    EXPECT_FALSE(ofn.Flags & OFN_READONLY) << "unchecked by the click";

    DuringModal hidden({[&] { shown = GetDlgItem(fileDialog(), plat::comdlg::kReadOnlyCheck) != nullptr; },
                        [] { uidriver::keyIn(VK_ESCAPE); }});
    ofn.Flags |= OFN_HIDEREADONLY;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_FALSE(shown) << "OFN_HIDEREADONLY hides it";
}

TEST_F(FileDialogs, DialogIsCentredOnItsOwnerAndKeptOnTheScreen) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FileDialogOwner";
    RegisterClassA(&wc);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* name;
        RECT owner;
        bool childNamed;  // hwndOwner is a pane in the right half of the owner: the owner is its window
    } cases[] = {{"in the middle", {100, 100, 700, 600}, false},
                 {"at the bottom right", {screenWidth - 120, screenHeight - 80, screenWidth + 400, screenHeight + 300}, false},
                 {"named by a child", {100, 100, 700, 600}, true}};
    for (const Case& c : cases) {
        HWND owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, c.owner.left, c.owner.top,
                                     c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, nullptr, nullptr, nullptr, nullptr);
        RECT client;
        GetClientRect(owner, &client);
        HWND pane = CreateWindowExA(0, wc.lpszClassName, "pane", WS_CHILD | WS_VISIBLE, client.right / 2, 0, client.right / 2,
                                    client.bottom, owner, nullptr, nullptr, nullptr);
        RECT box{};
        HWND dialogOwner = nullptr;
        DuringModal steps({[&] {
                               GetWindowRect(fileDialog(), &box);
                               dialogOwner = GetWindow(fileDialog(), GW_OWNER);
                           },
                           [] { uidriver::keyIn(VK_ESCAPE); }});
        ofn.hwndOwner = c.childNamed ? pane : owner;
        EXPECT_FALSE(GetOpenFileNameA(&ofn));
        EXPECT_EQ(dialogOwner, owner) << c.name;
        EXPECT_GE(box.left, 0) << c.name;
        EXPECT_GE(box.top, 0) << c.name;
        EXPECT_LE(box.right, screenWidth) << c.name;
        EXPECT_LE(box.bottom, screenHeight) << c.name;
        if (c.owner.right <= screenWidth && c.owner.bottom <= screenHeight) {
            EXPECT_NEAR((box.left + box.right) / 2, (c.owner.left + c.owner.right) / 2, 1) << c.name;
            EXPECT_NEAR((box.top + box.bottom) / 2, (c.owner.top + c.owner.bottom) / 2, 1) << c.name;
        }
        ofn.hwndOwner = nullptr;
        DestroyWindow(owner);
    }
}

TEST(FilePatterns, FiltersAndMatching) {
    auto pairs = plat::comdlg::readFilter("BMP\0*.bmp\0All\0*.*\0");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].description, "All");
    struct Case {
        const char* name;
        const char* patterns;
        bool match;
    } cases[] = {
        {"A.BMP", "*.bmp", true},   {"a.bmp.txt", "*.bmp", false}, {"noext", "*.*", true},
        {"x.pgm", "*.bmp;*.pgm", true}, {"ab.x", "a?.x", true},    {"abc.x", "a?.x", false},
    };
    for (auto& c : cases) EXPECT_EQ(plat::comdlg::matchesPatterns(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
}

}  // namespace
