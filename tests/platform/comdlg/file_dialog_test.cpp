// GetOpenFileNameA and GetSaveFileNameA: the structure's fields and flags, answers
// given through the automation hook, and the dialog of ours driven by keys.
#include <gtest/gtest.h>

#include <commdlg.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "automation/automation.h"
#include "comdlg/explorer_dialog.h"
#include "comdlg/starting_folder.h"
#include "surface_grid.h"
#include "ui_driver.h"

using plat::comdlg::DialogKind;
using plat::comdlg::PickerAnswer;
using uidriver::DuringModal;

namespace {

// nextAnswer and answerGiven are shared between the fixture's answer() and the hook below; SetUp
// clears answerGiven so an answer from one test never reaches the next.
PickerAnswer nextAnswer;
bool answerGiven = false;
// Installed as the answer source by SetUp. With no answer given it returns false, and the tests
// that drive the dialog by keys and clicks rely on that to see the dialog itself. Once answer()
// has run, every later dialog in the same test gets that same answer, which is why the loops call
// answer() again before each call.
bool answerFromTest(DialogKind, const OPENFILENAMEA&, PickerAnswer* answer) {
    if (!answerGiven) return false;
    *answer = nextAnswer;
    return true;
}

// Sets an environment variable for a scope and puts the old value back after it.
class ScopedVariable {
public:
    // Notes whether the variable existed and what it held before changing it; a null value unsets
    // the variable for the scope.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The text getenv returns is copied into old_ at once, because a later setenv or unsetenv
        // may overwrite or free it.
        const char* old = std::getenv(name);
        if (old) old_ = old;
        had_ = old != nullptr;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // had_ tells an unset variable from one set to the empty string, so each is put back as it
    // was.
    ~ScopedVariable() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    // name_ holds its own copy, so the destructor does not depend on the caller's pointer still
    // being valid.
    std::string name_, old_;
    bool had_ = false;
};

// Every test gets a fresh folder under /tmp holding image.bmp, image.pgm, notes.txt and the folder
// sub, and an OPENFILENAMEA aimed at it whose buffers are the fields below. The answer hook is
// installed here and removed in TearDown.
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the X's of the writable array in place; folder copies the result before
        // base goes out of scope.
        char base[] = "/tmp/murrelin_files_XXXXXX";
        folder = mkdtemp(base);
        // Each file holds one character; only the names and their types matter to the dialogs.
        std::ofstream(folder + "/image.bmp") << "x";
        std::ofstream(folder + "/image.pgm") << "x";
        std::ofstream(folder + "/notes.txt") << "x";
        mkdir((folder + "/sub").c_str(), 0755);
        // An empty lpstrFile names no folder, so it has no say in where the dialog opens.
        std::memset(file, 0, sizeof file);
        std::memset(title, 0, sizeof title);
        ofn = OPENFILENAMEA{};
        ofn.lStructSize = sizeof ofn;
        // Pairs of description and pattern. The literal's own terminating zero gives the double
        // zero that ends the list; index 1 is BMP and index 3 is PGM.
        ofn.lpstrFilter = "BMP\0*.bmp\0All\0*.*\0PGM\0*.pgm\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        // nMaxFile counts the 260 characters of file, the terminator included; one test shrinks it
        // to force a buffer that is too small.
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        // Relative answers resolve against this folder: answering "image.pgm" yields folder +
        // "/image.pgm".
        ofn.lpstrInitialDir = folder.c_str();
        ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        // Set again for every test, since TearDown clears it.
        plat::comdlg::setPickerAnswerSource(answerFromTest);
        answerGiven = false;
    }
    void TearDown() override {
        // The hook goes first, so no later dialog calls answerFromTest.
        plat::comdlg::setPickerAnswerSource(nullptr);
        // The single quotes keep the generated path as one word for the shell; a non-zero status
        // fails the test.
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // A cancelled answer carries no path; a relative path is joined to the folder the dialog opens
    // in.
    void answer(const std::string& path, bool cancel = false) {
        nextAnswer = PickerAnswer{cancel, path};
        answerGiven = true;
    }
    std::string folder;
    // 260 characters, the size nMaxFile reports in SetUp.
    char file[260];
    // Receives the bare name without its folder, e.g. "image.pgm".
    char title[64];
    OPENFILENAMEA ofn;
};

// With the answer hook the dialog is answered without being shown, yet every output field is
// filled as for a real choice.
TEST_F(FileDialogs, AnsweredPathFillsPathOffsetsTitleAndFilterIndex) {
    answer("image.pgm");
    // Index 3 is the PGM pair; a choice that does not change the filter must leave the index as it
    // was given.
    ofn.nFilterIndex = 3;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    std::string want = folder + "/image.pgm";
    EXPECT_EQ(std::string(file), want);
    // nFileOffset is the index where the bare name begins. For a 26-character folder such as
    // /tmp/murrelin_files_ followed by six characters, the '/' sits at 26 and the name starts at
    // 27.
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    // nFileExtension indexes the first character after the dot: for a 36-character path ending
    // "image.pgm" that is 33, the size less the three letters of "pgm".
    EXPECT_EQ(ofn.nFileExtension, want.size() - 3);
    EXPECT_STREQ(title, "image.pgm");
    EXPECT_EQ(ofn.nFilterIndex, 3u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// A cancel must leave lpstrFile untouched and report FALSE, with no extended error.
TEST_F(FileDialogs, CancelLeavesTheBufferAsItWas) {
    std::strcpy(file, "previous");
    answer("", true);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "previous");
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
}

// The buffer holds folder.size() + 5 characters but the path needs folder.size() + 11
// ("/image.bmp" is 10 plus the terminator): 31 against 37 for a 26-character folder.
TEST_F(FileDialogs, NameThatDoesNotFitReportsBufferTooSmall) {
    answer("image.bmp");
    ofn.nMaxFile = static_cast<DWORD>(folder.size() + 5);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // On this error the first two bytes of lpstrFile carry the needed size; memcpy reads them from
    // the char buffer without an unaligned WORD access.
    WORD needed;
    std::memcpy(&needed, file, sizeof needed);
    EXPECT_EQ(needed, folder.size() + std::strlen("/image.bmp") + 1) << "the first word tells the size needed";
}

// The full size and OPENFILENAME_SIZE_VERSION_400 are both accepted, as is 76 here, while 12 is
// refused with CDERR_STRUCTSIZE.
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
    // Only the first three characters of the default extension are used, so "picture" becomes
    // "picture.bmp" rather than taking "bmp,pgm" whole.
    ofn.lpstrDefExt = "bmp,pgm";
    // Dropping OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST lets a name that is not on disk be taken.
    ofn.Flags = OFN_NOCHANGEDIR;
    answer("picture");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/picture.bmp") << "at most three characters of the default extension";
    // With no title buffer and a size of zero the call must still succeed, filling only lpstrFile.
    ofn.lpstrFileTitle = nullptr;
    ofn.nMaxFileTitle = 0;
    // The ".." is folded away: sub/../notes.txt becomes folder + "/notes.txt", and as the name
    // already has an extension no default one is added.
    answer("sub/../notes.txt");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/notes.txt");
}

