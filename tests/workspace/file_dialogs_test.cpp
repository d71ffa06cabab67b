// The dialogs that only name a file, answered the way a scenario answers them
// ("answer-file"), and what each one offers the user.
#include <gtest/gtest.h>

#include <commdlg.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BitmapHolder.h"
#include "error_box_recorder.h"
#include "ImageFileDialogs.h"
#include "image_files.h"
#include "automation/automation.h"
#include "comdlg/file_choice.h"
#include "message_recorder.h"

namespace automation = plat::automation;
using DialogCall = char* (*)(BitmapHolder&, HWND);

namespace {

// A filter literal as the bytes a dialog reads: the pairs and the zero byte that ends the list.
template <size_t N>
std::string pairs(const char (&text)[N]) {
    return std::string(text, N - 1);
}

struct DialogCase {
    const char* name;
    DialogCall call;
    bool save;
    std::string filter;  // the pairs, each text ended by a zero byte
    const char* extension;
    std::vector<std::string> boxes;
};

const DialogCase kDialogs[] = {
    {"openAviDialog", [](BitmapHolder& h, HWND o) { return h.openAviDialog(o); }, false,
     pairs("AVI\0*.avi\0All\0*.*\0"), "avi", {}},
    {"openSavDialog", [](BitmapHolder& h, HWND o) { return h.openSavDialog(o); }, false,
     pairs("sav\0*.sav\0All\0*.*\0"), "sav", {}},
    {"open3dsDialog", [](BitmapHolder& h, HWND o) { return h.open3dsDialog(o); }, false,
     pairs("3ds\0*.3ds\0All\0*.*\0"), "*.*", {"before GetOpenFileName", "after GetOpenFileName"}},
    {"openBmpPgmDialog", [](BitmapHolder&, HWND o) { return openBmpPgmDialog(o); }, false,
     pairs("BMP\0*.bmp\0All\0*.*\0PGM\0*.pgm\0"), "bmp,pgm", {}},
    {"openTextDialog", [](BitmapHolder&, HWND o) { return openTextDialog(o); }, false,
     pairs("text\0*.txt\0All\0*.*\0"), "txt", {}},
    {"openTextFileDialog", [](BitmapHolder&, HWND o) { return openTextFileDialog(o); }, false,
     pairs("text\0*.txt\0All\0*.*\0"), "txt", {}},
    {"saveTextDialog", [](BitmapHolder&, HWND o) { return saveTextDialog(o); }, true,
     pairs("text\0*.txt\0All\0*.*\0"), "txt", {}},
    {"saveTextFileDialog", [](BitmapHolder&, HWND o) { return saveTextFileDialog(o); }, true,
     pairs("text\0*.txt\0All\0*.*\0"), "txt", {}},
    {"save3dsDialog", [](BitmapHolder&, HWND o) { return save3dsDialog(o); }, true,
     pairs("3DStudio\0*.3ds\0All\0*.*\0"), "3ds", {}},
    {"savePgmDialog", [](BitmapHolder&, HWND o) { return savePgmDialog(o); }, true,
     pairs("pgm\0*.pgm\0All\0*.*\0"), "", {}},
};

// What the last dialog was asked to show, seen by a picker source of the test's own.
struct Offered {
    plat::comdlg::DialogKind kind;
    std::string filter;
    std::string extension;
    DWORD capacity;
    DWORD flags;
};
Offered offered;

bool recordAndCancel(plat::comdlg::DialogKind kind, const OPENFILENAMEA& ofn, plat::comdlg::PickerAnswer* answer) {
    size_t end = 0;
    while (ofn.lpstrFilter[end] || ofn.lpstrFilter[end + 1]) ++end;
    offered = {kind, std::string(ofn.lpstrFilter, end + 1), ofn.lpstrDefExt ? ofn.lpstrDefExt : "(none)", ofn.nMaxFile,
               ofn.Flags};
    answer->cancel = true;
    return true;
}

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shownErrorBoxes().clear();
        recorder.registerClass("DialogOwner");
        owner = recorder.createTop("DialogOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
        automation::setFailureHandler([this](const std::string& why) { failure = why; });
    }
    void TearDown() override { plat::comdlg::setPickerAnswerSource(nullptr); }

