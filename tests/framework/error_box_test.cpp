#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "DebugTextFile.h"
#include "Diagnostics.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"
#include "automation/automation.h"

using namespace plat::automation;

namespace {

struct SeenBox {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
    bool owned = true;
};

// Answers every box that opens with OK and notes what it showed; done once the
// expected boxes were seen and no further one is open.
Step answerEveryBox(std::vector<SeenBox>* seen, size_t expected) {
    return Step{"answer the error boxes", [=](std::string*) {
                    HWND box = topMessageBox();
                    if (!box) return seen->size() >= expected ? StepResult::Done : StepResult::Again;
                    SeenBox s;
                    s.caption = messageBoxCaption(box);
                    s.text = messageBoxText(box);
                    WindowQuery children;
                    children.within = box;
                    for (HWND child : findWindows(children))
                        if (GetDlgCtrlID(child) != 0) s.buttons.push_back(windowText(child));
                    s.owned = GetWindow(box, GW_OWNER) != nullptr;
                    seen->push_back(s);
                    answerMessageBox(box, "OK");
                    return StepResult::Again;
                }};
}

class ErrorBox : public ::testing::Test {
protected:
    void SetUp() override {
        setFailureHandler([](const std::string& why) { ADD_FAILURE() << why; });
        previous = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() / ("murrelin-box-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path previous, folder;
    std::vector<SeenBox> seen;
};

TEST_F(ErrorBox, IsAnUnownedStopBoxCaptionedErrorWithOneOkButton) {
    runScript({answerEveryBox(&seen, 1)});
    ShowErrorBox("Error: unable to open file");
    pumpUntilIdle();
    EXPECT_TRUE(scriptFinished());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Error");
    EXPECT_EQ(seen[0].text, "Error: unable to open file");
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(seen[0].owned);
    EXPECT_EQ(topMessageBox(), nullptr);
}

TEST_F(ErrorBox, UnwritableLogShowsOneBoxPerLine) {
    std::filesystem::create_directory("file.tst");
    runScript({answerEveryBox(&seen, 2)});
    LogLine("first");
    LogLine("second");
    pumpUntilIdle();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "cant open file");
    EXPECT_EQ(seen[1].text, "cant open file");
}

TEST_F(ErrorBox, UnwritableChunkTraceShowsOneBoxPerLoad) {
    std::filesystem::create_directory("chunks.tst");
    theModel.objects.assign(1, ObjectRecord());
    currentObject = &theModel.objects.front();
    const unsigned char file[] = {0x4D, 0x4D, 18, 0, 0, 0, 0x3D, 0x3D, 6, 0, 0, 0, 0x00, 0xB0, 6, 0, 0, 0};
    runScript({answerEveryBox(&seen, 1)});
    Model3dsFile reader;
    reader.loadBytes(file, sizeof file);
    pumpUntilIdle();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "cant open file");
    freeObjectArrays(theModel.objects.front());
    theModel.objects.clear();
}

}  // namespace