// With the current folder gone (deleted while the program was in it) and no home either, a
// name without a folder names nowhere: it is refused with the path box. A full path is
// still taken.
TEST_F(FileDialogs, ARelativeNameIsRefusedOnceTheCurrentFolderIsGone) {
    // The process moves into a new folder that is then removed, so its current folder no longer
    // exists.
    const std::string gone = folder + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    ScopedVariable noHome("HOME", nullptr);  // nor a home to open in instead
    // lpstrInitialDir also names the deleted folder, so it offers no starting point either.
    ofn.lpstrInitialDir = gone.c_str();
    ofn.lpstrTitle = "Save Mesh File";
    // OFN_PATHMUSTEXIST is the flag that makes a name nobody can place refused with a box instead
    // of returned.
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    std::string shown;
    // Runs while the dialog is modal: it reads the message box on top, notes "caption: text" and
    // presses OK. With no box it does nothing and shown stays empty, which fails the check below.
    DuringModal steps({[&] {
        HWND box = plat::automation::topMessageBox();
        if (!box) return;
        shown = plat::automation::messageBoxCaption(box) + ": " + plat::automation::messageBoxText(box);
        plat::automation::answerMessageBox(box, "OK");
    }});
    answer("bare.3ds");
    // The refusal ends the call with FALSE and no extended error, the same outcome as a cancel.
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(shown, "Save Mesh File: bare.3ds\nPath does not exist.\nCheck the path and try again.");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // An absolute path needs no current folder, so it is taken even now.
    answer(folder + "/kept.3ds");
    EXPECT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/kept.3ds");
    // The process goes back to a folder that exists, so later tests do not start in a deleted one.
    ASSERT_EQ(chdir("/tmp"), 0);
}

