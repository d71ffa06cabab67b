// A person acting while a load shows a box. The error boxes have no owner, so
// the frame stays live: its close button takes a click and its menu opens.
// Whatever arrives then waits until the load has finished or been refused,
// and happens afterwards; the load's boxes keep their texts and captions. A
// close ends the load's boxes: the load shows no further one.
#include <filesystem>
#include <fstream>

#include "ImageGroup.h"
#include "ModelRecord.h"
#include "program_session.h"
#include "resource.h"
#include "test_mesh_files.h"

using namespace session;
using namespace plat::automation;

namespace {

// A load the person starts, and the boxes it shows on the way.
struct Load {
    const char* name;
    const char* command;     // the menu item that starts it
    const char* file;        // what its dialog is answered with
    std::vector<std::string> boxes;
    DWORD verticesAfter;     // of the mesh shown once it has finished
};

// Texts of the boxes, with the scratch folder's paths where they name one.
std::vector<Load> loads(const std::string& folder) {
    const std::string missing[] = {"Error: INVALID_HANDLE_VALUE ", "ReadFile1 failed",
                                   "Could not open File \"missing.bmp\": the file cannot be opened"};
    const std::vector<std::string> missingTexture(std::begin(missing), std::end(missing));
    return {
        {"MissingTextureX", "File/Open File", "lost.x", missingTexture, 25},
        {"MissingTexture3ds", "File/Open File", "lost.3ds", missingTexture, 6},
        {"RefusedBitmap", "File/Open Bitmap", "notbmp.bmp",
         {"ReadFile1 failed", "Could not open File \"" + folder + "/notbmp.bmp\": the file ends inside its header"}, 4},
        {"UnreadableX", "File/Open File", "cut.x", {"Error: Could not open file"}, 4},
    };
}

// What the person does while the box is up, and what must hold once every
// box is answered.
enum class Arrival { CloseButton, OpenX, Open3ds, OpenBitmap, CloseFile, SaveAs };

struct Case {
    size_t load;
    size_t box;
    Arrival arrival;
};

const char* arrivalName(Arrival a) {
    switch (a) {
        case Arrival::CloseButton: return "CloseButton";
        case Arrival::OpenX: return "OpenX";
        case Arrival::Open3ds: return "Open3ds";
        case Arrival::OpenBitmap: return "OpenBitmap";
        case Arrival::CloseFile: return "CloseFile";
        case Arrival::SaveAs: return "SaveAs";
    }
    return "";
}

void PrintTo(const Case& c, std::ostream* out) { *out << "load " << c.load << " box " << c.box << " " << arrivalName(c.arrival); }

// The message the person's act brings to the frame.
struct Arrived {
    UINT message;
    WPARAM command;  // the command, or the system command of a close
};

Arrived arrivedBy(Arrival a) {
    switch (a) {
        case Arrival::CloseButton: return {WM_SYSCOMMAND, SC_CLOSE};
        case Arrival::OpenX:
        case Arrival::Open3ds: return {WM_COMMAND, IDM_OPENFILE};
        case Arrival::OpenBitmap: return {WM_COMMAND, IDM_OPENBITMAP};
        case Arrival::CloseFile: return {WM_COMMAND, IDM_CLOSEFILE};
        case Arrival::SaveAs: return {WM_COMMAND, IDM_SAVEAS};
    }
    return {0, 0};
}

// While the box is still up, what the person did has not happened: it waits,
// the only command waiting.
Step waits(Arrival arrival) {
    const Arrived expected = arrivedBy(arrival);
    return at(std::string(arrivalName(arrival)) + " waits", [expected] {
        std::vector<MSG> commands;
        for (const MSG& m : theApp.inputGate.waiting())
            if (m.message == WM_COMMAND || m.message == WM_SYSCOMMAND) commands.push_back(m);
        ASSERT_EQ(commands.size(), 1u) << "what the person did waits for the load, and no other command does";
        EXPECT_EQ(commands[0].hwnd, frame());
        EXPECT_EQ(commands[0].message, expected.message);
        const WPARAM command =
            expected.message == WM_SYSCOMMAND ? (commands[0].wParam & 0xFFF0) : LOWORD(commands[0].wParam);
        EXPECT_EQ(command, expected.command);
    });
}

class ActingDuringBoxes : public ProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    Step makeFiles() {
        return at("make the meshes and images", [this] {
            writeBitmap(path("base.bmp"), 32, 32, 0x808080);
            writeBitmap(path("other.bmp"), 64, 64, 0x00A000);
            writeBitmap(path("picture.bmp"), 48, 40, 0x0000C0);
            ASSERT_TRUE(writeGridMeshX(path("base.x"), 1, "base.bmp"));
            ASSERT_TRUE(writeGridMeshX(path("lost.x"), 4, "missing.bmp"));
            ASSERT_TRUE(writeGridMeshX(path("other.x"), 2, "other.bmp"));
            Model3ds lost;
            lost.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 3, 0, 0, 2, 1, 0};
            lost.texCoords = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
            lost.faces = {0, 1, 2, 3, 4, 5};
            lost.texture = "missing.bmp";
            ASSERT_TRUE(writeModel3ds(path("lost.3ds"), lost));
            Model3ds other;
            other.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
            other.texCoords = {0, 0, 1, 0, 0, 1};
            other.faces = {0, 1, 2};
            other.texture = path("other.bmp");
            ASSERT_TRUE(writeModel3ds(path("other.3ds"), other));
            std::ofstream(path("notbmp.bmp")) << "BM, cut";  // shorter than a file header
            std::ofstream(path("cut.x")) << "xof 0303txt 0032\nMesh { 3; 1.0; oops";
        });
    }

    // The person's act while the box is up.
    std::vector<Step> act(Arrival arrival) {
        const std::string chooser = std::string("menu ") + kFrame + " ";
        switch (arrival) {
            case Arrival::CloseButton:
                // The click raised the frame over the box; the close it makes waits and brings the box back.
                return {clickCaptionButton(HTCLOSE), boxInFront()};
            case Arrival::OpenX: return scenario("answer-file " + quoted(path("other.x")) + "\n" + chooser + "\"File/Open File\"\n");
            case Arrival::Open3ds:
                return scenario("answer-file " + quoted(path("other.3ds")) + "\n" + chooser + "\"File/Open File\"\n");
            case Arrival::OpenBitmap:
                return scenario("answer-file " + quoted(path("picture.bmp")) + "\n" + chooser + "\"File/Open Bitmap\"\n");
            case Arrival::SaveAs: return scenario("answer-file " + quoted(path("saved.x")) + "\n" + chooser + "\"File/Save As\"\n");
            case Arrival::CloseFile:
                // The item is greyed, so a person cannot choose it; the command
                // another program may post waits like the rest and does nothing.
                return {at("Close File", [] {
                    HMENU file = GetSubMenu(GetMenu(frame()), 0);
                    EXPECT_TRUE(GetMenuState(file, IDM_CLOSEFILE, MF_BYCOMMAND) & MF_GRAYED);
                    PostMessageA(frame(), WM_COMMAND, IDM_CLOSEFILE, 0);
                })};
        }
        return {};
    }

    // What holds once the load and then the person's command have run.
    Step outcome(Arrival arrival, const Load& load) {
        const std::string folder = this->folder;
        return at("the outcome", [arrival, load, folder] {
            const auto vertices = [] { return theApp.meshSlot.systemMesh ? theApp.meshSlot.systemMesh->GetNumVertices() : 0; };
            switch (arrival) {
                case Arrival::CloseButton: break;
                case Arrival::OpenX:
                    EXPECT_EQ(std::string(theApp.meshFileName), folder + "/other.x");
                    EXPECT_EQ(vertices(), 9u);
                    EXPECT_EQ(panePoints().size(), 9u);
                    EXPECT_EQ(theApp.imageGroup->getActiveBitmap()->getWidth(), 64);
                    break;
                case Arrival::Open3ds:
                    EXPECT_EQ(std::string(theApp.meshFileName), folder + "/other.3ds");
                    EXPECT_EQ(vertices(), 3u);
                    EXPECT_EQ(panePoints().size(), 3u);
                    break;
                case Arrival::OpenBitmap:
                    EXPECT_EQ(theApp.imageGroup->getActiveBitmap()->getWidth(), 48);
                    EXPECT_EQ(vertices(), load.verticesAfter);
                    EXPECT_EQ(panePoints().size(), load.verticesAfter);
                    break;
                case Arrival::CloseFile:
                    EXPECT_EQ(vertices(), load.verticesAfter);
                    EXPECT_NE(theApp.meshSlot.deviceMesh, nullptr);
                    break;
                case Arrival::SaveAs:
                    EXPECT_EQ(std::string(theApp.meshFileName), folder + "/saved.x");
                    EXPECT_EQ(texCoordsInFile(folder + "/saved.x").size(), 2u * load.verticesAfter)
                        << "the mesh the load left is the one saved";
                    break;
            }
            EXPECT_TRUE(theModel.objects.empty());
        });
    }
};

