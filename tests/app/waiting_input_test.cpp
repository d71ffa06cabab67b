// What a person does while the program is busy: the load's boxes and the mesh
// dialogs have no owner, so the frame, the view and the image pane stay live.
// What could change the mesh, the device, the points or the pane waits until
// the operation under way has ended, and then happens once, in order.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ImageGroup.h"
#include "d3d9/device_loss.h"
#include "program_session.h"
#include "resource.h"

using namespace session;
using namespace plat::automation;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int);

namespace {

// The three boxes a mesh whose material names a missing image shows.
const char* const kMissingImageBoxes[] = {"Error: INVALID_HANDLE_VALUE ", "ReadFile1 failed",
                                          "Could not open File \"missing.bmp\": the file cannot be opened"};

std::vector<Step> answerMissingImageBoxes() {
    std::vector<Step> steps;
    for (const char* box : kMissingImageBoxes)
        append(steps, scenario(std::string("answer-box OK caption=Error text=\"") + escaped(box) + "\"\n"));
    return steps;
}

class WaitingInput : public ProgramTest {
protected:
    Step makeFiles() {
        return at("make the meshes and images", [this] {
            writeBitmap(path("base.bmp"), 32, 32, 0x808080);
            writeBitmap(path("other.bmp"), 64, 64, 0x00A000);
            ASSERT_TRUE(writeGridMeshX(path("base.x"), 1, "base.bmp"));
            ASSERT_TRUE(writeGridMeshX(path("lost.x"), 4, "missing.bmp"));
            ASSERT_TRUE(writeGridMeshX(path("other.x"), 2, "other.bmp"));
        });
    }
    // The base mesh open, then the mesh whose image is missing chosen: its first box is up.
    std::vector<Step> upToTheLoadsFirstBox() {
        std::vector<Step> steps = {makeFiles()};
        append(steps, openFile(path("base.x")));
        append(steps, scenario("answer-file " + quoted(path("lost.x")) + "\nmenu " + kFrame + " \"File/Open File\"\n"));
        steps.push_back(boxUp(kMissingImageBoxes[0]));
        return steps;
    }
    std::vector<Step> openOtherMeshFromTheMenu() {
        return scenario("answer-file " + quoted(path("other.x")) + "\nmenu " + kFrame + " \"File/Open File\"\n");
    }