// Where a dialog opens, rule by rule in the documented order: the folder last chosen when
// lpstrInitialDir is the first dialog's; the folder in lpstrFile; lpstrInitialDir; without
// one, the current folder when it holds a file of the filter's types; the user's home; the
// current folder. Names in the table are under the test's folder; "-" is a deleted folder.
TEST_F(FileDialogs, StartingFolderFollowsTheDocumentedOrder) {
    // "home" is the folder HOME points at; media holds a BMP, pgms a PGM and texts only a text
    // file, so the filter rule finds a match in media and pgms and none in texts.
    for (const char* made : {"media", "other", "texts", "pgms", "home"}) mkdir((folder + "/" + made).c_str(), 0755);
    std::ofstream(folder + "/media/image.bmp") << "x";
    std::ofstream(folder + "/texts/notes.txt") << "x";
    std::ofstream(folder + "/pgms/image.pgm") << "x";
    const struct {
        const char* name;
        const char* firstInitialDir;  // an earlier dialog's lpstrInitialDir ("" none; nullptr no earlier dialog)
        const char* chosenBefore;     // the folder of the file that earlier dialog ended with
        const char* file;             // lpstrFile
        const char* initialDir;       // lpstrInitialDir, nullptr for none
        const char* current;          // the current folder
        const char* home;             // HOME, nullptr for none
        const char* opens;
    } cases[] = {
        {"the first dialog's lpstrInitialDir again: the folder last chosen", "/media", "/other", "/sub/kept.bmp",
         "/media", "/media", "/home", "/other"},
        {"no lpstrInitialDir, as the first time: the folder last chosen", "", "/other", "", nullptr, "/media", "/home",
         "/other"},
        {"another lpstrInitialDir than the first", "/media", "/other", "", "/sub", "/media", "/home", "/sub"},
        {"the folder last chosen was deleted", "/media", "-", "", "/media", "/media", "/home", "/media"},
        {"the folder in lpstrFile before lpstrInitialDir", nullptr, nullptr, "/other/saved.x", "/media", "/texts",
         "/home", "/other"},
        {"a relative folder in lpstrFile", nullptr, nullptr, "other/saved.x", "/media", "/", "/home", "/other"},
        {"a folder in lpstrFile that is not there", nullptr, nullptr, "/missing/saved.x", "/media", "/texts", "/home",
         "/media"},
        {"a bare name in lpstrFile", nullptr, nullptr, "saved.x", "/media", "/texts", "/home", "/media"},
        {"a relative lpstrInitialDir", nullptr, nullptr, "", "sub", "/", "/home", "/sub"},
        {"no lpstrInitialDir, a filter's file here", nullptr, nullptr, "", nullptr, "/media", "/home", "/media"},
        {"no lpstrInitialDir, the second filter's file here", nullptr, nullptr, "", nullptr, "/pgms", "/home", "/pgms"},
        {"no lpstrInitialDir, no filter's file here", nullptr, nullptr, "", nullptr, "/texts", "/home", "/home"},
        {"an lpstrInitialDir that is not there", nullptr, nullptr, "", "/missing", "/media", "/home", "/home"},
        {"no home", nullptr, nullptr, "", nullptr, "/texts", nullptr, "/texts"},
        {"the current folder deleted", nullptr, nullptr, "", nullptr, "-", "/home", "/home"},
    };
    // The process's own current folder is kept and restored after every case, since each case
    // moves into another one.
    char kept[4096];
    ASSERT_NE(getcwd(kept, sizeof kept), nullptr);
    // A leading '/' is the test's folder, "-" a folder deleted; other names stay relative.
    const std::string gone = folder + "/gone";
    // Maps a table name to a real path: "/media" becomes folder + "/media", "/" the test folder,
    // "-" the deleted folder, and "sub" or "" stay as they are, relative to the current folder.
    const auto placed = [&](const std::string& name) {
        if (name == "-") return gone;
        if (name == "/") return folder;
        return !name.empty() && name[0] == '/' ? folder + name : name;
    };
    for (const auto& c : cases) {
        // Each case starts as a process's first dialog, with no remembered folder.
        plat::comdlg::forgetChosenFolders();
        // setenv copies the value, so the temporary string may die at the end of this line; the
        // previous HOME returns when the iteration ends.
        ScopedVariable home("HOME", c.home ? placed(c.home).c_str() : nullptr);
        // Two filters, so a PGM in the current folder also counts as a filter's file, as the pgms
        // case shows.
        ofn.lpstrFilter = "BMP\0*.bmp\0PGM\0*.pgm\0";
        ofn.Flags = OFN_NOCHANGEDIR;
        // An earlier Save, answered with a file in chosenBefore, is what makes the dialog remember
        // a folder; only cases with a non-null firstInitialDir run it.
        if (c.firstInitialDir) {
            const std::string firstDir = placed(c.firstInitialDir);
            const std::string chosen = placed(c.chosenBefore);
            // The chosen folder must exist for the earlier Save; for "-" it is the deleted folder,
            // made here and removed right after that dialog.
            mkdir(chosen.c_str(), 0755);
            // An empty firstInitialDir stands for an earlier dialog called without any
            // lpstrInitialDir.
            ofn.lpstrInitialDir = firstDir.empty() ? nullptr : firstDir.c_str();
            // An empty lpstrFile keeps the earlier dialog's starting folder from depending on a
            // file name.
            file[0] = 0;
            answer(chosen + "/picked.bmp");
            ASSERT_TRUE(GetSaveFileNameA(&ofn)) << c.name;
            rmdir(gone.c_str());
        }
        // Made, entered and removed again, so "-" leaves the process in a deleted folder; in every
        // other case the rmdir only removes the folder it has just made.
        mkdir(gone.c_str(), 0755);
        ASSERT_EQ(chdir(placed(c.current).c_str()), 0) << c.name;
        rmdir(gone.c_str());
        // Relative names stay relative, so "other/saved.x" is resolved against the current folder,
        // which that case sets to the test folder.
        std::strcpy(file, placed(c.file).c_str());
        // initialDir lives until the end of the iteration, longer than the dialog that holds a
        // pointer to it.
        const std::string initialDir = c.initialDir ? placed(c.initialDir) : "";
        ofn.lpstrInitialDir = c.initialDir ? initialDir.c_str() : nullptr;
        // A bare answer lands in the folder the dialog opened in, so the returned path shows which
        // rule won. For "a bare name in lpstrFile", "saved.x" names no folder, lpstrInitialDir
        // "/media" applies, and file becomes folder + "/media/probe.bmp".
        answer("probe.bmp");
        const bool chosen = GetSaveFileNameA(&ofn);
        // The current folder comes back before the checks, so the next case and test start from
        // it.
        ASSERT_EQ(chdir(kept), 0);
        EXPECT_TRUE(chosen) << c.name;
        EXPECT_EQ(std::string(file), placed(c.opens) + "/probe.bmp") << c.name;
    }
}

HWND fileDialog() { return FindWindowA("#32770", nullptr); }

// The entries of the one list: folders first, then the filter's files.
std::vector<std::string> listed() {
    // Entries in the list's own order; each name is assumed to fit 128 characters.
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
    // CB_GETCURSEL gives the chosen entry, whose text is the folder's last name alone, e.g. "sub"
    // or "tmp".
    HWND combo = GetDlgItem(fileDialog(), plat::comdlg::kLookInCombo);
    int i = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    char text[260] = "";
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    return text;
}

// A double click on the list's entry named `name`, as the mouse gives it.
void doubleClickEntryIn(const std::string& name) {
    HWND list = GetDlgItem(fileDialog(), plat::comdlg::kFileList);
    // Searching from -1 starts at the first entry. Without a match the ASSERT ends the step early,
    // and the test then fails on its results.
    int i = static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())));
    ASSERT_GE(i, 0) << name;
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    // The row's centre in screen coordinates; two clicks at the same point make the double click.
    POINT p = uidriver::toScreen(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    uidriver::clickIn(p);
    uidriver::clickIn(p);
}

// The name field holds the focus when the dialog opens, so list keys need this step first.
void focusListIn() { SetFocus(GetDlgItem(fileDialog(), plat::comdlg::kFileList)); }

// The first step only reads the list and the title, then the name is typed and Enter takes it.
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
    // notes.txt and image.pgm are not listed because the first filter, BMP, is the chosen one.
    EXPECT_EQ(seen, (std::vector<std::string>{"sub", "image.bmp"})) << "only the first filter's files";
    EXPECT_EQ(title, "Pick");
    EXPECT_EQ(std::string(file), folder + "/image.bmp");
}

