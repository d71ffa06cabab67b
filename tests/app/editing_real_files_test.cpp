// Editing meshes that come from other tools without losing work, from the menu
// of the running program: coordinates the file already has, the question before
// edits are dropped, save names, the file's own materials, Plane Select without
// a plane, and a selection that stays visible. Saved files are read back by
// assimp (texture coordinates) and by the X reader (materials).
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "ImageGroup.h"
#include "independent_reader.h"
#include "mesh_file_x.h"
#include "ProcessOptions.h"
#include "program_session.h"
#include "resource.h"
#include "surface_grid.h"

using namespace session;
using namespace plat::automation;

namespace {

// Fill colour of every bitmap makeImage writes. A pane pixel of this value shows that the image,
// not a blank pane, is drawn.
const uint32_t kImageColour = 0xC00000;
// Pixel value expected on both sides of a selected point's marker in the last test.
const uint32_t kSelectionGreen = 0x00FF00;
const int kGrid = 4;  // squares a side: 25 vertices, 32 triangles
// For kGrid = 4 this is 96 - 16 - 12 = 68: three edges for each of the 32 triangles, less kGrid
// squared and less kGrid times (kGrid - 1). Every opened grid must show exactly this
// paneEdgeCount().
const int kGridEdges = 3 * 2 * kGrid * kGrid - kGrid * kGrid - kGrid * (kGrid - 1);
// Reason given when a test that reads saved files back through assimp is skipped.
const char kAssimpMissing[] = "assimp (libassimp-dev) is needed to read the saved files back";
const char kSaveFormats[] = ".x or .3ds";
// The grid's vertex 0: position (-1, -1, 0), coordinate (0.5, 0.25), on a
// 256 x 256 image at (128, 256 + 64), as a .x file's coordinates lie.
const std::array<float, 3> kCorner = {-1.0f, -1.0f, 0.0f};
// Drags start from this point, and points[0] is compared with it after each open.
const PaneXY kCornerPoint = {128.0f, 320.0f};

// Vertices are numbered row by row, n + 1 to a row. For each square, a is its first corner and b
// the vertex one row on, and the square gives the triangles (a, b, a+1) and (b, b+1, a+1). For n =
// 4 the first square gives 0, 5, 1 and 5, 6, 1, and the whole grid gives 96 indices, which make 32
// faces.
std::vector<WORD> gridIndices(int n) {
    std::vector<WORD> indices;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const WORD a = static_cast<WORD>(j * (n + 1) + i), b = static_cast<WORD>(a + n + 1);
            indices.insert(indices.end(), {a, b, static_cast<WORD>(a + 1), b, static_cast<WORD>(b + 1),
                                           static_cast<WORD>(a + 1)});
        }
    return indices;
}

// Makes (n + 1) squared vertices in that row order, spread evenly over -1..1 in x and y at z = 0,
// with normal (0, 0, -1). u runs 0.5..0.75 with i and v runs 0.25..0.5 with j. For n = 4, vertex
// 24 lies at (1, 1, 0) with coordinate (0.75, 0.5), which the first test expects at pane point
// (192, 384).
std::vector<MeshFileVertex> gridVertices(int n) {
    std::vector<MeshFileVertex> vertices;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            vertices.push_back({-1.0f + 2.0f * i / n, -1.0f + 2.0f * j / n, 0.0f, 0.0f, 0.0f, -1.0f,
                                0.5f + 0.25f * i / n, 0.25f + 0.25f * j / n});
    return vertices;
}

// White diffuse colour, with every other colour and the power left at zero. An empty texture name
// writes the material untextured.
MeshFileMaterial material(const std::string& texture) {
    MeshFileMaterial m = {};
    m.colours.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m.texture = texture;
    return m;
}

// The grid with these materials: the first half of its faces takes material
// 0, the second half the last material.
bool writeGrid(const std::string& path, const std::vector<MeshFileMaterial>& materials) {
    const std::vector<WORD> indices = gridIndices(kGrid);
    const size_t faces = indices.size() / 3;
    std::vector<DWORD> attributes(faces, 0u);
    // With 32 faces, faces 16 to 31 take the last material. With a single material that index is
    // 0, so every face uses it.
    for (size_t f = faces / 2; f < faces; ++f) attributes[f] = static_cast<DWORD>(materials.size() - 1);
    // Goes through the overload that takes per-face attributes, on the program's own device.
    return writeMeshFileX(theApp.device, path, gridVertices(kGrid), indices, materials, attributes);
}

