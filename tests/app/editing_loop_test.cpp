// The editing loop as a person goes through it, from the menu of the running
// program: open a mesh and an image, move points with the mouse, map onto a
// plane, change the options, save and open again, and the files and pixels
// that come of it.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <zlib.h>

#include "FileNameRules.h"
#include "ImageGroup.h"
#include "ProcessOptions.h"
#include "program_session.h"
#include "resource.h"
#include "screen_picture.h"
#include "surface_grid.h"
#include "user/size_move.h"

using namespace session;
using namespace plat::automation;

namespace {

const uint32_t kImageColour = 0xC00000;
const int kGrid = 4;  // squares a side: 25 vertices, 32 triangles
// Three edges a triangle, less the exact repeats the pane drops: the diagonal
// each square's triangles share, and the sides shared between rows.
const int kGridEdges = 3 * 2 * kGrid * kGrid - kGrid * kGrid - kGrid * (kGrid - 1);

// Saves the frame's pixels where MURRELIN_TEST_SHOTS names a folder.
Step shot(const std::string& name) {
    return at("snapshot " + name, [name] {
        const char* shots = getenv("MURRELIN_TEST_SHOTS");
        if (shots) savePng(frame(), std::string(shots) + "/" + name);
    });
}

// The view's pixels in a box round a client position.
std::vector<uint32_t> viewPixelsAround(POINT centre, int half) {
    std::vector<uint32_t> pixels;
    for (int y = centre.y - half; y <= centre.y + half; ++y)
        for (int x = centre.x - half; x <= centre.x + half; ++x) pixels.push_back(testsupport::clientPixel(view(), x, y));
    return pixels;
}

// Every fifth pixel each way: finer than a marker, and quick to read.
std::vector<uint32_t> wholeView() {
    RECT client;
    GetClientRect(view(), &client);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < client.bottom; y += 5)
        for (int x = 0; x < client.right; x += 5) pixels.push_back(testsupport::clientPixel(view(), x, y));
    return pixels;
}

std::string littleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

// One block of a compressed .x body: its sizes, "CK" and the raw deflate data.
std::string msZipBlock(const std::string& plain) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&z, static_cast<uLong>(plain.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(&packed[0]);
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(packed.size() - z.avail_out);
    deflateEnd(&z);
    return littleEndian(static_cast<uint32_t>(plain.size()), 2) + littleEndian(static_cast<uint32_t>(packed.size() + 2), 2) +
           "CK" + packed;
}

// A compressed .x file of some kilobytes: a triangle, then blank blocks that inflate
// to many megabytes, four gigabytes declared.
std::string inflatingXFile(int blocks) {
    const std::string triangle = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    std::string file = "xof 0303tzip0032" + littleEndian(0xFFFFFFFFu, 4) +
                       msZipBlock(triangle + std::string(32768 - triangle.size(), ' '));
    const std::string blank = msZipBlock(std::string(32768, ' '));
    for (int i = 1; i < blocks; ++i) file += blank;
    return file;
}

class EditingLoop : public ProgramTest {
protected:
    // The textured grid mesh and its 256 x 256 image, then Open File.
    std::vector<Step> openTexturedGrid(bool checkered = false) {
        std::vector<Step> steps = {at("make the mesh and its image", [this, checkered] {
            if (checkered)
                writeCheckerBitmap(path("tex.bmp"), 256, 256, 32);
            else
                writeBitmap(path("tex.bmp"), 256, 256, kImageColour);
            ASSERT_TRUE(writeGridMeshX(path("grid.x"), kGrid, "tex.bmp"));
        })};
        append(steps, openFile(path("grid.x")));
        return steps;
    }
    // The pane and mesh state that a refused file must leave alone.
    struct Kept {
        std::vector<PaneXY> points;
        int edges = 0;
        ID3DXMesh* mesh = nullptr;
        std::string meshName;
        int imageWidth = 0;
        std::vector<float> coords;
    };
    static Kept keep() {
        Kept k;
        k.points = panePoints();
        k.edges = paneEdgeCount();
        k.mesh = theApp.meshSlot.systemMesh;
        k.meshName = theApp.meshFileName;
        k.imageWidth = theApp.imageGroup->getActiveBitmap()->getWidth();
        k.coords = meshTexCoords(theApp.meshSlot.systemMesh);
        return k;
    }
    static void expectKept(const Kept& k, const std::string& what) {
        const std::vector<PaneXY> now = panePoints();
        ASSERT_EQ(now.size(), k.points.size()) << what;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].x, k.points[i].x) << what << " point " << i;
            EXPECT_EQ(now[i].y, k.points[i].y) << what << " point " << i;
        }
        EXPECT_EQ(paneEdgeCount(), k.edges) << what;
        EXPECT_EQ(theApp.meshSlot.systemMesh, k.mesh) << what;
        EXPECT_NE(theApp.meshSlot.deviceMesh, nullptr) << what;
        EXPECT_EQ(theApp.meshFileName, k.meshName) << what;
        EXPECT_EQ(theApp.imageGroup->getActiveBitmap()->getWidth(), k.imageWidth) << what;
        EXPECT_EQ(meshTexCoords(theApp.meshSlot.systemMesh), k.coords) << what;
    }
};