// The ways into the subfolder "sub" and its file "inner.bmp".
TEST_F(FileDialogs, OpensAFileInASubfolderEveryWayAPersonWould) {
    // inner.bmp is the only entry of sub in this test; each test starts with a new folder.
    std::ofstream(folder + "/sub/inner.bmp") << "x";
    struct Case {
        const char* name;
        // Each case builds its steps from the test's folder, so the absolute path case can capture
        // it.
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
             // The first Down and Enter enter "sub", which comes first among the entries; the
             // second Down and Enter pick "inner.bmp", the only entry there.
             return {focusListIn, [] { uidriver::keyIn(VK_DOWN); }, [] { uidriver::keyIn(VK_RETURN); },
                     [] { uidriver::keyIn(VK_DOWN); }, [] { uidriver::keyIn(VK_RETURN); }};
         }},
    };
    for (const Case& c : cases) {
        plat::comdlg::forgetChosenFolders();  // each way starts as a process's first dialog
        // Cleared, so a path left by the previous way cannot pass for this one.
        std::memset(file, 0, sizeof file);
        DuringModal steps(c.steps(folder));
        EXPECT_TRUE(GetOpenFileNameA(&ofn)) << c.name;
        EXPECT_EQ(std::string(file), folder + "/sub/inner.bmp") << c.name;
        // finished() proves every step ran, so a dialog that closed before the last step counts as
        // a failure.
        EXPECT_TRUE(steps.finished()) << c.name;
    }
}

// Typing a folder's name and Enter enters that folder instead of ending the dialog; Backspace in
// the list goes up one level, the Up button goes up again, and Esc cancels with the buffer left as
// it was.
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
    // Checks that a cancel after browsing still leaves the buffer as it was.
    std::strcpy(file, "kept");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // sub is empty here, since inner.bmp is only made in another test.
    EXPECT_TRUE(inSub.empty()) << "sub holds nothing yet";
    EXPECT_EQ(subFolder, "sub");
    EXPECT_EQ(afterBackspace, (std::vector<std::string>{"sub", "image.bmp"}));
    // The test folder lies directly in /tmp, so going up from it shows "tmp".
    EXPECT_EQ(upFolder, "tmp") << "the Up button goes on up from " << folder;
    EXPECT_STREQ(file, "kept");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// Steps that press Tab (or Shift+Tab) `count` times and note where the focus lands each time.
void walkTabs(std::vector<std::function<void()>>& steps, int count, bool backwards, std::vector<int>* ids) {
    // Each press is followed by a step that records the focused control's ID; ids is captured by
    // pointer, so the vector must outlive the dialog.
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
    // With the read-only box it follows Cancel; without it, Cancel leads straight to the folder
    // list.
    const std::vector<int> withReadOnly = {kTypeCombo,   IDOK,          IDCANCEL,          kReadOnlyCheck,
                                           kLookInCombo, kNewFolderButton, kFileList, kNameEdit};
    const std::vector<int> without = {kTypeCombo, IDOK, IDCANCEL, kLookInCombo, kNewFolderButton, kFileList, kNameEdit};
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
        // The first step records which control has the focus before any key is pressed.
        std::vector<std::function<void()>> walk = {[&] { start = GetDlgCtrlID(GetFocus()); }};
        // One full round, as many presses as there are controls, ends back on kNameEdit, the last
        // ID in each list.
        const int round = static_cast<int>(c.forwards.size());
        walkTabs(walk, round, false, &forwards);
        // The Shift+Tab walk starts where the forward walk ended, on the name field.
        walkTabs(walk, round, true, &backwards);
        walk.push_back([] { uidriver::keyIn(VK_ESCAPE); });
        DuringModal steps(walk);
        // OFN_HIDEREADONLY is cleared first, so only the case's own flags decide whether the box
        // is shown.
        ofn.Flags = (ofn.Flags & ~static_cast<DWORD>(OFN_HIDEREADONLY)) | c.flags;
        EXPECT_FALSE(c.kind == DialogKind::Open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn));
        EXPECT_EQ(start, kNameEdit) << c.name << ": the name field has the focus first";
        EXPECT_EQ(forwards, c.forwards) << c.name;
        // Backwards from the name field the order is the forward list reversed without its last
        // entry, then the name field: for `without` that is list, new folder, look in, Cancel, OK,
        // type, name.
        std::vector<int> reverse(c.forwards.rbegin() + 1, c.forwards.rend());
        reverse.push_back(kNameEdit);
        EXPECT_EQ(backwards, reverse) << c.name << ", Shift+Tab";
    }
}

TEST_F(FileDialogs, ButtonMnemonicsPressTheirButtons) {
    // Alt+O presses Open; a bare "O" with the focus on a button still presses Open; Alt+N brings
    // the focus back to the name field from the list.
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
        // Cleared each case, so the path checked comes from this case alone.
        std::memset(file, 0, sizeof file);
        DuringModal steps(c.steps);
        EXPECT_EQ(GetOpenFileNameA(&ofn) != FALSE, c.chosen) << c.name;
        EXPECT_EQ(std::string(file), folder + "/image.bmp") << c.name;
    }
}

