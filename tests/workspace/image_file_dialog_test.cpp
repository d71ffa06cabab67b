// The open-image dialog, answered through the file picker's automation hook.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BitmapHolder.h"
#include "error_box_recorder.h"
#include "image_files.h"
#include "comdlg/file_choice.h"
#include "message_recorder.h"

namespace {

// The answer the hook gives next, set by choose before each dialog.
plat::comdlg::PickerAnswer nextAnswer;
// The filter is a list of strings separated by nulls, so it is copied by length rather than up to
// the first null. The expected literal has 28 characters, and its own terminating null is the 29th
// byte, which closes the list.
std::string offeredFilter;
std::string offeredExtension;

bool answerPicker(plat::comdlg::DialogKind, const OPENFILENAMEA& ofn, plat::comdlg::PickerAnswer* answer) {
    offeredFilter.assign(ofn.lpstrFilter, 29);
    // lpstrDefExt may be null, which is recorded as an empty string.
    offeredExtension = ofn.lpstrDefExt ? ofn.lpstrDefExt : "";
    *answer = nextAnswer;
    return true;
}

class ImageFileDialogTest : public ::testing::Test {
protected:
    // Clears boxes left by earlier tests, installs the hook, and makes a visible popup window to
    // own the dialog.
    void SetUp() override {
        shownErrorBoxes().clear();
        plat::comdlg::setPickerAnswerSource(answerPicker);
        recorder.registerClass("DialogOwner");
        owner = recorder.createTop("DialogOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    }
    void TearDown() override { plat::comdlg::setPickerAnswerSource(nullptr); }
    // openImageDialog returns a char array or null. The unique_ptr frees the array with delete[].
    // A null result means the dialog was cancelled or the file was refused.
    std::unique_ptr<char[]> choose(const std::string& path, bool cancel = false) {
        nextAnswer = plat::comdlg::PickerAnswer{cancel, path};
        return std::unique_ptr<char[]>(holder.openImageDialog(owner));
    }

    testsupport::MessageRecorder recorder;
    HWND owner = nullptr;
    BitmapHolder holder;
};

// A cancel clears the name held before and leaves no bitmap, but still shows what the dialog
// offered. It offers BMP, All and PGM filters, with "bmp,pgm" as the default extension.
TEST_F(ImageFileDialogTest, CancelReturnsNoPathAndShowsNoBox) {
    std::strcpy(holder.fileName, "earlier.bmp");
    EXPECT_EQ(choose("", true), nullptr);
    EXPECT_TRUE(shownErrorBoxes().empty());
    EXPECT_STREQ(holder.fileName, "");
    EXPECT_EQ(holder.hbm, nullptr);
    EXPECT_EQ(offeredFilter, std::string("BMP\0*.bmp\0All\0*.*\0PGM\0*.pgm\0", 29));
    EXPECT_EQ(offeredExtension, "bmp,pgm");
}

TEST_F(ImageFileDialogTest, TheChosenFileIsLoadedByItsName) {
    const std::string bmp = imagefiles::writeFile("chosen.bmp", imagefiles::makeBmp({{0xFF0000}}, {}));
    auto path = choose(bmp);
    ASSERT_NE(path, nullptr);
    EXPECT_NE(std::strstr(path.get(), "chosen.bmp"), nullptr);
    // The returned path and the holder's fileName have the same text.
    EXPECT_STREQ(path.get(), holder.fileName);
    EXPECT_NE(holder.hbm, nullptr);
    EXPECT_EQ(holder.getWidth(), 1);

    // A 2 by 3 grey file. Loading it sets width 2 and height 3 and also makes a display bitmap.
    const std::string pgm = imagefiles::writeFile("chosen.pgm", imagefiles::makePgm(2, 3, {1, 2, 3, 4, 5, 6}));
    path = choose(pgm);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(holder.getWidth(), 2);
    EXPECT_EQ(holder.getHeight(), 3);
    EXPECT_NE(holder.displayBitmap, nullptr);

    // Refused files give no path, so the caller keeps its texture too; the
    // holder keeps the image and the name it shows.
    const std::string shownName = holder.fileName;
    HBITMAP shown = holder.hbm;
    // Each box reads "Could not open File", the path in quotes, then the reason given here.
    const struct {
        const char* file;
        imagefiles::Bytes bytes;
        const char* reason;
    } refused[] = {
        {"notes.txt", {'h', 'i'}, "only .bmp and .pgm files can be shown"},
        {"cut.bmp", {'B', 'M', 0, 0}, "the file ends inside its header"},
        {"cut.pgm", {'P', '5', ' ', '2', ' ', '2', ' ', '9', '\n', 1}, "the file ends before its last pixel"},
    };
    for (const auto& r : refused) {
        // Cleared for every file, so back() is that file's box and not an earlier one.
        shownErrorBoxes().clear();
        const std::string file = imagefiles::writeFile(r.file, r.bytes);
        EXPECT_EQ(choose(file), nullptr) << r.file;
        ASSERT_FALSE(shownErrorBoxes().empty()) << r.file;
        EXPECT_EQ(shownErrorBoxes().back(), "Could not open File \"" + file + "\": " + r.reason);
        EXPECT_EQ(holder.hbm, shown) << r.file;
        EXPECT_EQ(holder.fileName, shownName) << r.file;
        EXPECT_EQ(holder.getWidth(), 2) << r.file;
    }
}

}  // namespace