// Waits for the message box, checks what it says and that its buttons are
// these, and presses `button`.
Step answerQuestion(const std::string& text, const std::vector<std::string>& buttons, const std::string& button) {
    // Captures by value: the step runs after this function has returned, when references to its
    // arguments would dangle.
    return Step{"answer " + button + " to " + text, [=](std::string* error) {
                    HWND box = topMessageBox();
                    // While the question has not appeared, the step returns Again rather than
                    // failing.
                    if (!box) return StepResult::Again;
                    const std::string tree = windowTree(box);
                    EXPECT_EQ(messageBoxText(box), text) << tree;
                    // Each button is looked for by its text as windowTree prints it. A missing
                    // button fails the expectation, but the step goes on.
                    for (const std::string& b : buttons)
                        EXPECT_NE(tree.find("Button\" text=\"" + b + "\""), std::string::npos) << b << "\n" << tree;
                    // Only a missing button to press ends the step as Failed; the expectations
                    // above record failures without stopping it.
                    if (!answerMessageBox(box, button)) {
                        *error = "no button " + button;
                        return StepResult::Failed;
                    }
                    return StepResult::Done;
                }};
}

// Waits for the message box with this text and answers it with a key stroke.
Step keyToQuestion(const std::string& text, UINT key) {
    // Checks only the text, not the buttons, then presses `key` once. The tests use a mnemonic
    // such as 'N' to pick the answer.
    return Step{"key to " + text, [=](std::string*) {
                    HWND box = topMessageBox();
                    if (!box) return StepResult::Again;
                    EXPECT_EQ(messageBoxText(box), text);
                    pressKey(key);
                    return StepResult::Done;
                }};
}

Step expectNoBox(const std::string& when) {
    // `when` goes into both the step's name and the failure message, so each of the several uses
    // can be told apart.
    return at("no box " + when, [when] { EXPECT_EQ(topMessageBox(), nullptr) << when; });
}

// Each helper returns steps instead of acting on the program. A test builds one list, and play()
// runs it in order.
class RealFiles : public ProgramTest {
protected:
    std::vector<Step> makeImage(const std::string& name) {
        // 256 x 256 in kImageColour, written when the step is played, not when the list is built.
        return {at("make " + name, [this, name] { writeBitmap(path(name), 256, 256, kImageColour); })};
    }
    // A textured grid and its image, then Open File.
    std::vector<Step> openTexturedGrid() {
        std::vector<Step> steps = makeImage("tex.bmp");
        // One material, textured with tex.bmp by its bare name, so every face has an image and the
        // opened grid shows its points.
        steps.push_back(at("make grid.x", [this] { ASSERT_TRUE(writeGrid(path("grid.x"), {material("tex.bmp")})); }));
        append(steps, openFile(path("grid.x")));
        return steps;
    }
    // Assimp's reading of `saved` is that of `original`, except at the positions in `moved`.
    void expectSameCoordinates(const std::string& original, const std::string& saved,
                               const std::map<std::array<float, 3>, std::array<float, 2>>& moved = {}) {
        // Both files are read through assimp, so the check does not rest on the program's own
        // reader.
        const ReadBack before = readWithAssimp(path(original)), after = readWithAssimp(path(saved));
        ASSERT_TRUE(before.read) << before.error;
        ASSERT_TRUE(after.read) << after.error;
        // uvAt is keyed by position, so the sizes compare counts of distinct positions. Equal
        // sizes, plus every earlier position found again, mean the same set of positions.
        ASSERT_EQ(after.uvAt.size(), before.uvAt.size()) << saved;
        for (const auto& [position, uv] : before.uvAt) {
            const auto found = after.uvAt.find(position);
            ASSERT_NE(found, after.uvAt.end()) << saved;
            // Positions listed in `moved` expect the coordinate given there; every other position
            // must be unchanged. Values are compared exactly, not within a tolerance.
            const auto expected = moved.count(position) ? moved.at(position) : uv;
            EXPECT_EQ(found->second[0], expected[0]) << saved << " u at " << position[0] << "," << position[1];
            EXPECT_EQ(found->second[1], expected[1]) << saved << " v at " << position[0] << "," << position[1];
        }
    }
};