TEST_P(ActingDuringBoxes, WhatArrivesWaitsForTheLoadAndThenHappens) {
    const Case c = GetParam();
    const Load load = loads(folder)[c.load];
    std::vector<Step> steps = {makeFiles()};
    append(steps, openFile(path("base.x")));
    append(steps, scenario("answer-file " + quoted(path(load.file)) + "\nmenu " + kFrame + " " + quoted(load.command) + "\n"));
    for (size_t k = 0; k < c.box; ++k)
        append(steps, scenario("answer-box OK caption=Error text=\"" + escaped(load.boxes[k]) + "\"\n"));
    steps.push_back(boxUp(load.boxes[c.box]));
    append(steps, act(c.arrival));
    steps.push_back(boxUp(load.boxes[c.box]));
    steps.push_back(waits(c.arrival));
    if (c.arrival == Arrival::CloseButton) {
        // The load shows none of its further boxes: it ends, and the close follows.
        append(steps, scenario("answer-box OK caption=Error text=\"" + escaped(load.boxes[c.box]) + "\"\n"));
        EXPECT_EQ(playNotingBoxesToTheEnd(steps), std::vector<std::string>{});
        EXPECT_EQ(frame(), nullptr) << "the close waited for the load, then ended the program";
        return;
    }
    for (size_t k = c.box; k < load.boxes.size(); ++k)
        append(steps, scenario("answer-box OK caption=Error text=\"" + escaped(load.boxes[k]) + "\"\n"));
    append(steps, scenario("wait-idle\n"));
    steps.push_back(outcome(c.arrival, load));
    play(steps);
}