    // Plays the steps and then closes the frame, answering and noting every box
    // that still comes up (a close that finds what a reset left behind says so in a box).
    std::vector<std::string> playAndNoteBoxesAtTheEnd(std::vector<Step> steps) {
        steps.push_back(at("close the frame", [] { PostMessageA(frame(), WM_CLOSE, 0, 0); }));
        return playNotingBoxesToTheEnd(std::move(steps));
    }
};

// The pane's toolbar clicked while a load's box is up: the zoom waits for the
// load, which sets the zoom of the mesh it opens, and then applies.
struct ZoomCase {
    const char* name;
    int command;
    float zoomAfter;
};

class ToolbarDuringALoad : public WaitingInput, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ToolbarDuringALoad, TheZoomWaitsForTheLoadAndThenApplies) {
    const ZoomCase c = GetParam();
    std::vector<Step> steps = upToTheLoadsFirstBox();
    steps.push_back(clickToolbarButton(c.command));
    steps.push_back(boxInFront());
    steps.push_back(boxUp(kMissingImageBoxes[0]));
    steps.push_back(at("the zoom waits", [] {
        EXPECT_EQ(theApp.imageGroup->getActiveWindow()->zoom, 1.0f);
        const std::vector<MSG>& waiting = theApp.inputGate.waiting();
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting[0].hwnd, pane());
        EXPECT_EQ(waiting[0].message, static_cast<UINT>(WM_COMMAND));
    }));
    append(steps, answerMissingImageBoxes());
    append(steps, scenario("wait-idle\n"));
    steps.push_back(at("zoomed after the load", [this, c] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("lost.x"));
        EXPECT_EQ(theApp.imageGroup->getActiveWindow()->zoom, c.zoomAfter);
        EXPECT_TRUE(theApp.inputGate.waiting().empty());
    }));
    play(steps);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ToolbarDuringALoad,
                         ::testing::Values(ZoomCase{"ZoomIn", 40046, 1.5f}, ZoomCase{"ZoomOut", 40047, 0.5f}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

// The frame resized or maximised while a load's box is up: the device is reset
// for the new size once the load has finished, and the program then ends cleanly.
enum class SizeChange { Resize, Maximise };

class SizeChangeDuringALoad : public WaitingInput, public ::testing::WithParamInterface<SizeChange> {};

TEST_P(SizeChangeDuringALoad, TheResetWaitsForTheLoadAndLeavesNothingBehind) {
    auto* widthBefore = new UINT(0);
    std::vector<Step> steps = upToTheLoadsFirstBox();
    steps.push_back(at("the back buffer's width", [widthBefore] { *widthBefore = theApp.backBufferDesc.Width; }));
    if (GetParam() == SizeChange::Resize) {
        append(steps, scenario(std::string("resize ") + kFrame + " 900 800\n"));
    } else {
        steps.push_back(clickCaptionButton(HTMAXBUTTON));
        steps.push_back(boxInFront());
    }
    steps.push_back(boxUp(kMissingImageBoxes[0]));
    steps.push_back(at("the device waits", [widthBefore] {
        RECT client;
        GetClientRect(frame(), &client);
        EXPECT_GT(client.right, 700) << "the frame has its new size";
        EXPECT_EQ(theApp.backBufferDesc.Width, *widthBefore) << "the device is not reset inside the load";
        EXPECT_FALSE(theApp.inputGate.waiting().empty());
    }));
    append(steps, answerMissingImageBoxes());
    append(steps, scenario("wait-idle\n"));
    steps.push_back(at("the device fits the view", [this] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("lost.x"));
        RECT frameClient, viewClient;
        GetClientRect(frame(), &frameClient);
        GetClientRect(view(), &viewClient);
        EXPECT_EQ(viewClient.right, frameClient.right / 2) << "the halves were laid out after the load";
        EXPECT_EQ(theApp.backBufferDesc.Width, static_cast<UINT>(viewClient.right));
        EXPECT_EQ(theApp.backBufferDesc.Height, static_cast<UINT>(viewClient.bottom));
        EXPECT_EQ(panePoints().size(), 25u);
    }));
    const std::vector<std::string> late = playAndNoteBoxesAtTheEnd(steps);
    EXPECT_TRUE(late.empty()) << "the close said: " << (late.empty() ? "" : late[0]);
    EXPECT_EQ(frame(), nullptr);
    delete widthBefore;
}

INSTANTIATE_TEST_SUITE_P(Changes, SizeChangeDuringALoad, ::testing::Values(SizeChange::Resize, SizeChange::Maximise),
                         [](const ::testing::TestParamInfo<SizeChange>& info) {
                             return info.param == SizeChange::Resize ? "Resize" : "Maximise";
                         });

// Alt+Enter and F2 arrive while a load's box is up, and Open File behind them.
// Each waits for the load; the switch that then fails says so in a box of the
// framework's own, with no owner, and Open File waits for that box in turn.
enum class DeviceKey { AltEnter, F2FromFullscreen };

class DeviceKeysDuringABox : public WaitingInput, public ::testing::WithParamInterface<DeviceKey> {};