TEST_F(EditingLoop, AnOpenedTexturedMeshPutsItsPointsOnTheImageAndDrawsTheMesh) {
    std::vector<Step> steps = openTexturedGrid();
    steps.push_back(at("look", [this] {
        const std::vector<PaneXY> points = panePoints();
        ASSERT_EQ(points.size(), 25u);
        EXPECT_EQ(points[0].x, 128.0f);
        EXPECT_EQ(points[0].y, 320.0f) << "v = 0.25 lies in the second row of tiles";
        EXPECT_EQ(paneEdgeCount(), kGridEdges);
        EXPECT_EQ(testsupport::clientPixel(pane(), 20, 60), kImageColour) << "the pane shows the image";
        RECT client;
        GetClientRect(view(), &client);
        const uint32_t middle = testsupport::clientPixel(view(), client.right / 2, client.bottom / 2);
        EXPECT_NE(middle, 0x0000FFu) << "the mesh covers the middle of the view";
        EXPECT_NE(theApp.textures[0], nullptr) << "the material's image is its texture";
        char folder[512];
        GetCurrentDirectoryA(sizeof folder, folder);
        EXPECT_EQ(std::string(theApp.initialDirectory), this->folder) << "the folder of a '/' path";
        EXPECT_EQ(std::filesystem::path(folder), std::filesystem::path(this->folder));
    }));
    steps.push_back(shot("opened.png"));
    play(steps);
}

// Before any image is open the pane shows its class's hatch: the window is erased when shown.
TEST_F(EditingLoop, ThePaneIsHatchedFromTheStart) {
    play({at("the empty pane", [] {
        RECT client;
        GetClientRect(pane(), &client);
        int hatch = 0, gap = 0, other = 0;
        for (int y = 40; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const uint32_t p = testsupport::clientPixel(pane(), x, y);
                if (p == 0x0000BEu) ++hatch;
                else if (p == 0xFFFFFFu) ++gap;
                else ++other;
            }
        // A diagonal cross sets 16 pixels of every 8 x 8 cell; the gaps take the DC's white.
        EXPECT_NEAR(static_cast<double>(hatch) / (hatch + gap), 16.0 / 64.0, 0.01);
        EXPECT_EQ(other, 0);
    })});
}


SIZE viewSize() {
    RECT client;
    GetClientRect(view(), &client);
    return SIZE{client.right, client.bottom};
}

