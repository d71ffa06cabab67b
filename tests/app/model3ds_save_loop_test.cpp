// Saving as .3ds from the menu of the running program, between .x saves: the
// files other tools read, and the points each file reopens to.
#include <cstdint>
#include <string>
#include <vector>

#include "foreign_models.h"
#include "program_session.h"
#include "resource.h"

using namespace session;
using namespace plat::automation;

namespace {

class Model3dsSaveLoop : public ProgramTest {};

TEST_F(Model3dsSaveLoop, SavesAs3dsBeforeAndAfterAnXSaveAreOneFileThatReopensOnTheSamePixels) {
    std::vector<Step> steps = {at("make the mesh and its image", [this] {
        writeBitmap(path("tex.bmp"), 256, 128, 0x40A040);
        ASSERT_TRUE(writeGridMeshX(path("grid.x"), 4, "tex.bmp"));
    })};
    append(steps, openFile(path("grid.x")));
    append(steps, menu("Options/Map Texture Coordinates to image..."));
    steps.push_back(clickInDialog("Plane Select", IDC_PLANE_XY));
    append(steps, scenario("answer-dialog \"Plane Select\" \"OK\"\nanswer-box OK text=\"xy\"\nwait-idle\n"));
    steps.push_back(at("drag a point", [] {
        const PaneXY from = panePoints()[6];
        click(pane(), paneClientOf(from), MouseButton::Left);
        pumpUntilIdle();
        drag(pane(), paneClientOf(from), paneClientOf({from.x + 30, from.y + 20}), MouseButton::Left, 4);
        pumpUntilIdle();
        SendMessageA(pane(), WM_COMMAND, IDM_UPDATEMESH, 0);
        pumpUntilIdle();
    }));
    append(steps, saveAs(path("first.3ds")));
    append(steps, saveAs(path("between.x")));
    append(steps, saveAs(path("second.3ds")));
    std::vector<POINT>* edited = new std::vector<POINT>();
    steps.push_back(at("the files", [this, edited] {
        for (const PaneXY& point : panePoints()) edited->push_back(paneClientOf(point));
        ASSERT_EQ(25u, edited->size());
        EXPECT_EQ(fileBytes(path("first.3ds")), fileBytes(path("second.3ds")))
            << "the .x save between them changes nothing";
        if (!foreign::lib3dsMissing().empty()) return;
        const foreign::Lib3dsModel model = foreign::readWithLib3ds(path("second.3ds"));
        ASSERT_TRUE(model.loaded);
        EXPECT_EQ(std::vector<std::string>{"tex.bmp"}, model.textures);
        EXPECT_EQ(std::vector<std::string>(32, "material01"), model.faceMaterials);
    }));
    for (const char* name : {"first.3ds", "between.x", "second.3ds"}) {
        append(steps, openFile(path(name)));
        steps.push_back(at(std::string("reopened ") + name, [edited, name] {
            const std::vector<PaneXY> now = panePoints();
            ASSERT_EQ(edited->size(), now.size()) << name;
            for (size_t k = 0; k < now.size(); ++k) {
                const POINT pixel = paneClientOf(now[k]);
                EXPECT_EQ((*edited)[k].x, pixel.x) << name << " point " << k;
                EXPECT_EQ((*edited)[k].y, pixel.y) << name << " point " << k;
            }
        }));
    }
    steps.push_back(at("done", [edited] { delete edited; }));
    play(steps);
    if (!foreign::lib3dsMissing().empty()) GTEST_SKIP() << foreign::lib3dsMissing();
}

}  // namespace
