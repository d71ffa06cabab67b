// The whole program run in the test's process on the headless display, driven
// by a script of a person's steps: scenario commands (menu, answer-file,
// answer-dialog, answer-box, drag ...) mixed with steps that look at the program.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MyD3DApplication.h"
#include "automation/automation.h"

namespace session {

using plat::automation::Step;

// Steps made from scenario text, one command a line.
std::vector<Step> scenario(const std::string& text);
// A step that runs `look` once the program is idle.
Step at(const std::string& what, std::function<void()> look);

// The frame as a scenario names it.
extern const char kFrame[];
// One scenario word holding the text, its quotes and line ends escaped.
std::string quoted(const std::string& text);
void append(std::vector<Step>& to, const std::vector<Step>& more);
// A person's steps through the menu and its dialogs.
std::vector<Step> openFile(const std::string& path);
std::vector<Step> saveAs(const std::string& path);
std::vector<Step> openBitmap(const std::string& path);
std::vector<Step> menu(const std::string& item);
std::vector<Step> answerBox(const std::string& text, const std::string& button = "OK");
// A click on a control of a dialog once it is open.
Step clickInDialog(const std::string& caption, int id);
// Waits, without answering, until the message box saying `text` is the one up.
Step boxUp(const std::string& text);
// The message box up is in front, active and above the frame, as the gate brings
// it back when it holds what a person did on the frame or the pane.
Step boxInFront();
// A person's click on a button of the frame's caption (HTCLOSE, HTMAXBUTTON),
// found where the frame says it is.
Step clickCaptionButton(LRESULT hit);
// A person's click on a button of the pane's toolbar.
Step clickToolbarButton(int command);
// The text as one quoted scenario word of answer-box.
std::string escaped(const std::string& text);

struct PaneXY {
    float x, y;
};

// A grid mesh of n x n squares in the plane z = 0 (x and y from -1 to 1) whose
// vertex 0 has the texture coordinate (0.5, 0.25); its one material names
// `texture` (none when empty). Written as a binary .x file with the program's
// own D3DX, on the program's device.
bool writeGridMeshX(const std::string& path, int n, const std::string& texture);
// A BMP of one colour (0xRRGGBB).
void writeBitmap(const std::string& path, int width, int height, uint32_t colour);
// A BMP of yellow and blue squares of `cell` pixels.
void writeCheckerBitmap(const std::string& path, int width, int height, int cell);
// The file cut to `keep` bytes.
void truncateFile(const std::string& path, size_t keep);
std::vector<unsigned char> fileBytes(const std::string& path);
// Texture coordinates stored in a .x file, read back through D3DX.
std::vector<float> texCoordsInFile(const std::string& path);
struct FileMaterial {
    D3DMATERIAL9 colours;
    std::string texture;
};
// Materials stored in a .x file, read back through D3DX.
std::vector<FileMaterial> materialsInFile(const std::string& path);

std::vector<PaneXY> panePoints();
int paneEdgeCount();
// The view's white pixels (its class brush), every third one each way: none once a frame was presented.
int whiteInView();
std::vector<int> selectedPoints();
// The pane's client position of a point of the unzoomed image.
POINT paneClientOf(PaneXY image);
// A person's drag in the pane, from one image position to another, and a click.
Step dragPoint(PaneXY from, PaneXY to);
Step clickPoint(PaneXY image, unsigned modifiers = 0);
// The view's client position of vertex k of the displayed mesh.
POINT viewClientOfVertex(int k);
// Texture coordinates of the system copy of the displayed mesh.
std::vector<float> meshTexCoords(ID3DXMesh* mesh);

HWND frame();
HWND view();
HWND pane();

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Starts the program, plays the steps, closes the frame and waits for the end.
    void play(std::vector<Step> steps);
    // The same for steps that end the program themselves.
    void playToTheEnd(std::vector<Step> steps);
    // The same, answering every box that comes up after the steps until the
    // program has ended (OK, or No to a question); returns their texts.
    std::vector<std::string> playNotingBoxesToTheEnd(std::vector<Step> steps);
    std::string path(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
    std::vector<std::string> failures;

private:
    // Starts the program with the steps and returns once it has ended.
    void runToTheEnd(std::vector<Step> steps);
};

}  // namespace session