// However the frame changes size, the view shows the scene again before the next input,
// never its white background.
TEST_F(EditingLoop, TheViewShowsTheSceneAfterEveryResize) {
    struct Case {
        const char* name;
        std::vector<Step> change;
        bool sizes = true;  // the view's size changes
    };
    auto sizeBy = [](const char* what, int width, int height) {
        return at(what, [width, height] {
            SetWindowPos(frame(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
    };
    auto show = [](const char* what, int how) { return at(what, [how] { ShowWindow(frame(), how); }); };
    std::vector<Case> cases = {
        {"a drag of the frame's corner", scenario(std::string("resize ") + kFrame + " 900 800\n")},
        {"a drag shrinking it", scenario(std::string("resize ") + kFrame + " 500 450 steps=2\n")},
        // The display's own frame dragged, as the display brackets it.
        {"the middle of a drag", {at("enter", [] { plat::user::beginSizeMove(frame()); }), sizeBy("size", 800, 760)}},
        {"its end", {at("exit", [] { plat::user::endSizeMove(frame()); })}, false},
        {"a size set by a program", {sizeBy("size", 650, 600)}},
        {"a maximise", {show("maximise", SW_MAXIMIZE)}},
        {"a restore", {show("restore", SW_RESTORE)}},
        {"a restore after a minimise", {show("minimise", SW_MINIMIZE), show("restore", SW_RESTORE)}, false},
    };
    std::vector<Step> steps = openTexturedGrid();
    for (Case& c : cases) {
        auto before = std::make_shared<SIZE>();
        const std::string name = c.name;
        const bool sizes = c.sizes;
        steps.push_back(at("size before " + name, [before] { *before = viewSize(); }));
        append(steps, c.change);
        append(steps, scenario("wait-idle\n"));
        steps.push_back(at("the view after " + name, [before, name, sizes] {
            const SIZE now = viewSize();
            EXPECT_EQ(now.cx != before->cx || now.cy != before->cy, sizes) << name << ": the view's size";
            EXPECT_EQ(whiteInView(), 0) << name << ": the view is white where the scene should be";
            // The framework's paint mark (client 30,30 to 40,40) lies over the scene until the
            // loop presents again, which it does at once unless paused by a size-move.
            const bool paused = name == "the middle of a drag";
            EXPECT_EQ(theApp.active, !paused) << name;
            EXPECT_EQ(testsupport::clientPixel(view(), 35, 35) == 0, paused) << name << ": the loop presents again";
        }));
        steps.push_back(shot("resized.png"));
    }
    play(steps);
}

TEST_F(EditingLoop, AMovedPointIsSavedConvertedAndReopensOnTheSamePixel) {
    std::vector<Step> steps = openTexturedGrid();
    append(steps, saveAs(path("same.x")));
    steps.push_back(at("unedited round trip", [this] {
        const std::vector<float> before = texCoordsInFile(path("grid.x")), after = texCoordsInFile(path("same.x"));
        ASSERT_EQ(before.size(), after.size());
        EXPECT_EQ(memcmp(before.data(), after.data(), before.size() * sizeof(float)), 0) << "bit for bit";
    }));
    steps.push_back(dragPoint({128, 320}, {138, 330}));
    steps.push_back(at("moved", [] {
        EXPECT_EQ(panePoints()[0].x, 138.0f);
        EXPECT_EQ(panePoints()[0].y, 330.0f);
    }));
    append(steps, saveAs(path("moved.x")));
    POINT* before = new POINT();
    steps.push_back(at("the file", [this, before] {
        const std::vector<float> coords = texCoordsInFile(path("moved.x"));
        ASSERT_GE(coords.size(), 2u);
        EXPECT_EQ(coords[0], 138.0f / 256.0f);
        EXPECT_EQ(coords[1], 330.0f / 256.0f - 1.0f);
        *before = paneClientOf(panePoints()[0]);
    }));
    append(steps, openFile(path("moved.x")));
    steps.push_back(at("reopened", [before] {
        const POINT now = paneClientOf(panePoints()[0]);
        EXPECT_EQ(now.x, before->x);
        EXPECT_EQ(now.y, before->y);
        delete before;
    }));
    play(steps);
}

// Save As into a folder that does not exist yet: the dialog's "Create New Folder" makes it,
// the name typed over "New Folder" names it, Enter goes into it and the mesh is saved there.
TEST_F(EditingLoop, SaveAsIntoAFolderMadeInTheDialog) {
    std::vector<Step> steps = openTexturedGrid();
    steps.push_back(dragPoint({128, 320}, {138, 330}));
    append(steps, scenario(std::string("menu ") + kFrame + " \"File/Save As\"\n"
                           "wait-window [class=#32770 text=\"Save Mesh File\"] as=save\n"
                           "click [id=0xA002 in=save] 20 7\n"
                           "type meshes\n"
                           "key enter\n"
                           "key enter\n"
                           "key alt+n\n"
                           "type model.x\n"
                           "key enter\n"
                           "expect-gone save\n"
                           "wait-idle\n"));
    steps.push_back(at("saved in the new folder", [this] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("meshes/model.x"));
        const std::vector<float> coords = texCoordsInFile(path("meshes/model.x"));
        ASSERT_GE(coords.size(), 2u);
        EXPECT_EQ(coords[0], 138.0f / 256.0f) << "the moved point";
        EXPECT_EQ(coords[1], 330.0f / 256.0f - 1.0f);
        EXPECT_FALSE(std::filesystem::exists(path("New Folder")));
    }));
    play(steps);
}

TEST_F(EditingLoop, PlaneSelectCancelledKeepsThePointsAndOkMapsOntoThePlane) {
    std::vector<Step> steps = openTexturedGrid(true);
    Kept* kept = new Kept();
    steps.push_back(at("before", [kept] { *kept = keep(); }));
    append(steps, menu("Options/Map Texture Coordinates to image..."));
    append(steps, scenario("answer-dialog \"Plane Select\" \"Cancel\"\nwait-idle\n"));
    steps.push_back(at("cancelled", [kept] {
        const std::vector<PaneXY> now = panePoints();
        ASSERT_EQ(now.size(), kept->points.size());
        EXPECT_EQ(now[0].x, kept->points[0].x);
        EXPECT_EQ(now[0].y, kept->points[0].y);
        EXPECT_EQ(paneEdgeCount(), kept->edges);
        EXPECT_EQ(planeChoice, 0);
        delete kept;
    }));
    append(steps, menu("Options/Map Texture Coordinates to image..."));
    steps.push_back(clickInDialog("Plane Select", IDC_PLANE_XY));
    append(steps, scenario("answer-dialog \"Plane Select\" \"OK\"\nanswer-box OK text=\"xy\"\nwait-idle\n"));
    steps.push_back(at("mapped", [] {
        const std::vector<PaneXY> now = panePoints();
        ASSERT_EQ(now.size(), 25u);
        EXPECT_EQ(now[0].x, 0.0f);
        EXPECT_EQ(now[0].y, 0.0f);
        EXPECT_EQ(now[24].x, 256.0f);
        EXPECT_EQ(now[24].y, 256.0f);
        // The update the command asked for wrote u = x / W, v = y / H.
        const std::vector<float> coords = meshTexCoords(theApp.meshSlot.deviceMesh);
        EXPECT_EQ(coords[0], 0.0f);
        EXPECT_EQ(coords[48], 1.0f);
        EXPECT_EQ(coords[49], 1.0f);
    }));
    // An edited mapping for the eye: the middle row pulled to the right.
    steps.push_back(clickPoint({128, 128}));
    steps.push_back(dragPoint({128, 128}, {168, 148}));
    steps.push_back(at("update the mesh", [] { SendMessageA(pane(), WM_COMMAND, IDM_UPDATEMESH, 0); }));
    append(steps, scenario("menu " + std::string(kFrame) + " \"Options/Select All\"\nwait-idle\nwait 200\n"));
    steps.push_back(shot("mapped.png"));
    play(steps);
}

TEST_F(EditingLoop, OptionsAreReadAndKeptAndTheAutomaticUpdateDecidesWhenTheMeshFollows) {
    std::vector<Step> steps = openTexturedGrid();
    append(steps, menu("Options/Options..."));
    append(steps, scenario("answer-dialog \"Options\" \"OK\"\nwait-idle\n"));
    std::vector<float>* before = new std::vector<float>[2];
    steps.push_back(at("kept", [before] {
        EXPECT_EQ(repeatHorizontal, 2);
        EXPECT_EQ(repeatVertical, 2);
        EXPECT_EQ(lineColourIndex, 0);
        EXPECT_EQ(autoUpdateMesh, 0);
        before[0] = meshTexCoords(theApp.meshSlot.systemMesh);
        before[1] = meshTexCoords(theApp.meshSlot.deviceMesh);
    }));
    steps.push_back(dragPoint({128, 320}, {148, 340}));
    steps.push_back(at("off: the mesh stays", [before] {
        EXPECT_EQ(meshTexCoords(theApp.meshSlot.systemMesh), before[0]);
        EXPECT_EQ(meshTexCoords(theApp.meshSlot.deviceMesh), before[1]);
    }));
    append(steps, menu("Options/Options..."));
    steps.push_back(clickInDialog("Options", IDC_AUTO_UPDATE));
    append(steps, scenario("answer-dialog \"Options\" \"OK\"\nwait-idle\n"));
    steps.push_back(dragPoint({148, 340}, {158, 360}));
    steps.push_back(at("on: both copies follow", [before] {
        EXPECT_EQ(autoUpdateMesh, 1);
        const std::vector<float> system = meshTexCoords(theApp.meshSlot.systemMesh);
        EXPECT_EQ(system[0], 158.0f / 256.0f);
        EXPECT_EQ(system[1], 360.0f / 256.0f);
        EXPECT_EQ(meshTexCoords(theApp.meshSlot.deviceMesh), system) << "the drawn copy is current";
        delete[] before;
    }));
    play(steps);
}

// A step on the open Options dialog's line colour box and its dropped list (null when
// not dropped); it waits for the dialog.
Step onColourBox(const std::string& what, std::function<void(HWND combo, HWND list)> act) {
    return Step{what, [act](std::string*) {
                    WindowQuery query;
                    query.className = "#32770";
                    query.text = "Options";
                    HWND dialog = findWindow(query);
                    if (!dialog) return StepResult::Again;
                    WindowQuery dropped;
                    dropped.className = "ComboLBox";
                    act(GetDlgItem(dialog, IDC_LINE_COLOUR), findWindow(dropped));
                    return StepResult::Done;
                }};
}

int comboTop(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETTOPINDEX, 0, 0)); }
int comboSelection(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
bool comboDropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
std::string comboText(HWND combo) {
    char text[64] = "";
    GetWindowTextA(combo, text, sizeof text);
    return text;
}
// The field's drop button, at the right end of the box.
POINT dropButton(HWND combo) {
    RECT r;
    GetClientRect(combo, &r);
    return POINT{r.right - 6, r.bottom / 2};
}

// The pane's pixels in the colour of green edges.
int greenInPane() {
    RECT client;
    GetClientRect(pane(), &client);
    int green = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) green += testsupport::clientPixel(pane(), x, y) == 0x00FF00u;
    return green;
}