    // Plays scenario lines until the script ends.
    void play(const std::string& lines) {
        const std::string path = ::testing::TempDir() + "/dialogs.scenario";
        std::ofstream(path) << lines;
        std::vector<automation::Step> steps;
        std::string error;
        ASSERT_TRUE(automation::loadScenario(path, &steps, &error)) << error;
        automation::runScript(std::move(steps));
        for (int i = 0; i < 200 && automation::scriptRunning(); ++i) {
            testsupport::MessageRecorder::pump();
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
        ASSERT_TRUE(automation::scriptFinished()) << failure;
    }
    std::unique_ptr<char[]> run(const DialogCase& c) { return std::unique_ptr<char[]>(c.call(holder, owner)); }

    testsupport::MessageRecorder recorder;
    HWND owner = nullptr;
    BitmapHolder holder;
    std::string failure;
};

TEST_F(FileDialogsTest, EachDialogOffersItsFilterExtensionAndKind) {
    plat::comdlg::setPickerAnswerSource(recordAndCancel);
    for (const DialogCase& c : kDialogs) {
        shownErrorBoxes().clear();
        EXPECT_EQ(run(c), nullptr) << c.name;
        EXPECT_EQ(offered.kind == plat::comdlg::DialogKind::Save, c.save) << c.name;
        EXPECT_EQ(offered.filter, c.filter) << c.name;
        EXPECT_EQ(offered.extension, c.extension) << c.name;
        EXPECT_EQ(offered.capacity, 1024u) << c.name;
        EXPECT_EQ(offered.flags, 0x83804u) << c.name;
        EXPECT_EQ(shownErrorBoxes(), c.boxes) << c.name << ": a cancel shows no error";
    }
}

TEST_F(FileDialogsTest, EachDialogReturnsTheAnsweredPathAndLoadsNothing) {
    const std::string chosen = imagefiles::writeFile("chosen.bmp", imagefiles::makeBmp({{0xFF0000}}, {}));
    std::string lines;
    for (size_t i = 0; i < std::size(kDialogs); ++i) lines += "answer-file \"" + chosen + "\"\n";
    play(lines);
    for (const DialogCase& c : kDialogs) {
        shownErrorBoxes().clear();
        auto path = run(c);
        ASSERT_NE(path, nullptr) << c.name;
        EXPECT_EQ(std::string(path.get()), chosen) << c.name;
        EXPECT_EQ(shownErrorBoxes(), c.boxes) << c.name;
    }
    EXPECT_EQ(holder.hbm, nullptr) << "no dialog of these loads the image";
    EXPECT_STREQ(holder.fileName, "") << "nor touches the holder";
}

TEST_F(FileDialogsTest, DefaultExtensionCancelAndOversizedPath) {
    const std::string notes = imagefiles::writeFile("notes.txt", imagefiles::Bytes{'n'});
    const std::string plain = imagefiles::writeFile("plain", imagefiles::Bytes{'p'});
    // An existing file whose full path does not fit the dialogs' 1024 characters.
    std::string folder = ::testing::TempDir();
    for (int level = 0; level < 5; ++level) {
        folder += "/" + std::string(220, 'd');
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    const std::string longName = folder + "/long.txt";
    std::ofstream(longName) << "l";
    play("answer-file \"" + notes.substr(0, notes.size() - 4) + "\"\n" +  // the extension left for the dialog
         "answer-file \"" + plain + "\"\n" +                                // no default extension to add
         "answer-file cancel\n" +
         "answer-file \"" + longName + "\"\n");

    auto path = std::unique_ptr<char[]>(saveTextDialog(owner));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path.get()), notes);
    path.reset(savePgmDialog(owner));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path.get()), plain);
    EXPECT_EQ(std::unique_ptr<char[]>(save3dsDialog(owner)), nullptr);
    EXPECT_TRUE(shownErrorBoxes().empty()) << "a cancel shows no box";
    EXPECT_EQ(std::unique_ptr<char[]>(openTextDialog(owner)), nullptr);
    EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{"FNERR_BUFFERTOOSMALL"});
}

TEST_F(FileDialogsTest, ImageDialogPathTooLongLeavesTheFileNameEmpty) {
    const std::string folder = ::testing::TempDir() + "/" + std::string(200, 'd');
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string image = folder + "/" + std::string(60, 'i') + ".bmp";
    std::ofstream(image) << "BM";
    play("answer-file \"" + image + "\"\n");
    std::strcpy(holder.fileName, "earlier.bmp");
    EXPECT_EQ(std::unique_ptr<char[]>(holder.openImageDialog(owner)), nullptr);
    EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{"FNERR_BUFFERTOOSMALL"});
    EXPECT_STREQ(holder.fileName, "") << "no size word left in the name";
}

}  // namespace