TEST_F(RealFiles, AnImageOpenedOverAMeshShowsTheMeshsOwnCoordinatesToEdit) {
    if (!assimpAvailable()) GTEST_SKIP() << kAssimpMissing;
    std::vector<Step> steps = makeImage("tex.bmp");
    // The material is untextured: the file names no image, so opening the file alone shows no
    // points.
    steps.push_back(at("make plain.x", [this] { ASSERT_TRUE(writeGrid(path("plain.x"), {material("")})); }));
    append(steps, openFile(path("plain.x")));
    steps.push_back(at("no image, no points", [] { EXPECT_TRUE(panePoints().empty()); }));
    // Opening an image over the mesh takes the coordinates the file already has. The 25 points
    // must sit where a textured load would put them.
    append(steps, openBitmap(path("tex.bmp")));
    steps.push_back(at("points at the coordinates", [this] {
        const std::vector<PaneXY> points = panePoints();
        ASSERT_EQ(points.size(), 25u);
        EXPECT_EQ(points[0].x, kCornerPoint.x);
        EXPECT_EQ(points[0].y, kCornerPoint.y) << "where a textured load puts v = 0.25";
        EXPECT_EQ(points[24].x, 192.0f);
        EXPECT_EQ(points[24].y, 384.0f);
        EXPECT_EQ(paneEdgeCount(), kGridEdges);
        // The mesh's coordinates must still equal the file's after the image is opened.
        EXPECT_EQ(meshTexCoords(theApp.meshSlot.systemMesh), texCoordsInFile(path("plain.x")))
            << "opening an image changes no coordinate";
    }));
    append(steps, saveAs(path("same.x")));
    // A save with no edit must read back as the original.
    steps.push_back(at("unedited", [this] { expectSameCoordinates("plain.x", "same.x"); }));
    // 16 pixels right and 32 down on the 256 x 256 image.
    steps.push_back(dragPoint(kCornerPoint, {kCornerPoint.x + 16.0f, kCornerPoint.y + 32.0f}));
    append(steps, saveAs(path("moved.x")));
    steps.push_back(at("edited", [this] {
        const std::array<float, 2> corner = readWithAssimp(path("plain.x")).uvAt.at(kCorner);
        const std::array<float, 2> moved = readWithAssimp(path("moved.x")).uvAt.at(kCorner);
        EXPECT_FLOAT_EQ(moved[0], corner[0] + 0.0625f);
        // Only the size of the v step is checked, so the test holds whichever way the saved v
        // runs.
        EXPECT_FLOAT_EQ(std::abs(moved[1] - corner[1]), 0.125f);
        // Every other position must keep its coordinate, because the drag moved one vertex.
        expectSameCoordinates("plain.x", "moved.x", {{kCorner, moved}});
    }));
    play(steps);
}