// "Line Color:" drops a list of two rows with a scroll bar; the bar, the wheel and the
// keys each reach "Blue", the last of the four; a colour typed into the field is taken
// when it names an entry, and a name that is none gives no colour.
TEST_F(EditingLoop, TheLineColourListReachesEveryColourAndTakesATypedName) {
    std::vector<Step> steps = openTexturedGrid();
    append(steps, menu("Options/Options..."));
    steps.push_back(onColourBox("drop the list", [](HWND combo, HWND) { click(combo, dropButton(combo)); }));
    steps.push_back(shot("colour-list-dropped.png"));
    steps.push_back(onColourBox("two rows and a bar", [](HWND combo, HWND list) {
        ASSERT_NE(list, nullptr);
        RECT lc;
        GetClientRect(list, &lc);
        EXPECT_EQ(lc.bottom / SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 2) << "the box's 30 units hold two rows";
        EXPECT_EQ(comboTop(combo), 0);
        const char* shots = getenv("MURRELIN_TEST_SHOTS");
        if (shots) {
            RECT area;
            GetWindowRect(GetParent(combo), &area);
            gallery::savePicture(std::string(shots) + "/colour-list.png", area, {GetParent(combo), list});
        }
        // The bar's down arrow, twice: the list stays open and ends at its last rows.
        click(list, POINT{lc.right - 3, lc.bottom - 3});
    }));
    steps.push_back(onColourBox("the arrow again", [](HWND, HWND list) {
        RECT lc;
        GetClientRect(list, &lc);
        click(list, POINT{lc.right - 3, lc.bottom - 3});
    }));
    steps.push_back(onColourBox("the bar reached the end", [](HWND combo, HWND list) {
        EXPECT_TRUE(comboDropped(combo));
        EXPECT_EQ(comboTop(combo), 2);
        RECT lc;
        GetClientRect(list, &lc);
        click(list, POINT{5, lc.bottom - 4});  // the last row
    }));
    steps.push_back(onColourBox("Blue by the bar", [](HWND combo, HWND) {
        EXPECT_FALSE(comboDropped(combo));
        EXPECT_EQ(comboSelection(combo), 3);
        EXPECT_EQ(comboText(combo), "Blue");
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        click(combo, dropButton(combo));
    }));
    steps.push_back(onColourBox("the wheel down", [](HWND combo, HWND list) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(comboTop(combo), 0);
        scroll(list, POINT{10, 10}, -3);
    }));
    steps.push_back(onColourBox("the wheel up", [](HWND combo, HWND list) {
        EXPECT_EQ(comboTop(combo), 2) << "the wheel shows the last rows";
        scroll(list, POINT{10, 10}, 3);
    }));
    steps.push_back(onColourBox("the keys down", [](HWND combo, HWND) {
        EXPECT_EQ(comboTop(combo), 0);
        for (int i = 0; i < 3; ++i) pressKey(VK_DOWN);
    }));
    steps.push_back(onColourBox("Blue by the keys", [](HWND combo, HWND) {
        EXPECT_TRUE(comboDropped(combo));
        EXPECT_EQ(comboSelection(combo), 3);
        EXPECT_EQ(comboTop(combo), 2);
        pressKey(VK_RETURN);
    }));
    steps.push_back(onColourBox("typed over the chosen colour", [](HWND combo, HWND) {
        EXPECT_FALSE(comboDropped(combo)) << "Enter closed the list and left the dialog open";
        EXPECT_EQ(comboText(combo), "Blue");
        typeText("Green");
    }));
    steps.push_back(onColourBox("the field took the name", [](HWND combo, HWND) {
        EXPECT_EQ(comboText(combo), "Green");
        EXPECT_EQ(comboSelection(combo), 2) << "a typed entry's name selects it";
    }));
    append(steps, scenario("answer-dialog \"Options\" \"OK\"\nwait-idle\n"));
    steps.push_back(at("green edges", [] {
        EXPECT_EQ(lineColourIndex, 2);
        EXPECT_GT(greenInPane(), 0) << "the pane draws the edges green";
    }));
    append(steps, menu("Options/Options..."));
    steps.push_back(onColourBox("focus the field", [](HWND combo, HWND) {
        EXPECT_EQ(comboText(combo), "Green");
        click(combo, dropButton(combo));
    }));
    steps.push_back(onColourBox("close it", [](HWND, HWND) { pressKey(VK_ESCAPE); }));
    steps.push_back(onColourBox("type a name that is no entry", [](HWND combo, HWND) {
        EXPECT_FALSE(comboDropped(combo));
        typeText("Purple");
    }));
    steps.push_back(onColourBox("no entry", [](HWND combo, HWND) {
        EXPECT_EQ(comboText(combo), "Purple");
        EXPECT_EQ(comboSelection(combo), CB_ERR);
    }));
    append(steps, scenario("answer-dialog \"Options\" \"OK\"\nwait-idle\n"));
    steps.push_back(at("no colour", [] {
        EXPECT_EQ(lineColourIndex, -1);
        EXPECT_EQ(paneEdgeCount(), kGridEdges) << "the pane still draws its edges";
        EXPECT_EQ(testsupport::clientPixel(pane(), 20, 60), kImageColour);
    }));
    steps.push_back(shot("colour-typed.png"));
    play(steps);
}

