// A mesh whose materials name an image that cannot be shown: the boxes that say
// so come once for each file in an open, however many materials name it and
// however they write its name.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ImageGroup.h"
#include "program_session.h"
#include "resource.h"

using namespace session;
using namespace plat::automation;

namespace {

const char kHeader[] = "xof 0303txt 0032\n";
const char kSquare[] =
    " 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;;\n"
    " 2; 3;0,1,2;, 3;1,3,2;;\n"
    " MeshTextureCoords { 4; 0;0;, 1;0;, 0;1;, 1;1;; }\n";

std::string material(const std::string& name, const std::string& texture) {
    return "Material " + name + " { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture + "\"; } }\n";
}

// A square of two triangles, one material a texture name, the faces on the first and last.
std::string squareNaming(const std::vector<std::string>& textures) {
    std::string list = " MeshMaterialList { " + std::to_string(textures.size()) + "; 2; 0, " +
                       std::to_string(textures.size() - 1) + ";;\n";
    for (const std::string& texture : textures) list += "  " + material("", texture);
    return kHeader + std::string("Mesh {\n") + kSquare + list + " }\n}\n";
}

// The same square whose material list refers `count` times to one material.
std::string squareReferring(const std::string& texture, int count) {
    std::string list = " MeshMaterialList { " + std::to_string(count) + "; 2; 0, " + std::to_string(count - 1) + ";;\n";
    for (int k = 0; k < count; ++k) list += "  { Lost }\n";
    return kHeader + material("Lost", texture) + "Mesh {\n" + kSquare + list + " }\n}\n";
}

// The three boxes of an image file that is not there.
std::vector<std::string> missingBoxes(const std::string& name) {
    return {"Error: INVALID_HANDLE_VALUE ", "ReadFile1 failed",
            "Could not open File \"" + name + "\": the file cannot be opened"};
}

// Answers the boxes that come up until the program is idle with none, noting what
// each said; an open that will not stop showing them fails.
Step answerEveryBox(const std::string& file, std::vector<std::string>* texts) {
    return Step{"answer every box of " + file, [texts](std::string* error) {
                    HWND box = topMessageBox();
                    if (!box) {
                        pumpUntilIdle();
                        box = topMessageBox();
                    }
                    if (!box) return StepResult::Done;
                    if (texts->size() >= 100) {
                        *error = "more than 100 boxes, the last saying " + texts->back();
                        return StepResult::Failed;
                    }
                    texts->push_back(messageBoxText(box));
                    answerMessageBox(box, "OK");
                    return StepResult::Again;
                }};
}

class MissingImages : public ProgramTest {};

TEST_F(MissingImages, EachNameThatCannotBeShownIsSaidOncePerOpen) {
    const std::vector<std::string> twenty(20, "missing.bmp");
    std::vector<std::string> twoNames;
    for (int k = 0; k < 6; ++k) twoNames.push_back(k % 2 ? "gone.bmp" : "missing.bmp");
    const std::vector<std::string> missingThenGone = [] {
        std::vector<std::string> both = missingBoxes("missing.bmp");
        for (const std::string& text : missingBoxes("gone.bmp")) both.push_back(text);
        return both;
    }();
    // One missing file written five ways, four times over.
    std::vector<std::string> spellings;
    for (int k = 0; k < 20; ++k)
        spellings.push_back(std::vector<std::string>{"missing.bmp", "./missing.bmp", "././missing.bmp",
                                                     "nowhere/../missing.bmp", "MISSING.bmp"}[k % 5]);
    const std::vector<std::string> cutBoxes = {"ReadFile1 failed",
                                               "Could not open File \"cut.bmp\": the file ends inside its header"};
    std::vector<std::string> twoFolders = missingBoxes("missing.bmp");
    for (const std::string& text : missingBoxes("sub/missing.bmp")) twoFolders.push_back(text);
    const struct {
        const char* file;
        std::string contents;
        std::vector<std::string> boxes;
        int imageWidth;  // of the image the pane shows afterwards; -1: whichever it showed before
    } cases[] = {
        {"twenty.x", squareNaming(twenty), missingBoxes("missing.bmp"), -1},
        {"two-names.x", squareNaming(twoNames), missingThenGone, -1},
        // The image shown between two namings of the missing one stays shown.
        {"around.x", squareNaming({"missing.bmp", "image.bmp", "missing.bmp"}), missingBoxes("missing.bmp"), 48},
        {"references.x", squareReferring("missing.bmp", 5000), missingBoxes("missing.bmp"), 48},
        // Names are compared by the file they lead to: a path, or the file itself
        // where it exists (a link to it included).
        {"spellings.x", squareNaming(spellings), missingBoxes("missing.bmp"), 48},
        {"cut.x", squareNaming({"cut.bmp", "./cut.bmp", "link-to-cut.bmp", "././cut.bmp"}), cutBoxes, 48},
        {"two-folders.x", squareNaming({"missing.bmp", "sub/missing.bmp", "./sub/missing.bmp"}), twoFolders, 48},
        // A new open says it again.
        {"twenty.x", squareNaming(twenty), missingBoxes("missing.bmp"), 48},
    };
    std::vector<std::vector<std::string>> seen(std::size(cases));
    std::vector<Step> steps = {at("make the meshes and the image", [this, &cases] {
        writeBitmap(path("image.bmp"), 48, 32, 0x2080C0);
        std::ofstream(path("cut.bmp")) << "BM, cut";  // shorter than a file header
        std::filesystem::remove(path("link-to-cut.bmp"));
        std::filesystem::create_symlink("cut.bmp", path("link-to-cut.bmp"));
        for (const auto& c : cases) std::ofstream(path(c.file), std::ios::binary) << c.contents;
    })};
    for (size_t k = 0; k < std::size(cases); ++k) {
        append(steps, openFile(path(cases[k].file)));
        steps.push_back(answerEveryBox(cases[k].file, &seen[k]));
        steps.push_back(at(std::string("after ") + cases[k].file, [&cases, &seen, k] {
            EXPECT_EQ(seen[k], cases[k].boxes) << cases[k].file;
            ASSERT_NE(theApp.meshSlot.systemMesh, nullptr) << cases[k].file;
            EXPECT_EQ(theApp.meshSlot.systemMesh->GetNumVertices(), 4u) << cases[k].file;
            if (cases[k].imageWidth >= 0) {
                EXPECT_EQ(theApp.imageGroup->getActiveBitmap()->getWidth(), cases[k].imageWidth) << cases[k].file;
            }
        }));
    }
    play(steps);
}

// How a person closes the program while a box is up.
enum class CloseWay { CloseButton, Exit, EscAtTheView, CloseMessage };

struct CloseCase {
    const char* name;
    CloseWay way;
    bool edits;  // points moved before Open Bitmap's load, instead of Open File's
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

std::vector<Step> closeBy(CloseWay way) {
    switch (way) {
        case CloseWay::CloseButton:
            // The click raised the frame over the box: the person brings the box back.
            return {clickCaptionButton(HTCLOSE), at("the box to the front", [] { SetActiveWindow(topMessageBox()); })};
        case CloseWay::Exit: return scenario(std::string("menu ") + kFrame + " \"File/Exit\"\n");
        case CloseWay::EscAtTheView:
            return {at("Esc's Exit reaches the view", [] { PostMessageA(view(), WM_COMMAND, MAKEWPARAM(IDM_EXIT, 1), 0); })};
        case CloseWay::CloseMessage:
            return {at("a close reaches the frame", [] { PostMessageA(frame(), WM_CLOSE, 0, 0); })};
    }
    return {};
}

class ClosingDuringALoad : public ProgramTest, public ::testing::WithParamInterface<CloseCase> {};

// Once the person has chosen to close at a load's first box, the load shows no
// further box and ends as if they were answered; the close then runs, asking
// about edits not saved.
TEST_P(ClosingDuringALoad, EndsItsBoxesAndThenCloses) {
    const CloseCase c = GetParam();
    std::vector<std::string> forty;
    for (int k = 0; k < 40; ++k) forty.push_back("missing" + std::to_string(k) + ".bmp");
    std::vector<Step> steps = {at("make the meshes and images", [this, &forty] {
        writeBitmap(path("base.bmp"), 32, 32, 0x808080);
        ASSERT_TRUE(writeGridMeshX(path("base.x"), 1, "base.bmp"));
        std::ofstream(path("forty.x"), std::ios::binary) << squareNaming(forty);
        std::ofstream(path("cut.bmp")) << "BM, cut";  // shorter than a file header
    })};
    std::string firstBox;
    if (c.edits) {
        append(steps, openFile(path("base.x")));
        steps.push_back(dragPoint({16, 40}, {24, 44}));
        append(steps, scenario("answer-file " + quoted(path("cut.bmp")) + "\nmenu " + kFrame + " \"File/Open Bitmap\"\n"));
        firstBox = "ReadFile1 failed";
    } else {
        append(steps, openFile(path("forty.x")));
        firstBox = missingBoxes(forty[0])[0];
    }
    steps.push_back(boxUp(firstBox));
    append(steps, closeBy(c.way));
    steps.push_back(boxUp(firstBox));
    append(steps, scenario("answer-box OK caption=Error text=" + session::quoted(firstBox) + "\n"));
    const std::vector<std::string> later = playNotingBoxesToTheEnd(steps);
    EXPECT_EQ(view(), nullptr) << "the close ran";
    const std::vector<std::string> expected =
        c.edits ? std::vector<std::string>{"Save changes to base.x?"} : std::vector<std::string>{};
    EXPECT_EQ(later, expected);
    EXPECT_EQ(std::string(theApp.meshFileName), path(c.edits ? "base.x" : "forty.x")) << "the load ended";
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingDuringALoad,
                         ::testing::Values(CloseCase{"CloseButton", CloseWay::CloseButton, false},
                                           CloseCase{"Exit", CloseWay::Exit, false},
                                           CloseCase{"EscAtTheView", CloseWay::EscAtTheView, false},
                                           CloseCase{"CloseMessage", CloseWay::CloseMessage, false},
                                           CloseCase{"CloseButtonWithEdits", CloseWay::CloseButton, true},
                                           CloseCase{"ExitWithEdits", CloseWay::Exit, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