TEST_F(RealFiles, AnyTexturedMaterialBringsPointsAndAnUntexturedOneKeepsTheImage) {
    std::vector<Step> steps = makeImage("tex.bmp");
    steps.push_back(at("make the meshes", [this] {
        // second.x textures only its second material, and first.x only its first. writeGrid gives
        // each material half the faces, so each file has both textured and untextured faces.
        ASSERT_TRUE(writeGrid(path("second.x"), {material(""), material("tex.bmp")}));
        ASSERT_TRUE(writeGrid(path("first.x"), {material("tex.bmp"), material("")}));
    }));
    // first.x opens over second.x, so the second pass also covers an open that replaces a mesh
    // already showing the image.
    for (const char* file : {"second.x", "first.x"}) {
        append(steps, openFile(path(file)));
        steps.push_back(at(std::string("opened ") + file, [file] {
            // Forces an immediate repaint so the pixel read next shows the opened file, not an
            // earlier frame.
            RedrawWindow(pane(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            EXPECT_EQ(testsupport::clientPixel(pane(), 20, 60), kImageColour) << file << ": the image is shown";
            ASSERT_EQ(panePoints().size(), 25u) << file;
            EXPECT_EQ(panePoints()[0].x, kCornerPoint.x) << file;
            EXPECT_EQ(panePoints()[0].y, kCornerPoint.y) << file;
            EXPECT_EQ(paneEdgeCount(), kGridEdges) << file;
        }));
    }
    play(steps);
}

TEST_F(RealFiles, EditsAreNotDroppedWithoutAQuestion) {
    const std::string question = "Save changes to grid.x?";
    const std::vector<std::string> buttons = {"&Yes", "&No", "Cancel"};
    const PaneXY moved = {kCornerPoint.x + 20.0f, kCornerPoint.y + 10.0f};
    std::vector<Step> steps = openTexturedGrid();
    // Opening the same file over an unedited mesh must ask nothing.
    append(steps, openFile(path("grid.x")));
    steps.push_back(expectNoBox("opening over an unedited mesh"));

    steps.push_back(dragPoint(kCornerPoint, moved));
    // Escape in the 3D window is the first of four ways of leaving the mesh tried here. Each must
    // ask the same question, and Cancel must leave the program and the edit as they were.
    append(steps, scenario("focus [class=\"D3D Window\"]\nkey escape\n"));
    steps.push_back(answerQuestion(question, buttons, "Cancel"));
    // Posting SC_CLOSE acts like the window's close button, without waiting for the program to
    // handle it.
    steps.push_back(at("close button", [] { PostMessageA(frame(), WM_SYSCOMMAND, SC_CLOSE, 0); }));
    steps.push_back(answerQuestion(question, buttons, "Cancel"));
    append(steps, scenario(std::string("menu ") + kFrame + " \"File/Exit\"\n"));
    steps.push_back(answerQuestion(question, buttons, "Cancel"));
    append(steps, scenario(std::string("menu ") + kFrame + " \"File/Open File\"\n"));
    steps.push_back(answerQuestion(question, buttons, "Cancel"));
    steps.push_back(at("stayed, edit kept", [moved] {
        ASSERT_NE(frame(), nullptr);
        ASSERT_EQ(panePoints().size(), 25u);
        EXPECT_EQ(panePoints()[0].x, moved.x);
        EXPECT_EQ(panePoints()[0].y, moved.y);
    }));

    // No: the other file opens and the edit is gone.
    append(steps, scenario("answer-file " + quoted(path("grid.x")) + "\nmenu " + kFrame + " \"File/Open File\"\n"));
    steps.push_back(answerQuestion(question, buttons, "No"));
    steps.push_back(at("opened again", [] {
        ASSERT_EQ(panePoints().size(), 25u);
        // Point 0 is back at kCornerPoint.x: the file was read again, and the drag was dropped.
        EXPECT_EQ(panePoints()[0].x, kCornerPoint.x);
    }));
    // A fresh open clears the edited state, so nothing more is asked.
    steps.push_back(expectNoBox("after a fresh open"));

    // The same by the keyboard: N, the mnemonic of "&No".
    steps.push_back(dragPoint(kCornerPoint, moved));
    append(steps, scenario("answer-file " + quoted(path("grid.x")) + "\nmenu " + kFrame + " \"File/Open File\"\n"));
    // The same question, answered by the mnemonic key instead of a click.
    steps.push_back(keyToQuestion(question, 'N'));
    steps.push_back(at("opened again after the key", [] {
        ASSERT_EQ(panePoints().size(), 25u);
        EXPECT_EQ(panePoints()[0].x, kCornerPoint.x);
    }));
    steps.push_back(expectNoBox("after the key"));

    // Yes: Save As, then the program ends.
    steps.push_back(dragPoint(kCornerPoint, moved));
    // saved.x is queued for the Save As that a Yes answer leads to, and Escape asks to leave.
    append(steps, scenario("answer-file " + quoted(path("saved.x")) + "\nfocus [class=\"D3D Window\"]\nkey escape\n"));
    steps.push_back(answerQuestion(question, buttons, "Yes"));
    // Runs to the program's end, since Yes saves and then exits. The checks that follow sit
    // outside the step list.
    playToTheEnd(steps);

    EXPECT_EQ(theApp.d3dWindow, nullptr) << "the program ended after saving";
    ASSERT_TRUE(std::filesystem::exists(path("saved.x")));
    if (!assimpAvailable()) GTEST_SKIP() << kAssimpMissing;
    const std::array<float, 2> original = readWithAssimp(path("grid.x")).uvAt.at(kCorner);
    const std::array<float, 2> saved = readWithAssimp(path("saved.x")).uvAt.at(kCorner);
    // The drag was 20 pixels right on a 256-wide image, so u grows by 20 / 256 = 0.078125.
    EXPECT_FLOAT_EQ(saved[0], original[0] + 20.0f / 256.0f) << "the edit reached the file";
}

TEST_F(RealFiles, ANameThatNoFormatTakesIsRefusedWithABoxAndAskedAgain) {
    if (!assimpAvailable()) GTEST_SKIP() << kAssimpMissing;
    std::vector<Step> steps = openTexturedGrid();
    // Three names are queued for successive showings of the Save As dialog. The .obj name and the
    // name with no ending are refused; copy.x is then taken.
    append(steps, scenario("answer-file " + quoted(path("copy.obj")) + "\nanswer-file " + quoted(path("copy")) +
                           "\nanswer-file " + quoted(path("copy.x")) + "\nmenu " + kFrame + " \"File/Save As\"\n"));
    const std::string refusal = "Meshes are saved as .x or .3ds files: choose a name ending in .x or .3ds.";
    // One refusal box comes for each refused name, and each is answered with its single OK.
    steps.push_back(answerQuestion(refusal, {"OK"}, "OK"));
    steps.push_back(answerQuestion(refusal, {"OK"}, "OK"));
    // Waits until the program is idle, so that a third box, had one come, would be up before the
    // check.
    append(steps, scenario("wait-idle\n"));
    steps.push_back(expectNoBox("after the third name"));
    steps.push_back(at("the files", [this] {
        // Refused names must leave no file behind.
        EXPECT_FALSE(std::filesystem::exists(path("copy.obj")));
        EXPECT_FALSE(std::filesystem::exists(path("copy")));
        expectSameCoordinates("grid.x", "copy.x");
    }));
    play(steps);
}

TEST_F(RealFiles, SavedXFilesKeepTheMaterialsTheyWereReadWith) {
    MeshFileMaterial own = {};
    own.colours.Diffuse = {0.9f, 0.7f, 0.1f, 1.0f};
    own.colours.Specular = {0.2f, 0.3f, 0.4f, 1.0f};
    own.colours.Emissive = {0.05f, 0.06f, 0.07f, 1.0f};
    own.colours.Power = 25.0f;
    own.texture = "tex.bmp";
    // Compares the one material the X reader finds with `own`. Diffuse is compared in all four
    // channels, specular and emissive in r, g and b only, then the power and the given texture
    // name.
    auto expectOwn = [own](const std::string& file, const std::string& texture) {
        const std::vector<FileMaterial> read = materialsInFile(file);
        ASSERT_EQ(read.size(), 1u) << file;
        const D3DMATERIAL9& m = read[0].colours;
        const D3DMATERIAL9& o = own.colours;
        EXPECT_EQ(std::vector<float>({m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a}),
                  std::vector<float>({o.Diffuse.r, o.Diffuse.g, o.Diffuse.b, o.Diffuse.a}))
            << file;
        EXPECT_EQ(std::vector<float>({m.Specular.r, m.Specular.g, m.Specular.b}),
                  std::vector<float>({o.Specular.r, o.Specular.g, o.Specular.b}))
            << file;
        EXPECT_EQ(std::vector<float>({m.Emissive.r, m.Emissive.g, m.Emissive.b}),
                  std::vector<float>({o.Emissive.r, o.Emissive.g, o.Emissive.b}))
            << file;
        EXPECT_EQ(m.Power, o.Power) << file;
        EXPECT_EQ(read[0].texture, texture) << file;
    };
    std::vector<Step> steps = makeImage("tex.bmp");
    append(steps, makeImage("other.bmp"));
    // own.x has this single material on every face, because writeGrid gives both halves material 0
    // when there is only one.
    steps.push_back(at("make own.x", [this, own] { ASSERT_TRUE(writeGrid(path("own.x"), {own})); }));
    append(steps, openFile(path("own.x")));
    // The view draws with its own grey, not the file's diffuse colour. The checks after each save
    // show the file's material is kept anyway.
    steps.push_back(at("drawn in grey", [] {
        EXPECT_EQ(theApp.materials[0].Diffuse.r, 0.6941f);
        EXPECT_EQ(theApp.materials[0].Diffuse.b, 0.6941f);
    }));
    append(steps, saveAs(path("kept.x")));
    // A save with no image change writes the material as it was read, texture name included.
    steps.push_back(at("kept.x", [this, expectOwn] { expectOwn(path("kept.x"), "tex.bmp"); }));
    append(steps, openBitmap(path("other.bmp")));
    append(steps, saveAs(path("retextured.x")));
    // After Open Bitmap, the material keeps its colours but names the new image by the full path
    // it was opened with.
    steps.push_back(at("retextured.x", [this, expectOwn] { expectOwn(path("retextured.x"), path("other.bmp")); }));
    // A .3ds model has no such material: the grey one is saved.
    append(steps, saveAs(path("model.3ds")));
    // Reopening the .3ds model and saving it as .x shows what a mesh read from .3ds carries: the
    // view's grey with alpha 0.
    append(steps, openFile(path("model.3ds")));
    append(steps, saveAs(path("from3ds.x")));
    steps.push_back(at("from3ds.x", [this] {
        const std::vector<FileMaterial> read = materialsInFile(path("from3ds.x"));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].colours.Diffuse.r, 0.6941f);
        EXPECT_EQ(read[0].colours.Diffuse.a, 0.0f);
    }));
    play(steps);
}