TEST_P(DeviceKeysDuringABox, EachWaitsForTheOperationBeforeIt) {
    const DeviceKey key = GetParam();
    std::vector<Step> steps;
    if (key == DeviceKey::F2FromFullscreen) {
        steps.push_back(at("Alt+Enter", [] { PostMessageA(view(), WM_COMMAND, MAKEWPARAM(IDM_TOGGLEFULLSCREEN, 1), 0); }));
        append(steps, scenario("wait-idle\n"));
        steps.push_back(at("fullscreen", [] { ASSERT_FALSE(theApp.windowed); }));
    }
    append(steps, upToTheLoadsFirstBox());
    const WORD command = key == DeviceKey::AltEnter ? IDM_TOGGLEFULLSCREEN : IDM_CHANGEDEVICE;
    steps.push_back(at("the key's command arrives", [key, command] {
        if (key == DeviceKey::AltEnter) {
            // A mode the display does not offer: the switch into it fails.
            theApp.deviceSettings.fullscreenDisplayMode.Width = 123;
            theApp.deviceSettings.fullscreenDisplayMode.Height = 45;
        } else {
            // The way back to a window finds the device lost.
            plat::d3d9::loseDevice(theApp.device);
        }
        PostMessageA(view(), WM_COMMAND, MAKEWPARAM(command, 1), 0);
    }));
    append(steps, openOtherMeshFromTheMenu());
    steps.push_back(boxUp(kMissingImageBoxes[0]));
    steps.push_back(at("both wait", [command] {
        const std::vector<MSG>& waiting = theApp.inputGate.waiting();
        ASSERT_EQ(waiting.size(), 2u);
        EXPECT_EQ(waiting[0].hwnd, view());
        EXPECT_EQ(LOWORD(waiting[0].wParam), command);
        EXPECT_EQ(waiting[1].hwnd, frame());
        EXPECT_EQ(LOWORD(waiting[1].wParam), IDM_OPENFILE);
    }));
    append(steps, answerMissingImageBoxes());
    const char switchFailed[] = "Could not reset the Direct3D device.";
    steps.push_back(boxUp(switchFailed));
    steps.push_back(at("Open File waits for the switch's box", [this] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("lost.x"));
        const std::vector<MSG>& waiting = theApp.inputGate.waiting();
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(LOWORD(waiting[0].wParam), IDM_OPENFILE);
    }));
    append(steps, scenario(std::string("answer-box OK text=") + quoted(switchFailed) + "\nwait-idle\n"));
    steps.push_back(at("windowed, with the other mesh", [this] {
        EXPECT_TRUE(theApp.windowed);
        EXPECT_NE(theApp.device, nullptr);
        EXPECT_EQ(std::string(theApp.meshFileName), path("other.x"));
        EXPECT_EQ(panePoints().size(), 9u);
    }));
    play(steps);
}

INSTANTIATE_TEST_SUITE_P(Keys, DeviceKeysDuringABox, ::testing::Values(DeviceKey::AltEnter, DeviceKey::F2FromFullscreen),
                         [](const ::testing::TestParamInfo<DeviceKey>& info) {
                             return info.param == DeviceKey::AltEnter ? "AltEnter" : "F2FromFullscreen";
                         });