TEST_F(EditingLoop, A3dsModelSavedAndReopenedKeepsItsPointsAndItsTexture) {
    std::vector<Step> steps = openTexturedGrid();
    steps.push_back(dragPoint({128, 320}, {100, 300}));
    steps.push_back(at("refresh", [] { SendMessageA(pane(), WM_COMMAND, IDM_UPDATEMESH, 0); }));
    append(steps, scenario("wait-idle\n"));
    append(steps, saveAs(path("GRID.3DS")));
    std::vector<PaneXY>* before = new std::vector<PaneXY>();
    steps.push_back(at("saved", [this, before] {
        const std::vector<unsigned char> bytes = fileBytes(path("GRID.3DS"));
        ASSERT_GE(bytes.size(), 6u);
        EXPECT_EQ(bytes[0], 0x4D);
        EXPECT_EQ(bytes[1], 0x4D);
        *before = panePoints();
    }));
    append(steps, openFile(path("GRID.3DS")));
    steps.push_back(at("reopened", [before] {
        const std::vector<PaneXY> now = panePoints();
        ASSERT_EQ(now.size(), before->size());
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_FLOAT_EQ(now[i].x, (*before)[i].x) << i;
            EXPECT_FLOAT_EQ(now[i].y, (*before)[i].y) << i;
        }
        EXPECT_EQ(paneEdgeCount(), kGridEdges);
        EXPECT_NE(theApp.textures[0], nullptr);
        EXPECT_EQ(testsupport::clientPixel(pane(), 20, 60), kImageColour);
        delete before;
    }));
    play(steps);
}