TEST_F(RealFiles, PlaneSelectWithNoPlaneTickedChangesNothing) {
    if (!assimpAvailable()) GTEST_SKIP() << kAssimpMissing;
    std::vector<Step> steps = openTexturedGrid();
    append(steps, menu("Options/Map Texture Coordinates to image..."));
    // Presses OK with no plane ticked. wait-idle lets any box or mapping this causes happen before
    // the checks.
    append(steps, scenario("answer-dialog \"Plane Select\" \"OK\"\nwait-idle\n"));
    steps.push_back(expectNoBox("after OK without a plane"));
    steps.push_back(at("points stay", [] {
        ASSERT_EQ(panePoints().size(), 25u);
        EXPECT_EQ(panePoints()[0].x, kCornerPoint.x);
        EXPECT_EQ(panePoints()[0].y, kCornerPoint.y);
    }));
    append(steps, saveAs(path("unmapped.x")));
    steps.push_back(at("saved as read", [this] {
        const std::vector<float> before = texCoordsInFile(path("grid.x")), after = texCoordsInFile(path("unmapped.x"));
        ASSERT_EQ(before.size(), after.size());
        // memcmp catches changes that == would miss, such as a 0 turned into -0.
        EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(float)), 0) << "bit for bit";
        expectSameCoordinates("grid.x", "unmapped.x");
    }));
    play(steps);
}