std::vector<Case> everyBoxAndArrival() {
    std::vector<Case> cases;
    const std::vector<Load> all = loads("");
    for (size_t l = 0; l < all.size(); ++l)
        for (size_t b = 0; b < all[l].boxes.size(); ++b)
            for (Arrival a : {Arrival::CloseButton, Arrival::OpenX, Arrival::Open3ds, Arrival::OpenBitmap,
                              Arrival::CloseFile, Arrival::SaveAs})
                cases.push_back({l, b, a});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryBox, ActingDuringBoxes, ::testing::ValuesIn(everyBoxAndArrival()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(loads("")[info.param.load].name) + "Box" +
                                    std::to_string(info.param.box + 1) + arrivalName(info.param.arrival);
                         });

// The mapping's box is owned by the pane, so the frame is disabled while it is
// up and a person cannot reach the menu. A command another program posts then
// waits for the mapping like any other.
class MappingBox : public ProgramTest {};

TEST_F(MappingBox, ACommandArrivingWhileItIsUpWaitsForTheMapping) {
    std::vector<Step> steps = {at("make the mesh", [this] {
        writeBitmap(path("base.bmp"), 32, 32, 0x808080);
        ASSERT_TRUE(writeGridMeshX(path("base.x"), 2, "base.bmp"));
    })};
    append(steps, openFile(path("base.x")));
    append(steps, menu("Options/Map Texture Coordinates to image..."));
    steps.push_back(clickInDialog("Plane Select", IDC_PLANE_XY));
    append(steps, scenario("answer-dialog \"Plane Select\" \"OK\"\n"));
    steps.push_back(boxUp("xy"));
    steps.push_back(at("Save As arrives", [] {
        std::string why;
        EXPECT_FALSE(userCanReach(frame(), &why)) << "the menu is out of a person's reach";
        PostMessageA(frame(), WM_COMMAND, IDM_SAVEAS, 0);
    }));
    append(steps, scenario("answer-file " + quoted(path("mapped.3ds")) + "\nanswer-box OK caption=caption text=xy\nwait-idle\n"));
    steps.push_back(at("saved after the mapping", [this] {
        const Model3ds saved = readModel3ds(path("mapped.3ds"));
        ASSERT_EQ(saved.texCoords.size(), 18u);
        EXPECT_EQ(saved.texCoords[0], 0.0f) << "the mapped coordinates were saved";
        EXPECT_EQ(saved.texCoords[1], 1.0f);
        EXPECT_EQ(panePoints().size(), 9u);
        EXPECT_TRUE(theModel.objects.empty());
    }));
    play(steps);
}