// The list shows each name after a small picture: a yellow folder or a white page.
TEST_F(FileDialogs, ListRowsShowAFolderOrAFileIconBeforeTheName) {
    std::string folderIcon, fileIcon;
    // COLORREF stores blue in its high byte and red in its low one; this rearranges it to the
    // 0xRRGGBB form the colour table uses.
    const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlight = (GetRValue(h) << 16) | (GetGValue(h) << 8) | GetBValue(h);
    DuringModal steps({[&] {
                           HWND list = GetDlgItem(fileDialog(), plat::comdlg::kFileList);
                           // Paints the list at once, so the pixels read are already drawn.
                           UpdateWindow(list);
                           auto iconOf = [&](const char* name) {
                               int i = static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                     reinterpret_cast<LPARAM>(name)));
                               RECT row{};
                               SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row));
                               // The icon is 16 pixels high, centred in its row: a row 20 pixels
                               // tall puts it 2 pixels down. The area read starts 2 pixels in from
                               // the row's left edge.
                               int top = row.top + (row.bottom - row.top - 16) / 2;
                               // Each colour in the table maps to one character, and the expected
                               // pictures below are written with these characters.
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
                           // Selecting index 1, image.bmp, makes its row paint with the highlight
                           // colour; the folder row is read while unselected.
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
    // OFN_READONLY makes the box start checked; the click unchecks it before the file is chosen.
    DuringModal steps({[&] {
                           HWND box = GetDlgItem(fileDialog(), plat::comdlg::kReadOnlyCheck);
                           shown = box && IsWindowVisible(box) && IsDlgButtonChecked(fileDialog(), plat::comdlg::kReadOnlyCheck);
                           SendMessageA(box, BM_CLICK, 0, 0);
                       },
                       [] { uidriver::typeIn("image.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }});
    // Clears OFN_HIDEREADONLY so the box is shown and sets OFN_READONLY so it starts checked.
    ofn.Flags = (ofn.Flags & ~static_cast<DWORD>(OFN_HIDEREADONLY)) | OFN_READONLY;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(shown) << "shown and checked from OFN_READONLY";
    // The box's final state is written back into Flags, so the click's unchecking clears
    // OFN_READONLY.
    EXPECT_FALSE(ofn.Flags & OFN_READONLY) << "unchecked by the click";

    // With OFN_HIDEREADONLY the box is not made at all: GetDlgItem finds no control.
    DuringModal hidden({[&] { shown = GetDlgItem(fileDialog(), plat::comdlg::kReadOnlyCheck) != nullptr; },
                        [] { uidriver::keyIn(VK_ESCAPE); }});
    // Flags still holds what the first dialog wrote back; only OFN_HIDEREADONLY is added.
    ofn.Flags |= OFN_HIDEREADONLY;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_FALSE(shown) << "OFN_HIDEREADONLY hides it";
}

// Each kind names its folder list and its button as the platform's do, and both show
// "Open as read-only" unless OFN_HIDEREADONLY hides it.
TEST_F(FileDialogs, EachKindLabelsItsFolderListAndButtonAndShowsTheReadOnlyBoxUnlessHidden) {
    const struct {
        DialogKind kind;
        DWORD flags;
        const char* folderLabel;
        const char* button;
        bool readOnlyBox;
    } cases[] = {{DialogKind::Open, 0, "Look &in:", "&Open", true},
                 {DialogKind::Open, OFN_HIDEREADONLY, "Look &in:", "&Open", false},
                 {DialogKind::Save, 0, "Save &in:", "&Save", true},
                 {DialogKind::Save, OFN_HIDEREADONLY, "Save &in:", "&Save", false}};
    for (const auto& c : cases) {
        // A readable case name for the messages, e.g. "Save with OFN_HIDEREADONLY".
        const std::string name = std::string(c.kind == DialogKind::Open ? "Open" : "Save") +
                                 (c.flags ? " with OFN_HIDEREADONLY" : "");
        std::string folderLabel, button;
        bool readOnlyBox = false;
        DuringModal steps({[&] {
                               char text[64] = "";
                               // The label keeps its '&' mnemonic marker, so the texts compared
                               // include it.
                               GetDlgItemTextA(fileDialog(), plat::comdlg::kLookInLabel, text, sizeof text);
                               folderLabel = text;
                               GetDlgItemTextA(fileDialog(), IDOK, text, sizeof text);
                               button = text;
                               HWND box = GetDlgItem(fileDialog(), plat::comdlg::kReadOnlyCheck);
                               readOnlyBox = box && IsWindowVisible(box);
                           },
                           [] { uidriver::keyIn(VK_ESCAPE); }});
        // Replaces only the OFN_HIDEREADONLY bit and keeps the fixture's other flags.
        ofn.Flags = (ofn.Flags & ~static_cast<DWORD>(OFN_HIDEREADONLY)) | c.flags;
        EXPECT_FALSE(c.kind == DialogKind::Open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn)) << name;
        EXPECT_EQ(folderLabel, c.folderLabel) << name;
        EXPECT_EQ(button, c.button) << name;
        EXPECT_EQ(readOnlyBox, c.readOnlyBox) << name;
    }
}

TEST_F(FileDialogs, DialogIsCentredOnItsOwnerAndKeptOnTheScreen) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FileDialogOwner";
    // Windows of this class only need to exist and sit somewhere; the default procedure is enough
    // for them.
    RegisterClassA(&wc);
    // The checks below use the screen's size both to place the bottom-right owner and to bound the
    // dialog.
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
        // A child pane covering the right half of the owner's client area, used as hwndOwner in
        // the last case.
        HWND pane = CreateWindowExA(0, wc.lpszClassName, "pane", WS_CHILD | WS_VISIBLE, client.right / 2, 0, client.right / 2,
                                    client.bottom, owner, nullptr, nullptr, nullptr);
        RECT box{};
        HWND dialogOwner = nullptr;
        DuringModal steps({[&] {
                               GetWindowRect(fileDialog(), &box);
                               dialogOwner = GetWindow(fileDialog(), GW_OWNER);
                           },
                           [] { uidriver::keyIn(VK_ESCAPE); }});
        // Naming the pane must still give the top-level window as the dialog's owner, since owners
        // are always top-level windows.
        ofn.hwndOwner = c.childNamed ? pane : owner;
        EXPECT_FALSE(GetOpenFileNameA(&ofn));
        EXPECT_EQ(dialogOwner, owner) << c.name;
        EXPECT_GE(box.left, 0) << c.name;
        EXPECT_GE(box.top, 0) << c.name;
        EXPECT_LE(box.right, screenWidth) << c.name;
        EXPECT_LE(box.bottom, screenHeight) << c.name;
        // Centring is checked only for owners fully on screen, and to within one pixel to allow
        // for rounding when halving.
        if (c.owner.right <= screenWidth && c.owner.bottom <= screenHeight) {
            EXPECT_NEAR((box.left + box.right) / 2, (c.owner.left + c.owner.right) / 2, 1) << c.name;
            EXPECT_NEAR((box.top + box.bottom) / 2, (c.owner.top + c.owner.bottom) / 2, 1) << c.name;
        }
        // Cleared before the owner is destroyed, so later dialogs are not given a dead window;
        // destroying the owner also destroys its pane.
        ofn.hwndOwner = nullptr;
        DestroyWindow(owner);
    }
}

// Ends the dialog with Cancel whatever has the focus, so a step gone astray cannot leave it open.
void cancelDialog() { SendMessageA(fileDialog(), WM_COMMAND, IDCANCEL, 0); }

// A click in the middle of a control of the dialog, as the mouse gives it.
void clickControlIn(int id) {
    // The centre of the control's client area, turned into screen coordinates for the click.
    HWND control = GetDlgItem(fileDialog(), id);
    RECT r;
    GetClientRect(control, &r);
    uidriver::clickIn(uidriver::toScreen(control, r.right / 2, r.bottom / 2));
}

// LB_GETCURSEL gives -1 when nothing is selected, and then the empty string comes back.
std::string selectedInList() {
    HWND list = GetDlgItem(fileDialog(), plat::comdlg::kFileList);
    int i = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    char text[260] = "";
    if (i >= 0) SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    return text;
}

// The edit box naming an entry in place: it has the focus and lies in the list.
HWND namingBox() {
    // The in-place naming edit is a child of the list; the focused window counts only when its
    // parent is the list.
    HWND focus = GetFocus();
    return focus && GetParent(focus) == GetDlgItem(fileDialog(), plat::comdlg::kFileList) ? focus : nullptr;
}

// What the naming box holds, with "[...]" round the part selected; "-" without one.
std::string naming() {
    HWND box = namingBox();
    if (!box) return "-";
    char text[260] = "";
    GetWindowTextA(box, text, sizeof text);
    DWORD from = 0, to = 0;
    // EM_GETSEL fills the start and end of the selection; with "New Folder" fully selected, 0 and
    // 10 give "[New Folder]".
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    std::string shown = text;
    return shown.substr(0, from) + "[" + shown.substr(from, to - from) + "]" + shown.substr(to);
}

// A folder's entries on disk, a '/' after each folder's name, sorted.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> out;
    // A folder that cannot be opened gives an empty list, as the deleted folder does.
    DIR* dir = opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // stat follows links, so a link to a folder gets the '/' too.
        const bool isFolder = stat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back(isFolder ? name + "/" : name);
    }
    closedir(dir);
    // readdir gives no order, so the list is sorted; capitals sort before small letters, giving
    // {"New Folder/", "image.bmp", "sub/"}.
    std::sort(out.begin(), out.end());
    return out;
}

