// The open-image dialog, answered through the file picker's automation hook.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BitmapHolder.h"
#include "ErrorBoxRecorder.h"
#include "ImageFiles.h"
#include "comdlg/file_choice.h"
#include "message_recorder.h"

namespace {

plat::comdlg::PickerAnswer nextAnswer;
std::string offeredFilter;
std::string offeredExtension;

bool answerPicker(plat::comdlg::DialogKind, const OPENFILENAMEA& ofn, plat::comdlg::PickerAnswer* answer) {
    offeredFilter.assign(ofn.lpstrFilter, 29);
    offeredExtension = ofn.lpstrDefExt ? ofn.lpstrDefExt : "";
    *answer = nextAnswer;
    return true;
}

class ImageFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        shownErrorBoxes().clear();
        plat::comdlg::setPickerAnswerSource(answerPicker);
        recorder.registerClass("DialogOwner");
        owner = recorder.createTop("DialogOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    }
    void TearDown() override { plat::comdlg::setPickerAnswerSource(nullptr); }
    std::unique_ptr<char[]> choose(const std::string& path, bool cancel = false) {
        nextAnswer = plat::comdlg::PickerAnswer{cancel, path};
        return std::unique_ptr<char[]>(holder.openImageDialog(owner));
    }

    testsupport::MessageRecorder recorder;
    HWND owner = nullptr;
    BitmapHolder holder;
};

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
    EXPECT_STREQ(path.get(), holder.fileName);
    EXPECT_NE(holder.hbm, nullptr);
    EXPECT_EQ(holder.getWidth(), 1);

    const std::string pgm = imagefiles::writeFile("chosen.pgm", imagefiles::makePgm(2, 3, {1, 2, 3, 4, 5, 6}));
    path = choose(pgm);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(holder.getWidth(), 2);
    EXPECT_EQ(holder.getHeight(), 3);
    EXPECT_NE(holder.displayBitmap, nullptr);

    const std::string text = imagefiles::writeFile("notes.txt", imagefiles::Bytes{'h', 'i'});
    HBITMAP shown = holder.hbm;
    path = choose(text);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(holder.hbm, shown) << "a file of neither kind loads nothing";
}

}  // namespace