// The mesh the program opens as it starts names an image that is not there, so
// the load's boxes come up before the program's loop runs. What a person does
// then waits for that load too.
const char kMeshNamingAMissingImage[] = R"(xof 0303txt 0032
Mesh {
 4;
 -1.0;-1.0;0.0;,
 1.0;-1.0;0.0;,
 -1.0;1.0;0.0;,
 1.0;1.0;0.0;;
 2;
 3;0,2,1;,
 3;1,2,3;;
 MeshMaterialList {
  1;
  2;
  0,
  0;;
  Material {
   1.0;1.0;1.0;1.0;;
   0.0;
   0.0;0.0;0.0;;
   0.0;0.0;0.0;;
   TextureFilename {
    "missing.bmp";
   }
  }
 }
 MeshTextureCoords {
  4;
  0.0;0.0;,
  1.0;0.0;,
  0.0;1.0;,
  1.0;1.0;;
 }
}
)";

class ActingDuringTheFirstLoad : public ProgramTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ActingDuringTheFirstLoad, WhatArrivesWaitsForItAndThenHappens) {
    const Arrival arrival = GetParam();
    std::ofstream(path("knot.x")) << kMeshNamingAMissingImage;
    const std::vector<Load> all = loads(folder);
    const std::vector<std::string>& boxes = all[0].boxes;  // the three boxes of a missing texture
    std::vector<Step> steps = {boxUp(boxes[0]), at("make the other mesh", [this] {
                                   writeBitmap(path("other.bmp"), 64, 64, 0x00A000);
                                   ASSERT_TRUE(writeGridMeshX(path("other.x"), 2, "other.bmp"));
                               })};
    if (arrival == Arrival::OpenX)
        append(steps, scenario("answer-file " + quoted(path("other.x")) + "\nmenu " + kFrame + " \"File/Open File\"\n"));
    else
        steps.insert(steps.end(), {clickCaptionButton(HTCLOSE), boxInFront()});
    steps.push_back(boxUp(boxes[0]));
    steps.push_back(waits(arrival));
    if (arrival == Arrival::CloseButton) {
        // The load shows none of its further boxes: it ends, and the close follows.
        append(steps, scenario("answer-box OK caption=Error text=\"" + escaped(boxes[0]) + "\"\n"));
        EXPECT_EQ(playNotingBoxesToTheEnd(steps), std::vector<std::string>{});
        EXPECT_EQ(frame(), nullptr) << "the close waited for the load, then ended the program";
        return;
    }
    for (const std::string& box : boxes)
        append(steps, scenario("answer-box OK caption=Error text=\"" + escaped(box) + "\"\n"));
    append(steps, scenario("wait-idle\n"));
    steps.push_back(at("the other mesh is open", [this] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("other.x"));
        ASSERT_NE(theApp.meshSlot.systemMesh, nullptr);
        EXPECT_EQ(theApp.meshSlot.systemMesh->GetNumVertices(), 9u);
        EXPECT_EQ(panePoints().size(), 9u);
    }));
    play(steps);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ActingDuringTheFirstLoad, ::testing::Values(Arrival::OpenX, Arrival::CloseButton),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return arrivalName(info.param); });