// A step that answers the message box on top with OK, noting "caption: text" ("none" without a box).
std::function<void()> answerBoxNoting(std::string* shown) {
    // shown is captured by pointer and must outlive the dialog; "none" marks that no box appeared.
    return [shown] {
        HWND box = plat::automation::topMessageBox();
        if (!box) {
            *shown = "none";
            return;
        }
        *shown = plat::automation::messageBoxCaption(box) + ": " + plat::automation::messageBoxText(box);
        plat::automation::answerMessageBox(box, "OK");
    };
}

// A folder of the fixture's own holding "image.bmp" and the folder "sub", shown first by the dialog.
std::string startIn(const std::string& base, const std::string& name, OPENFILENAMEA& ofn) {
    // Static, because ofn keeps a pointer into this string after the call returns; each call
    // replaces the previous folder.
    static std::string shown;
    shown = base + "/" + name;
    mkdir(shown.c_str(), 0755);
    std::ofstream(shown + "/image.bmp") << "x";
    // sub and image.bmp give the list "sub", "image.bmp", so End selects the file and Down the
    // folder.
    mkdir((shown + "/sub").c_str(), 0755);
    ofn.lpstrInitialDir = shown.c_str();
    return shown;
}

// "Create New Folder", by mouse and by keyboard, and F2 on a selected entry: the folder
// appears selected with its name ready to be typed over; Enter or a click elsewhere takes
// the name typed, without the spaces before it nor the dots and spaces after it; Esc keeps
// "New Folder". The dialog stays open all the while.
TEST_F(FileDialogs, NewFolderAppearsSelectedAndIsNamedInPlaceByMouseAndByKeyboard) {
    using plat::comdlg::kNewFolderButton;
    // From the name field, Shift+Tab reaches the list and then the new-folder tool, the reverse
    // order the Tab test checks.
    const auto tab = [] { uidriver::chordIn({VK_SHIFT}, VK_TAB); };
    const struct {
        const char* name;
        std::vector<std::function<void()>> begin;  // steps that start the naming
        std::string begun;                          // what the naming box holds then
        std::vector<std::function<void()>> end;     // steps that end it
        std::string entry;                          // the entry named, selected after
        std::vector<std::string> entries;           // the folder's entries after
        // Cases that leave this out expect the name field to keep the "kept.bmp" put in file
        // before the call.
        std::string nameField = "kept.bmp";         // what the name field says after
    } cases[] = {
        {"the tool clicked, a name and Enter", {[] { clickControlIn(kNewFolderButton); }}, "[New Folder]",
         {[] { uidriver::typeIn("meshes"); }, [] { uidriver::keyIn(VK_RETURN); }}, "meshes",
         {"image.bmp", "meshes/", "sub/"}},
        {"Shift+Tab twice to the tool and Space", {tab, tab, [] { uidriver::keyIn(VK_SPACE); }}, "[New Folder]",
         {[] { uidriver::typeIn("meshes"); }, [] { uidriver::keyIn(VK_RETURN); }}, "meshes",
         {"image.bmp", "meshes/", "sub/"}},
        {"Alt+F", {[] { uidriver::chordIn({VK_MENU}, 'F'); }}, "[New Folder]",
         {[] { uidriver::typeIn("meshes"); }, [] { uidriver::keyIn(VK_RETURN); }}, "meshes",
         {"image.bmp", "meshes/", "sub/"}},
        {"a name, then a click in the name field", {[] { clickControlIn(kNewFolderButton); }}, "[New Folder]",
         {[] { uidriver::typeIn(" spaced out "); }, [] { clickControlIn(plat::comdlg::kNameEdit); }}, "spaced out",
         {"image.bmp", "spaced out/", "sub/"}},
        {"a name ending in dots and spaces", {[] { clickControlIn(kNewFolderButton); }}, "[New Folder]",
         {[] { uidriver::typeIn("trail. "); }, [] { uidriver::keyIn(VK_RETURN); }}, "trail",
         {"image.bmp", "sub/", "trail/"}},
        {"a file's name ending in a dot", {focusListIn, [] { uidriver::keyIn(VK_END); }, [] { uidriver::keyIn(VK_F2); }},
         "[image.bmp]", {[] { uidriver::typeIn("picture.bmp. ."); }, [] { uidriver::keyIn(VK_RETURN); }},
         "picture.bmp", {"picture.bmp", "sub/"}, "picture.bmp"},
        {"Esc after a name", {[] { clickControlIn(kNewFolderButton); }}, "[New Folder]",
         {[] { uidriver::typeIn("meshes"); }, [] { uidriver::keyIn(VK_ESCAPE); }}, "New Folder",
         {"New Folder/", "image.bmp", "sub/"}},
        {"Enter at once", {[] { clickControlIn(kNewFolderButton); }}, "[New Folder]", {[] { uidriver::keyIn(VK_RETURN); }},
         "New Folder", {"New Folder/", "image.bmp", "sub/"}},
        {"F2 on the selected folder", {focusListIn, [] { uidriver::keyIn(VK_DOWN); }, [] { uidriver::keyIn(VK_F2); }},
         "[sub]", {[] { uidriver::typeIn("renamed"); }, [] { uidriver::keyIn(VK_RETURN); }}, "renamed",
         {"image.bmp", "renamed/"}},
        {"F2 on the selected file", {focusListIn, [] { uidriver::keyIn(VK_END); }, [] { uidriver::keyIn(VK_F2); }},
         "[image.bmp]", {[] { uidriver::typeIn("picture.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }}, "picture.bmp",
         {"picture.bmp", "sub/"}, "picture.bmp"},
    };
    // Numbers each case's folder, so every case starts in a folder of its own holding the same
    // entries.
    int n = 0;
    for (const auto& c : cases) {
        const std::string shown = startIn(folder, "case" + std::to_string(++n), ofn);
        std::string begun, selected, lookIn, nameField;
        bool open = false;
        // The steps run in this order: begin the naming, note the naming box, end it, note the
        // dialog's state, then cancel.
        std::vector<std::function<void()>> steps = c.begin;
        steps.push_back([&] { begun = naming(); });
        steps.insert(steps.end(), c.end.begin(), c.end.end());
        steps.push_back([&] {
            open = fileDialog() != nullptr;
            selected = selectedInList();
            lookIn = lookingIn();
            char text[64] = "";
            GetDlgItemTextA(fileDialog(), plat::comdlg::kNameEdit, text, sizeof text);
            nameField = text;
        });
        // Ends the dialog even if a step left the naming box open.
        steps.push_back(cancelDialog);
        DuringModal during(steps);
        // The name field starts with "kept.bmp"; a cancel must leave the buffer as it was.
        std::strcpy(file, "kept.bmp");
        EXPECT_FALSE(GetSaveFileNameA(&ofn)) << c.name;
        EXPECT_TRUE(during.finished()) << c.name;
        EXPECT_EQ(begun, c.begun) << c.name;
        EXPECT_TRUE(open) << c.name;
        EXPECT_EQ(selected, c.entry) << c.name;
        // Naming a new folder does not move the dialog into it: "Look in" still shows caseN.
        EXPECT_EQ(lookIn, "case" + std::to_string(n)) << c.name << ": the dialog stays in its folder";
        // In "a file's name ending in a dot", "picture.bmp. ." loses the dots and spaces at its
        // end, so the file on disk becomes picture.bmp.
        EXPECT_EQ(entriesOf(shown), c.entries) << c.name;
        EXPECT_EQ(nameField, c.nameField) << c.name << ": a file's new name follows into the name field";
        EXPECT_STREQ(file, "kept.bmp") << c.name;
    }
}

// The new folder takes the first of "New Folder", "New Folder (2)", "(3)" ... that no
// entry has, in any letter case; what is there stays as it was.
TEST_F(FileDialogs, NewFoldersAreNumberedWhenTheNameIsTaken) {
    const struct {
        const char* name;
        std::vector<std::string> there;  // a '/' ends a folder's name
        std::string made;
    } cases[] = {
        {"none there", {}, "New Folder"},
        {"New Folder there", {"New Folder/"}, "New Folder (2)"},
        {"the first two there", {"New Folder/", "New Folder (2)/"}, "New Folder (3)"},
        {"a file of the name", {"New Folder"}, "New Folder (2)"},
        {"in other letters", {"new folder/"}, "New Folder (2)"},
        {"only the second there", {"New Folder (2)/"}, "New Folder"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own folder, so numbers from one case cannot affect another.
        const std::string shown = folder + "/numbers" + std::to_string(++n);
        mkdir(shown.c_str(), 0755);
        // Entries ending in '/' are made as folders, the others as files holding "kept".
        for (const std::string& entry : c.there) {
            if (entry.back() == '/') mkdir((shown + "/" + entry).c_str(), 0755);
            else std::ofstream(shown + "/" + entry) << "kept";
        }
        ofn.lpstrInitialDir = shown.c_str();
        std::string selected;
        // Esc right after the tool keeps the default name, so the selected entry shows which name
        // was chosen.
        DuringModal during({[] { clickControlIn(plat::comdlg::kNewFolderButton); }, [] { uidriver::keyIn(VK_ESCAPE); },
                            [&] { selected = selectedInList(); }, cancelDialog});
        EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.name;
        EXPECT_EQ(selected, c.made) << c.name;
        // The expected entries are the ones there plus the made folder, sorted like entriesOf. For
        // "in other letters": {"New Folder (2)/", "new folder/"}.
        std::vector<std::string> want = c.there;
        want.push_back(c.made + "/");
        std::sort(want.begin(), want.end());
        EXPECT_EQ(entriesOf(shown), want) << c.name;
        // A file named "New Folder" must still hold "kept", showing the new folder was made beside
        // it and nothing was written over it.
        if (std::find(c.there.begin(), c.there.end(), "New Folder") != c.there.end()) {
            std::ifstream kept(shown + "/New Folder");
            std::string text;
            kept >> text;
            EXPECT_EQ(text, "kept") << c.name;
        }
    }
}

// A name the platform refuses is said in a box; the naming box comes back holding it, so
// nothing typed is lost, and Esc then keeps "New Folder". Nothing already there changes.
TEST_F(FileDialogs, RefusedNamesAreSaidAndTheNamingComesBackHoldingThem) {
    const std::string exists =
        "Rename: Cannot rename New Folder: A file with the name you specified already exists. Specify a different file name.";
    const std::string characters =
        "Rename: A file name cannot contain any of the following characters:\n\\ / : * ? \" < > |";
    const struct {
        const char* typed;
        std::string box;
    } cases[] = {
        {"sub", exists},
        {"IMAGE.BMP", exists},
        {"a:b", characters},
        {"what?", characters},
        {"x/y", characters},
        {"a|b", characters},
        {"\"quoted\"", characters},
        {"..", "Rename: Cannot rename New Folder: The filename, directory name, or volume label syntax is incorrect."},
        {" . . ", "Rename: Cannot rename New Folder: The filename, directory name, or volume label syntax is incorrect."},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string shown = startIn(folder, "refused" + std::to_string(++n), ofn);
        const std::string typed = c.typed;
        std::string box, back, selected;
        // New folder, typed name, Enter brings the box, which is answered with OK; then the naming
        // box is read, Esc keeps the default name, and the selection is read.
        DuringModal during({[] { clickControlIn(plat::comdlg::kNewFolderButton); }, [typed] { uidriver::typeIn(typed); },
                            [] { uidriver::keyIn(VK_RETURN); }, answerBoxNoting(&box), [&] { back = naming(); },
                            [] { uidriver::keyIn(VK_ESCAPE); }, [&] { selected = selectedInList(); }, cancelDialog});
        EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.typed;
        EXPECT_TRUE(during.finished()) << c.typed;
        EXPECT_EQ(box, c.box) << c.typed;
        // The naming box comes back with all the typed text selected, e.g. "[a:b]", ready to be
        // typed over.
        EXPECT_EQ(back, "[" + typed + "]") << c.typed;
        EXPECT_EQ(selected, "New Folder") << c.typed;
        // Only "New Folder" was added, whichever name was refused.
        EXPECT_EQ(entriesOf(shown), (std::vector<std::string>{"New Folder/", "image.bmp", "sub/"})) << c.typed;
    }
}

// Where no folder can be made the box says why, and the dialog goes on as it was.
TEST_F(FileDialogs, AFolderWhereNoneCanBeMadeIsSaidAndTheDialogGoesOn) {
    const std::string gone = folder + "/gone";
    // The owner of a folder writes into it whatever its mode says; sysfs refuses even the owner.
    const bool owner = geteuid() == 0;
    // Without root a folder of mode 0555 refuses the write, since its write bits are clear.
    const std::string locked = owner ? "/sys/kernel" : folder + "/locked";
    mkdir(gone.c_str(), 0755);
    if (!owner) mkdir(locked.c_str(), 0555);
    const struct {
        const char* name;
        std::string shown;
        std::function<void()> before;
        std::string box;
    } cases[] = {
        {"the folder deleted meanwhile", gone, [gone] { rmdir(gone.c_str()); },
         "Create New Folder: Unable to create the folder \"New Folder\" in " + gone +
             ".\nThe system cannot find the path specified."},
        {"a read-only folder", locked, [] {},
         "Create New Folder: Unable to create the folder \"New Folder\" in " + locked + ".\nAccess is denied."},
    };
    for (const auto& c : cases) {
        // Taken before the dialog opens, to show afterwards that the refusal changed nothing
        // there.
        const std::vector<std::string> before = entriesOf(c.shown);
        std::string box, nameField;
        bool open = false;
        int focus = 0;
        // c.before runs while the dialog shows the folder, so for the first case the folder
        // vanishes after it was listed.
        DuringModal during({c.before, [] { clickControlIn(plat::comdlg::kNewFolderButton); }, answerBoxNoting(&box), [&] {
                                open = fileDialog() != nullptr;
                                focus = GetDlgCtrlID(GetFocus());
                                char text[64] = "";
                                GetDlgItemTextA(fileDialog(), plat::comdlg::kNameEdit, text, sizeof text);
                                nameField = text;
                            },
                            cancelDialog});
        ofn.lpstrInitialDir = c.shown.c_str();
        // The name field starts with "typed.bmp" and must still hold it after the refusal.
        std::strcpy(file, "typed.bmp");
        EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.name;
        EXPECT_EQ(box, c.box) << c.name;
        EXPECT_TRUE(open) << c.name;
        EXPECT_EQ(focus, plat::comdlg::kNewFolderButton) << c.name << ": the focus comes back to the tool";
        EXPECT_EQ(nameField, "typed.bmp") << c.name;
        // The deleted folder has no entries left to compare.
        if (c.shown != gone) {
            EXPECT_EQ(entriesOf(c.shown), before) << c.name;
        }
    }
    if (!owner) chmod(locked.c_str(), 0755);
}

TEST(FilePatterns, FiltersAndMatching) {
    // Two description and pattern pairs are read from the filter text; the second pair's
    // description is "All".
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
    // Matching ignores letter case ("A.BMP" fits "*.bmp"), the extension must be the last one,
    // "*.*" also fits a name with no dot, ';' separates alternatives, and '?' stands for exactly
    // one character, so "abc.x" does not fit "a?.x".
    for (auto& c : cases) EXPECT_EQ(plat::comdlg::matchesPatterns(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
}

}  // namespace