TEST_F(EditingLoop, OpenBitmapTexturesTheMeshAndCloseBitmapEmptiesThePaneOnly) {
    std::vector<Step> steps = {at("make an untextured mesh and an image", [this] {
        writeBitmap(path("tex.bmp"), 64, 32, kImageColour);
        ASSERT_TRUE(writeGridMeshX(path("plain.x"), kGrid, ""));
    })};
    append(steps, openFile(path("plain.x")));
    steps.push_back(at("untextured", [] {
        EXPECT_EQ(panePoints().size(), 0u);
        EXPECT_EQ(theApp.textures[0], nullptr);
    }));
    append(steps, scenario("answer-file " + quoted(path("tex.bmp")) + "\nmenu " + kFrame +
                           " \"File/Open Bitmap\"\nwait-idle\n"));
    steps.push_back(at("opened", [] {
        EXPECT_NE(theApp.textures[0], nullptr);
        EXPECT_EQ(theApp.imageGroup->getActiveBitmap()->getWidth(), 64);
        EXPECT_STREQ(TitleOfPath(textureFileName.get()), "tex.bmp");
        RedrawWindow(pane(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(testsupport::clientPixel(pane(), 10, 40), kImageColour);
    }));
    append(steps, menu("File/Close Bitmap"));
    steps.push_back(at("closed", [] {
        EXPECT_EQ(panePoints().size(), 0u);
        EXPECT_EQ(paneEdgeCount(), 0);
        EXPECT_EQ(textureFileName.get(), nullptr);
        EXPECT_NE(testsupport::clientPixel(pane(), 10, 40), kImageColour);
        EXPECT_NE(theApp.textures[0], nullptr) << "the mesh keeps its texture";
    }));
    play(steps);
}

// The toolbar's pixels, along a line through its buttons.
std::vector<uint32_t> toolbarPixels() {
    HWND toolbar = FindWindowExA(pane(), nullptr, "ToolbarWindow32", nullptr);
    std::vector<uint32_t> pixels;
    if (!toolbar) return pixels;
    RECT client;
    GetClientRect(toolbar, &client);
    for (int y = 0; y < client.bottom; y += 3)
        for (int x = 0; x < client.right; x += 2) pixels.push_back(testsupport::clientPixel(toolbar, x, y));
    return pixels;
}

TEST_F(EditingLoop, AnImageThePaneRefusesChangesNothingAndSaysWhy) {
    std::vector<Step> steps = openTexturedGrid();
    steps.push_back(at("damaged images", [this] {
        const unsigned char cutRle[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 4, 0,
                                        0, 0, 1, 0, 8, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 9, 1, 2};
        std::ofstream(path("cut.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(cutRle), sizeof cutRle);
        std::ofstream(path("short.pgm"), std::ios::binary) << "P5 64 64 255\n" << std::string(100, 'x');
        std::ofstream(path("notes.txt")) << "not an image";
    }));
    steps.push_back(dragPoint({128, 320}, {140, 300}));
    struct Before {
        Kept kept;
        IDirect3DTexture9* texture = nullptr;
        std::string textureName;
        std::vector<uint32_t> toolbar;
    };
    Before* before = new Before();
    steps.push_back(at("before", [before] {
        before->kept = keep();
        before->texture = theApp.textures[0];
        before->textureName = textureFileName.get();
        before->toolbar = toolbarPixels();
        ASSERT_FALSE(before->toolbar.empty());
    }));
    const struct {
        const char* file;
        const char* reason;
    } refused[] = {{"cut.bmp", "the compressed data ends inside a run"},
                   {"short.pgm", "the file ends before its last pixel"},
                   {"notes.txt", "only .bmp and .pgm files can be shown"}};
    for (const auto& r : refused) {
        append(steps, scenario("answer-file " + quoted(path(r.file)) + "\nmenu " + kFrame +
                               " \"File/Open Bitmap\"\nwait-idle\n"));
        append(steps, scenario("answer-box OK contains=" + quoted(r.reason) + "\nwait-idle\n"));
        steps.push_back(at(std::string("after ") + r.file, [before, r] {
            expectKept(before->kept, r.file);
            EXPECT_EQ(theApp.textures[0], before->texture) << r.file << ": the texture stays";
            EXPECT_EQ(textureFileName.get(), before->textureName) << r.file;
            EXPECT_EQ(testsupport::clientPixel(pane(), 20, 60), kImageColour) << r.file << ": the image stays";
            EXPECT_EQ(toolbarPixels(), before->toolbar) << r.file << ": the toolbar is not painted over";
        }));
    }
    steps.push_back(at("done", [before] { delete before; }));
    play(steps);
}

TEST_F(EditingLoop, SaveNamesChooseTheirFormatByTheirEnding) {
    std::vector<Step> steps = openTexturedGrid();
    append(steps, saveAs(path("copy.max")));
    append(steps, scenario("answer-file " + quoted(path("copy.obj")) + "\nanswer-file cancel\nmenu " + kFrame +
                           " \"File/Save As\"\nanswer-box OK contains=\".x or .3ds\"\nwait-idle\n"));
    append(steps, saveAs(path("copy.3dS")));
    append(steps, saveAs(path("copy.3ds.x")));
    steps.push_back(at("the files", [this] {
        EXPECT_EQ(texCoordsInFile(path("copy.max")).size(), 50u) << ".max ends in x: a .x file";
        EXPECT_FALSE(std::filesystem::exists(path("copy.obj"))) << "nothing written for .obj: a box, then the dialog";
        EXPECT_EQ(fileBytes(path("copy.3dS")).at(0), 0x4D) << "any case of 3ds";
        EXPECT_EQ(texCoordsInFile(path("copy.3ds.x")).size(), 50u);
    }));
    play(steps);
}

TEST_F(EditingLoop, FilesThatCannotBeReadAreRefusedWithABoxAndNothingIsLost) {
    std::vector<Step> steps = openTexturedGrid();
    append(steps, saveAs(path("model.3ds")));
    steps.push_back(at("damage copies", [this] {
        std::filesystem::copy_file(path("grid.x"), path("cut.x"));
        truncateFile(path("cut.x"), fileBytes(path("cut.x")).size() / 2);
        std::ofstream(path("text.x")) << "xof 0303txt 0032\nMesh { 3; 1.0; oops";
        std::filesystem::copy_file(path("model.3ds"), path("cut.3ds"));
        truncateFile(path("cut.3ds"), fileBytes(path("cut.3ds")).size() / 2);
        const unsigned char empty[6] = {0x4D, 0x4D, 6, 0, 0, 0};
        std::ofstream(path("empty.3ds"), std::ios::binary).write(reinterpret_cast<const char*>(empty), 6);
        std::ofstream(path("inflating.x"), std::ios::binary) << inflatingXFile(2048);
    }));
    steps.push_back(dragPoint({128, 320}, {140, 300}));
    Kept* kept = new Kept();
    steps.push_back(at("before", [kept] { *kept = keep(); }));
    const struct {
        const char* file;
        const char* box;
    } refused[] = {{"cut.x", "Error: Could not open file"},
                   {"text.x", "Error: Could not open file"},
                   {"inflating.x", "Error: Could not open file"},
                   {"cut.3ds", "Error: Could not open file"},
                   {"empty.3ds", "Error file is empty"}};
    for (const auto& r : refused) {
        // The moved point is not saved: the program asks first.
        append(steps, scenario("answer-file " + quoted(path(r.file)) + "\nmenu " + kFrame +
                               " \"File/Open File\"\nanswer-box No text=\"Save changes to model.3ds?\"\n"));
        append(steps, answerBox(r.box));
        steps.push_back(at(std::string("after ") + r.file, [kept, r] { expectKept(*kept, r.file); }));
    }
    steps.push_back(at("done", [kept] { delete kept; }));
    play(steps);
}

TEST_F(EditingLoop, AFailedSaveIsReportedAndARebuildKeepsTheEdits) {
    std::vector<Step> steps = openTexturedGrid();
    steps.push_back(at("folders in the way", [this] {
        std::filesystem::create_directory(path("taken.x"));
        std::filesystem::create_directory(path("taken.3ds"));
    }));
    steps.push_back(dragPoint({128, 320}, {150, 310}));
    append(steps, scenario("focus [class=\"D3D Window\"]\nkey ctrl+f\nwait-idle\nkey ctrl+f\nwait-idle\n"));
    steps.push_back(at("rebuilt twice", [] {
        ASSERT_EQ(panePoints().size(), 25u);
        EXPECT_EQ(panePoints()[0].x, 150.0f);
        EXPECT_NE(theApp.meshSlot.systemMesh, nullptr);
        EXPECT_NE(theApp.meshSlot.deviceMesh, nullptr);
    }));
    const std::string gridName = path("grid.x");
    const auto nameStays = [gridName](const std::string& after) {
        return at("the mesh keeps its name after " + after,
                  [gridName] { EXPECT_EQ(std::string(theApp.meshFileName), gridName); });
    };
    append(steps, saveAs(path("taken.x")));
    append(steps, answerBox("Error: the name is a folder"));
    steps.push_back(nameStays("a failed .x save"));
    append(steps, saveAs(path("taken.3ds")));
    append(steps, answerBox("Error: the name is a folder"));
    steps.push_back(nameStays("a failed .3ds save"));
    append(steps, scenario("answer-file " + quoted(path("notes.txt")) + "\nanswer-file cancel\nmenu " + kFrame +
                           " \"File/Save As\"\nanswer-box OK text=\"Meshes are saved as .x or .3ds files: choose a "
                           "name ending in .x or .3ds.\"\nwait-idle\n"));
    steps.push_back(nameStays("a wrong ending and Cancel"));
    // A rebuild now reads the mesh from its own name, not from one never written.
    append(steps, scenario("focus [class=\"D3D Window\"]\nkey ctrl+f\nwait-idle\nkey ctrl+f\nwait-idle\n"));
    steps.push_back(at("rebuilt after the failed saves", [] {
        ASSERT_EQ(panePoints().size(), 25u);
        EXPECT_EQ(panePoints()[0].x, 150.0f);
        EXPECT_NE(theApp.meshSlot.deviceMesh, nullptr);
    }));
    append(steps, saveAs(path("kept.x")));
    steps.push_back(at("the mesh takes the name it was saved under", [this] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("kept.x"));
    }));
    steps.push_back(at("the edit reached the file", [this] {
        const std::vector<float> coords = texCoordsInFile(path("kept.x"));
        ASSERT_GE(coords.size(), 2u);
        EXPECT_EQ(coords[0], 150.0f / 256.0f);
        EXPECT_EQ(coords[1], 310.0f / 256.0f - 1.0f);
    }));
    play(steps);
}

TEST_F(EditingLoop, MarkersAreDrawnAtTheSelectedPointsOnlyInEveryDrawingMode) {
    std::vector<Step> steps = openTexturedGrid();
    append(steps, scenario("wait 200\n"));
    struct Looks {
        std::vector<uint32_t> first, other, whole[3];
        POINT firstAt, otherAt;
    };
    Looks* looks = new Looks();
    steps.push_back(at("nothing selected", [looks] {
        looks->firstAt = viewClientOfVertex(0);
        looks->otherAt = viewClientOfVertex(12);
        looks->first = viewPixelsAround(looks->firstAt, 3);
        looks->other = viewPixelsAround(looks->otherAt, 3);
        EXPECT_TRUE(selectedPoints().empty());
    }));
    steps.push_back(clickPoint({128, 320}));
    append(steps, scenario("wait 200\n"));
    steps.push_back(at("point 0 selected", [looks] {
        EXPECT_EQ(selectedPoints(), std::vector<int>{0});
        EXPECT_NE(viewPixelsAround(looks->firstAt, 3), looks->first) << "a marker at vertex 0";
        EXPECT_EQ(viewPixelsAround(looks->otherAt, 3), looks->other) << "none at vertex 12";
    }));
    append(steps, menu("Options/Select All"));
    append(steps, scenario("wait 200\n"));
    steps.push_back(at("all selected", [looks] {
        EXPECT_NE(viewPixelsAround(looks->otherAt, 3), looks->other) << "a marker at vertex 12 too";
        looks->whole[0] = wholeView();
    }));
    append(steps, scenario("focus [class=\"D3D Window\"]\nkey ctrl+o\nwait-idle\nwait 200\n"));
    steps.push_back(at("one strip", [looks] {
        EXPECT_EQ(theApp.drawSingleStrip, 1u);
        looks->whole[1] = wholeView();
    }));
    append(steps, scenario("key ctrl+m\nwait-idle\nwait 200\n"));
    steps.push_back(at("many strips", [looks] {
        EXPECT_EQ(theApp.drawManyStrips, 1u);
        looks->whole[2] = wholeView();
        EXPECT_TRUE(looks->whole[1] == looks->whole[0]) << "one strip draws the lists' picture";
        EXPECT_TRUE(looks->whole[2] == looks->whole[0]) << "many strips draw the lists' picture";
        delete looks;
    }));
    append(steps, scenario("key ctrl+t\nwait-idle\n"));
    play(steps);
}

}  // namespace