// The working folder's log is a link, which is not followed: every log line the
// program writes as it starts gives a box, before the device exists. What a person
// chooses meanwhile waits for the start-up as a whole, then happens.
TEST_F(ActingDuringTheFirstLoad, OpenFileChosenBeforeTheDeviceExistsWaitsForTheStartUp) {
    std::filesystem::create_symlink(path("nowhere.txt"), path("file.tst"));
    const std::string logBox = "cant open file";
    std::vector<Step> steps = {boxUp(logBox), at("make the other mesh", [this] {
                                   writeBitmap(path("other.bmp"), 64, 64, 0x00A000);
                                   ASSERT_TRUE(writeGridMeshX(path("other.x"), 2, "other.bmp"));
                               })};
    append(steps, scenario("answer-file " + quoted(path("other.x")) + "\nmenu " + kFrame + " \"File/Open File\"\n"));
    steps.push_back(boxUp(logBox));
    steps.push_back(waits(Arrival::OpenX));
    steps.push_back(Step{"answer the log's boxes", [logBox](std::string* error) {
                             HWND box = topMessageBox();
                             if (!box) {
                                 pumpUntilIdle();
                                 box = topMessageBox();
                             }
                             if (!box) return StepResult::Done;
                             if (messageBoxText(box) != logBox) {
                                 *error = "a box saying " + messageBoxText(box);
                                 return StepResult::Failed;
                             }
                             answerMessageBox(box, "OK");
                             return StepResult::Again;
                         }});
    steps.push_back(at("the other mesh is open on the device", [this] {
        std::filesystem::remove(path("file.tst"));
        ASSERT_NE(theApp.device, nullptr);
        EXPECT_EQ(std::string(theApp.meshFileName), path("other.x"));
        ASSERT_NE(theApp.meshSlot.systemMesh, nullptr);
        EXPECT_EQ(theApp.meshSlot.systemMesh->GetNumVertices(), 9u);
        EXPECT_EQ(panePoints().size(), 9u);
    }));
    play(steps);
}

// Esc with moved points asks "Save changes to NAME?". The question is owned by
// the frame, so a person cannot reach the menu meanwhile; a command another
// program posts waits for the answer, and then asks for itself.
class ActingDuringTheQuestion : public ProgramTest {};

TEST_F(ActingDuringTheQuestion, ACommandArrivingWhileItIsUpWaitsForTheAnswer) {
    std::vector<Step> steps = {at("make the meshes", [this] {
        writeBitmap(path("base.bmp"), 32, 32, 0x808080);
        writeBitmap(path("other.bmp"), 64, 64, 0x00A000);
        ASSERT_TRUE(writeGridMeshX(path("base.x"), 1, "base.bmp"));
        ASSERT_TRUE(writeGridMeshX(path("other.x"), 2, "other.bmp"));
    })};
    append(steps, openFile(path("base.x")));
    steps.push_back(dragPoint({16, 40}, {24, 44}));
    append(steps, scenario("focus [class=\"D3D Window\"]\nkey escape\n"));
    const std::string question = "Save changes to base.x?";
    steps.push_back(boxUp(question));
    append(steps, scenario("answer-file " + quoted(path("other.x")) + "\n"));
    steps.push_back(at("Open File arrives", [] {
        std::string why;
        EXPECT_FALSE(userCanReach(frame(), &why)) << "the menu is out of a person's reach";
        PostMessageA(frame(), WM_COMMAND, IDM_OPENFILE, 0);
    }));
    steps.push_back(boxUp(question));
    steps.push_back(waits(Arrival::OpenX));
    // Cancel keeps the program; Open File then asks for itself.
    append(steps, scenario("answer-box Cancel text=" + quoted(question) + "\nanswer-box No text=" + quoted(question) +
                           "\nwait-idle\n"));
    steps.push_back(at("the other mesh is open", [this] {
        EXPECT_EQ(std::string(theApp.meshFileName), path("other.x"));
        EXPECT_EQ(panePoints().size(), 9u);
    }));
    play(steps);
}

}  // namespace