// A reset that fails must end the program. Its box comes up inside the size
// change, and Open File chosen while it is up waits; the close happens as the
// box is answered, so nothing that waited runs any more.
TEST_F(WaitingInput, AFatalCloseInsideAnOperationIsNotPutOff) {
    std::vector<Step> steps = {makeFiles()};
    append(steps, openFile(path("base.x")));
    steps.push_back(at("the device is lost; the frame is maximised", [] {
        plat::d3d9::loseDevice(theApp.device);
        // As a click on the maximise button brings it, through the queue.
        PostMessageA(frame(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }));
    const char fatal[] = "Could not reset the Direct3D device.\n\nThis program will now exit.";
    steps.push_back(boxUp(fatal));
    append(steps, openOtherMeshFromTheMenu());
    steps.push_back(boxUp(fatal));
    steps.push_back(at("Open File waits", [] { EXPECT_EQ(theApp.inputGate.waiting().size(), 1u); }));
    append(steps, scenario(std::string("answer-box OK text=") + quoted(fatal) + "\n"));
    playToTheEnd(steps);
    EXPECT_EQ(theApp.d3dWindow, nullptr) << "the program ended";
    EXPECT_EQ(frame(), nullptr) << "frame and all";
    EXPECT_EQ(std::string(theApp.meshFileName), path("base.x")) << "nothing ran after the close";
}

// Esc pressed in the frame during a box, and Open File chosen after it: once the
// box is answered Esc's Exit ends the program, frame and all, and the Open File
// that waited behind it never runs.
TEST_F(WaitingInput, NothingThatWaitedBehindAnExitRuns) {
    std::vector<Step> steps = upToTheLoadsFirstBox();
    append(steps, scenario(std::string("focus ") + kFrame + "\nkey escape\n"));
    append(steps, openOtherMeshFromTheMenu());
    steps.push_back(boxUp(kMissingImageBoxes[0]));
    steps.push_back(at("Esc and Open File wait", [] {
        const std::vector<MSG>& waiting = theApp.inputGate.waiting();
        ASSERT_FALSE(waiting.empty());
        EXPECT_EQ(waiting.front().message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(waiting.front().wParam, static_cast<WPARAM>(VK_ESCAPE));
        EXPECT_EQ(waiting.back().message, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(LOWORD(waiting.back().wParam), IDM_OPENFILE);
    }));
    append(steps, answerMissingImageBoxes());
    playToTheEnd(steps);
    EXPECT_EQ(frame(), nullptr) << "the program ended, frame and all";
    EXPECT_EQ(theApp.device, nullptr);
    EXPECT_EQ(std::string(theApp.meshFileName), path("lost.x")) << "Open File did not run after the close";
}

// A person presses in the pane while a box is up and lets go over the view or in
// the pane. The press waits; once the box is answered a whole gesture is replayed,
// half of one is not: the pane never keeps the mouse, and no point moves without
// the button held.
struct GestureCase {
    const char* name;
    bool releasedInThePane;
    float pointXAfter;  // of point 0, which the press took
};

class GestureDuringABox : public WaitingInput, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureDuringABox, IsReplayedWholeOrNotAtAll) {
    const GestureCase c = GetParam();
    const std::string folderBox = "Error: the name is a folder";
    std::vector<Step> steps = {makeFiles()};
    append(steps, openFile(path("base.x")));
    steps.push_back(at("a folder of the chosen name", [this] { std::filesystem::create_directory(path("taken.x")); }));
    append(steps, scenario("answer-file " + quoted(path("taken.x")) + "\nmenu " + kFrame + " \"File/Save As\"\n"));
    steps.push_back(boxUp(folderBox));
    steps.push_back(at("press on point 0 and move", [] {
        ASSERT_EQ(panePoints()[0].x, 16.0f);
        press(pane(), paneClientOf({16, 40}));
        moveMouse(pane(), paneClientOf({12, 36}));
    }));
    steps.push_back(boxInFront());
    steps.push_back(at("let go", [c] {
        if (c.releasedInThePane) {
            release(pane(), paneClientOf({12, 36}));
        } else {
            RECT client;
            GetClientRect(view(), &client);
            release(view(), POINT{client.right / 2, client.bottom / 2});
        }
        pumpUntilIdle();
        EXPECT_EQ(panePoints()[0].x, 16.0f) << "nothing moved during the box";
        EXPECT_FALSE(theApp.inputGate.waiting().empty());
    }));
    append(steps, scenario("answer-box OK text=" + quoted(folderBox) + "\nwait-idle\n"));
    steps.push_back(at("the pointer moves on with no button held", [] {
        moveMouse(pane(), paneClientOf({24, 30}));
        pumpUntilIdle();
        moveMouse(pane(), paneClientOf({28, 20}));
        pumpUntilIdle();
    }));
    steps.push_back(at("the pane is still", [c] {
        EXPECT_NE(GetCapture(), pane()) << "the pane does not keep the mouse";
        EXPECT_EQ(panePoints()[0].x, c.pointXAfter);
        EXPECT_TRUE(theApp.inputGate.waiting().empty());
    }));
    play(steps);
}

INSTANTIATE_TEST_SUITE_P(Releases, GestureDuringABox,
                         ::testing::Values(GestureCase{"OverTheView", false, 16.0f},
                                           GestureCase{"InThePane", true, 12.0f}),
                         [](const ::testing::TestParamInfo<GestureCase>& info) { return info.param.name; });

// Points moved while the Open Mesh File dialog is up: that dialog has no owner,
// so the pane takes edits. Once a file is chosen, "Save changes to NAME?" is
// asked before the file replaces them.
struct AnswerCase {
    const char* answer;
    const char* meshAfter;
    bool savedFile;
};

class EditsDuringTheOpenDialog : public WaitingInput, public ::testing::WithParamInterface<AnswerCase> {};

Step openDialogUp() {
    return Step{"the dialog is up", [](std::string*) {
                    WindowQuery query;
                    query.className = "#32770";
                    query.text = "Open Mesh File";
                    return findWindow(query) ? StepResult::Done : StepResult::Again;
                }};
}

Step chooseInOpenDialog(const std::string& file) {
    return Step{"choose " + file + " in Open Mesh File", [file](std::string* error) {
                    WindowQuery query;
                    query.className = "#32770";
                    query.text = "Open Mesh File";
                    HWND dialog = findWindow(query);
                    if (!dialog) return StepResult::Again;
                    SetWindowTextA(GetDlgItem(dialog, 1152), file.c_str());
                    HWND open = GetDlgItem(dialog, IDOK);
                    RECT r;
                    GetClientRect(open, &r);
                    click(open, POINT{r.right / 2, r.bottom / 2});
                    return StepResult::Done;
                }};
}

TEST_P(EditsDuringTheOpenDialog, TheQuestionIsAskedBeforeTheFileReplacesThem) {
    const AnswerCase c = GetParam();
    std::vector<Step> steps = {makeFiles()};
    append(steps, openFile(path("base.x")));
    append(steps, scenario(std::string("menu ") + kFrame + " \"File/Open File\"\n"));
    steps.push_back(openDialogUp());
    steps.push_back(dragPoint({16, 40}, {12, 36}));
    steps.push_back(at("the point moved", [] { EXPECT_EQ(panePoints()[0].x, 12.0f); }));
    steps.push_back(chooseInOpenDialog(path("other.x")));
    const std::string question = "Save changes to base.x?";
    steps.push_back(boxUp(question));
    if (std::string(c.answer) == "Yes") append(steps, scenario("answer-file " + quoted(path("saved.x")) + "\n"));
    append(steps, scenario("answer-box " + std::string(c.answer) + " text=" + quoted(question) + "\nwait-idle\n"));
    steps.push_back(at("the answer was followed", [this, c] {
        EXPECT_EQ(std::string(theApp.meshFileName), path(c.meshAfter));
        if (std::string(c.meshAfter) == "base.x") {
            EXPECT_EQ(panePoints()[0].x, 12.0f) << "the edit stays";
        }
        if (c.savedFile) {
            const std::vector<float> coords = texCoordsInFile(path("saved.x"));
            ASSERT_FALSE(coords.empty());
            EXPECT_FLOAT_EQ(coords[0], 12.0f / 32.0f) << "the moved point was saved";
        }
    }));
    play(steps);
}

INSTANTIATE_TEST_SUITE_P(Answers, EditsDuringTheOpenDialog,
                         ::testing::Values(AnswerCase{"Cancel", "base.x", false}, AnswerCase{"No", "other.x", false},
                                           AnswerCase{"Yes", "other.x", true}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.answer; });

// The pane's edits go through while the Open Mesh File dialog is up, but not past a
// command already waiting for it: Select All chosen during the dialog, then a plain
// click on an empty spot of the pane. Once the dialog is cancelled, Select All runs
// and the click after it clears the selection; had the click gone first, everything
// would stay selected.
TEST_F(WaitingInput, APaneClickDoesNotOvertakeACommandWaitingForTheOpenDialog) {
    const PaneXY emptySpot = {2, 2};
    std::vector<Step> steps = {makeFiles()};
    append(steps, openFile(path("base.x")));
    steps.push_back(at("nothing selected, the spot far from every point", [emptySpot] {
        EXPECT_TRUE(selectedPoints().empty());
        for (const PaneXY& p : panePoints())
            ASSERT_GT(std::fabs(p.x - emptySpot.x) + std::fabs(p.y - emptySpot.y), 10.0f);
    }));
    append(steps, scenario(std::string("menu ") + kFrame + " \"File/Open File\"\n"));
    steps.push_back(openDialogUp());
    append(steps, scenario(std::string("menu ") + kFrame + " \"Options/Select All\"\n"));
    steps.push_back(clickPoint(emptySpot));
    steps.push_back(at("the click waits behind Select All", [] {
        EXPECT_TRUE(selectedPoints().empty());
        const std::vector<MSG>& waiting = theApp.inputGate.waiting();
        ASSERT_FALSE(waiting.empty());
        EXPECT_EQ(waiting[0].hwnd, frame());
        EXPECT_EQ(waiting[0].message, static_cast<UINT>(WM_COMMAND));
        EXPECT_TRUE(std::any_of(waiting.begin(), waiting.end(), [](const MSG& m) {
            return m.hwnd == pane() && m.message == WM_LBUTTONDOWN;
        }));
    }));
    append(steps, scenario("answer-dialog \"Open Mesh File\" Cancel\nwait-idle\n"));
    steps.push_back(at("Select All, then the click that clears it", [this] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("base.x"));
        EXPECT_TRUE(theApp.inputGate.waiting().empty());
        EXPECT_EQ(selectedPoints(), std::vector<int>{});
    }));
    play(steps);
}

}  // namespace
