// GetOpenFileNameA and GetSaveFileNameA: the structure's fields and flags, answers
// given through the automation hook, and the dialog of ours driven by keys.
#include <gtest/gtest.h>

#include <commdlg.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "comdlg/file_choice.h"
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
        if (!c.accepted) EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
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

TEST_F(FileDialogs, DialogListsFilteredFilesAndTakesATypedName) {
    std::vector<std::string> files, folders;
    auto readLists = [&] {
        HWND d = FindWindowA("#32770", nullptr);
        for (int id : {1120, 1121}) {
            HWND list = GetDlgItem(d, id);
            int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                char text[128];
                SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                (id == 1120 ? files : folders).push_back(text);
            }
        }
    };
    DuringModal steps({readLists, [] { uidriver::typeIn("image.bmp"); }, [] { uidriver::keyIn(VK_RETURN); }});
    ofn.lpstrTitle = "Pick";
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(files, std::vector<std::string>{"image.bmp"}) << "only the first filter's files";
    EXPECT_EQ(folders, (std::vector<std::string>{"[..]", "[sub]"}));
    EXPECT_EQ(std::string(file), folder + "/image.bmp");
}

TEST_F(FileDialogs, DialogEntersFoldersAndCancels) {
    std::string shownFolder;
    DuringModal steps({[] { uidriver::typeIn("sub"); }, [] { uidriver::keyIn(VK_RETURN); },
                       [&] {
                           char text[260];
                           GetDlgItemTextA(FindWindowA("#32770", nullptr), 1088, text, sizeof text);
                           shownFolder = text;
                       },
                       [] { uidriver::keyIn(VK_ESCAPE); }});
    std::strcpy(file, "kept");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(shownFolder, folder + "/sub");
    EXPECT_STREQ(file, "kept");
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