TEST_F(RealFiles, ASelectedPointIsDrawnOverThePointsItShares) {
    // Vertices 0 and 1 share a coordinate, so their markers lie on each other.
    const PaneXY shared = {64.0f, 320.0f};
    std::vector<Step> steps = makeImage("tex.bmp");
    steps.push_back(at("make dense.x", [this] {
        // Vertices 0 and 1 share (0.25, 0.25), 2 sits at (0.75, 0.75) and 3 at (0.75, 0.25), so
        // only one pair of markers overlaps.
        const std::vector<MeshFileVertex> vertices = {{-1, -1, 0, 0, 0, -1, 0.25f, 0.25f},
                                                      {1, -1, 0, 0, 0, -1, 0.25f, 0.25f},
                                                      {-1, 1, 0, 0, 0, -1, 0.75f, 0.75f},
                                                      {1, 1, 0, 0, 0, -1, 0.75f, 0.25f}};
        // Two triangles with one white material textured with tex.bmp.
        ASSERT_TRUE(writeMeshFileX(theApp.device, path("dense.x"), vertices, {0, 2, 1, 2, 3, 1}, "tex.bmp"));
    }));
    append(steps, openFile(path("dense.x")));
    steps.push_back(clickPoint(shared));
    steps.push_back(at("the selection shows", [shared] {
        // The first of the two in list order wins the click; the other was drawn over it.
        EXPECT_EQ(selectedPoints().size(), 1u);
        RedrawWindow(pane(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const POINT at = paneClientOf(shared);
        // The marker's left and right sides, three pixels from its centre.
        EXPECT_EQ(testsupport::clientPixel(pane(), at.x - 3, at.y), kSelectionGreen);
        EXPECT_EQ(testsupport::clientPixel(pane(), at.x + 3, at.y), kSelectionGreen);
    }));
    play(steps);
}

}  // namespace
