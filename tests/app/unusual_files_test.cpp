// Files and names a user may meet by chance or be handed on purpose, through the
// menu: what is not a plain file, folders and links where files are expected, a
// working folder that is gone, names longer than the program holds, and the
// names a saved .3ds file gives its image.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageGroup.h"
#include "foreign_models.h"
#include "image_files.h"
#include "independent_reader.h"
#include "program_session.h"

using namespace session;
using namespace plat::automation;
namespace fs = std::filesystem;

namespace {

const uint32_t kImageColour = 0x40A040;

std::string readText(const std::string& path) {
    const std::vector<unsigned char> bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Answers the boxes of log lines that cannot be written, one a line, until the
// program is idle with none up; counts them.
Step answerLogBoxes(int* count) {
    return Step{"answer the log's boxes", [count](std::string* error) {
                    HWND box = topMessageBox();
                    if (!box) {
                        pumpUntilIdle();
                        box = topMessageBox();
                    }
                    if (!box) return StepResult::Done;
                    if (messageBoxText(box) != "cant open file") {
                        *error = "a box saying " + messageBoxText(box);
                        return StepResult::Failed;
                    }
                    answerMessageBox(box, "OK");
                    ++*count;
                    return StepResult::Again;
                }};
}

class UnusualFiles : public ProgramTest {
protected:
    // The textured grid in `where` (a folder of the session), opened through the menu.
    std::vector<Step> openGridIn(const std::string& where) {
        std::vector<Step> steps = {at("make the mesh and its image in " + where, [this, where] {
            fs::create_directories(path(where));
            writeBitmap(path(where + "/tex.bmp"), 256, 256, kImageColour);
            ASSERT_TRUE(writeGridMeshX(path(where + "/grid.x"), 4, "tex.bmp"));
        })};
        append(steps, openFile(path(where + "/grid.x")));
        return steps;
    }
    Step gridStaysOpen(const std::string& after) {
        return at("the grid stays after " + after, [after] {
            ASSERT_NE(theApp.meshSlot.systemMesh, nullptr) << after;
            EXPECT_EQ(theApp.meshSlot.systemMesh->GetNumVertices(), 25u) << after;
            EXPECT_EQ(panePoints().size(), 25u) << after;
        });
    }
};

// Opening a FIFO waits for a writer for ever: as the mesh, as the texture a mesh
// names, or as the bitmap, it is refused with the boxes of a file that cannot be opened.
TEST_F(UnusualFiles, AFifoWhereAFileIsReadGivesTheBoxesOfAFileThatCannotBeOpened) {
    std::vector<Step> steps = openGridIn("fifo");
    steps.push_back(at("make the FIFOs", [this] {
        for (const char* name : {"pipe.x", "pipe.3ds", "pipe.bmp", "pipe.pgm"})
            ASSERT_EQ(mkfifo(path("fifo/" + std::string(name)).c_str(), 0600), 0) << name;
        ASSERT_TRUE(writeGridMeshX(path("fifo/names-a-pipe.x"), 2, "pipe.bmp"));
    }));
    append(steps, openFile(path("fifo/pipe.x")));
    append(steps, answerBox("Error: Could not open file"));
    steps.push_back(gridStaysOpen("a FIFO as the .x mesh"));
    append(steps, openFile(path("fifo/pipe.3ds")));
    append(steps, answerBox("Error: unable to open file"));
    steps.push_back(gridStaysOpen("a FIFO as the .3ds model"));

    const std::string cannotOpen = "Could not open File \"" + path("fifo/pipe.bmp") + "\": the file cannot be opened";
    append(steps, openBitmap(path("fifo/pipe.bmp")));
    append(steps, answerBox("Error: INVALID_HANDLE_VALUE "));
    append(steps, answerBox("ReadFile1 failed"));
    append(steps, answerBox(cannotOpen));
    append(steps, openBitmap(path("fifo/pipe.pgm")));
    append(steps, answerBox("Could not open File \"" + path("fifo/pipe.pgm") + "\": the file cannot be opened"));
    steps.push_back(at("the image stays", [] {
        EXPECT_EQ(theApp.imageGroup->getActiveBitmap()->getWidth(), 256);
        EXPECT_NE(theApp.textures[0], nullptr);
    }));
    steps.push_back(gridStaysOpen("a FIFO as the bitmap"));

    // The material's name as written: the texture is looked for in the mesh's folder.
    append(steps, openFile(path("fifo/names-a-pipe.x")));
    append(steps, answerBox("Error: INVALID_HANDLE_VALUE "));
    append(steps, answerBox("ReadFile1 failed"));
    append(steps, answerBox("Could not open File \"pipe.bmp\": the file cannot be opened"));
    steps.push_back(at("the mesh opens untextured", [] {
        ASSERT_NE(theApp.meshSlot.systemMesh, nullptr);
        EXPECT_EQ(theApp.meshSlot.systemMesh->GetNumVertices(), 9u);
        ASSERT_EQ(theApp.materialCount, 1u);
        EXPECT_EQ(theApp.textures[0], nullptr);
    }));
    play(steps);
}

// Save As never writes into, nor removes, a folder; a name with no folder to place
// it in, or one longer than the program holds, is refused with a box and writes nothing.
TEST_F(UnusualFiles, SaveAsNamesThatCannotBeWrittenAreSaidAndWriteNothing) {
    std::vector<Step> steps = openGridIn("names");
    const std::string longName =
        path("names/" + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(150, 'c') + ".3ds");
    steps.push_back(at("folders where the files would go", [this, longName] {
        fs::create_directory(path("names/empty.x"));
        fs::create_directory(path("names/empty.3ds"));
        fs::create_directories(path("names/full.3ds/inside"));
        fs::create_directories(fs::path(longName).parent_path());
    }));
    for (const char* name : {"empty.x", "empty.3ds", "full.3ds"}) {
        append(steps, saveAs(path(std::string("names/") + name)));
        append(steps, answerBox("Error: the name is a folder"));
    }
    append(steps, saveAs(longName));
    append(steps, answerBox("Error: the file name is too long"));
    steps.push_back(at("nothing written, nothing removed", [this, longName] {
        EXPECT_TRUE(fs::is_empty(path("names/empty.x")));
        EXPECT_TRUE(fs::is_empty(path("names/empty.3ds")));
        EXPECT_TRUE(fs::is_directory(path("names/full.3ds/inside")));
        EXPECT_FALSE(fs::exists(longName));
        EXPECT_EQ(std::string(theApp.meshFileName), path("names/grid.x"));
    }));

    // The working folder (the mesh's) is deleted under the program, and there is no
    // home folder for the dialog to open in instead: a bare name is placed nowhere,
    // least of all at the top of the disk.
    const std::string bare = "murrelin-bare-" + std::to_string(getpid());
    steps.push_back(at("delete the working folder", [this, bare] {
        setenv("HOME", path("no-home").c_str(), 1);
        fs::remove_all(path("names"));
        fs::remove("/" + bare + ".3ds");
        fs::remove("/" + bare + ".x");
    }));
    for (const char* ending : {".3ds", ".x"}) {
        append(steps, saveAs(bare + ending));
        append(steps, scenario("answer-box OK contains=\"Path does not exist.\" caption=\"Save Mesh File\"\n"
                               "wait-idle\n"));
    }
    steps.push_back(at("nothing written at the top of the disk", [bare] {
        EXPECT_FALSE(fs::exists("/" + bare + ".3ds"));
        EXPECT_FALSE(fs::exists("/" + bare + ".x"));
        EXPECT_NE(theApp.meshSlot.systemMesh, nullptr);
    }));
    // With a home folder the dialog opens there, and a bare name is saved in the folder
    // it shows.
    steps.push_back(at("a home folder", [this] {
        fs::create_directories(path("home"));
        setenv("HOME", path("home").c_str(), 1);
    }));
    append(steps, saveAs(bare + ".3ds"));
    steps.push_back(at("saved in the home folder, not at the top of the disk", [this, bare] {
        EXPECT_TRUE(fs::is_regular_file(path("home/" + bare + ".3ds")));
        EXPECT_FALSE(fs::exists("/" + bare + ".3ds"));
    }));
    play(steps);
}

// The working folder follows the mesh's folder, and a folder handed over with a mesh
// may hold links of the logs' names: they are logs that cannot be opened, one box a
// line, and what they point to is neither appended to nor made.
TEST_F(UnusualFiles, LinksOfTheLogsNamesInTheMeshsFolderAreNotFollowed) {
    std::vector<Step> steps = openGridIn("shipped");
    append(steps, saveAs(path("shipped/model.3ds")));
    steps.push_back(at("links of the logs' names", [this] {
        writeBitmap(path("profile.bmp"), 2, 2, 0);
        fs::remove(path("shipped/chunks.tst"));
        fs::remove(path("shipped/file.tst"));
        fs::create_symlink(path("profile.bmp"), path("shipped/chunks.tst"));
        fs::create_symlink(path("made-by-the-log.txt"), path("shipped/file.tst"));
    }));
    int* boxes = new int(0);
    append(steps, scenario("answer-file " + quoted(path("shipped/model.3ds")) + "\nmenu " + kFrame +
                           " \"File/Open File\"\n"));
    steps.push_back(answerLogBoxes(boxes));
    append(steps, scenario("focus " + std::string(kFrame) + "\n"));
    steps.push_back(at("press Shift", [] { pressKey(VK_SHIFT); }));
    steps.push_back(answerLogBoxes(boxes));
    steps.push_back(at("the targets are untouched", [this, boxes] {
        EXPECT_GE(*boxes, 2) << "the trace of the model and a log line";
        writeBitmap(path("expected.bmp"), 2, 2, 0);
        EXPECT_EQ(fileBytes(path("profile.bmp")), fileBytes(path("expected.bmp")));
        EXPECT_FALSE(fs::exists(path("made-by-the-log.txt")));
        EXPECT_TRUE(fs::is_symlink(path("shipped/chunks.tst")));
        ASSERT_NE(theApp.meshSlot.systemMesh, nullptr);
        EXPECT_EQ(theApp.meshSlot.systemMesh->GetNumVertices(), 25u) << "the model opened all the same";
        delete boxes;
    }));
    play(steps);
}

// A .pgm texture name longer than the pane's 331 characters: the view and the pane
// refuse it alike, rather than the pane showing the file its first 331 characters name.
TEST_F(UnusualFiles, ATextureNameLongerThanThePaneHoldsIsRefusedByViewAndPaneAlike) {
    const std::string shortened = std::string(200, 'd') + "/" + std::string(126, 'e') + ".pgm";
    const std::string named = shortened + "z.pgm";
    ASSERT_EQ(shortened.size(), 331u);
    std::vector<Step> steps = openGridIn("long");
    steps.push_back(at("a mesh naming the long texture", [this, shortened, named] {
        fs::create_directories(path("long/" + std::string(200, 'd')));
        for (const auto& [name, width] : {std::make_pair(shortened, 16), std::make_pair(named, 32)}) {
            const std::vector<uint8_t> grey(static_cast<size_t>(width) * 8, 200);
            const imagefiles::Bytes bytes = imagefiles::makePgm(width, 8, grey);
            FILE* file = std::fopen(path("long/" + name).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        ASSERT_TRUE(writeGridMeshX(path("long/names-long.x"), 2, named));
    }));
    append(steps, openFile(path("long/names-long.x")));
    append(steps, scenario("answer-box OK contains=\"the file name is longer than 331 characters\"\nwait-idle\n"));
    steps.push_back(at("neither shows an image of that name", [] {
        ASSERT_EQ(theApp.materialCount, 1u);
        EXPECT_EQ(theApp.textures[0], nullptr) << "the view";
        EXPECT_NE(theApp.imageGroup->getActiveBitmap()->getWidth(), 16) << "the pane";
        EXPECT_EQ(theApp.meshSlot.systemMesh->GetNumVertices(), 9u);
    }));
    play(steps);
}

// lib3ds reads texture names of up to 64 bytes and refuses a whole file with a longer
// one: an image in the saved file's folder, or below it, is named from that folder.
TEST_F(UnusualFiles, ASaved3dsNamesAnImageInItsFolderFromThatFolder) {
    const std::string models = "models-" + std::string(60, 's');
    const std::string image = path(models + "/textures/skin.bmp");
    const std::string elsewhere = path("elsewhere/skin.bmp");
    ASSERT_GE(image.size(), 93u);
    std::vector<Step> steps = openGridIn("start");
    steps.push_back(at("the images", [this, image, elsewhere, models] {
        fs::create_directories(fs::path(image).parent_path());
        fs::create_directories(fs::path(elsewhere).parent_path());
        writeBitmap(image, 64, 32, kImageColour);
        writeBitmap(elsewhere, 64, 32, kImageColour);
    }));
    append(steps, openBitmap(image));
    append(steps, saveAs(path(models + "/below.3ds")));
    append(steps, openBitmap(elsewhere));
    append(steps, saveAs(path(models + "/elsewhere.3ds")));
    steps.push_back(at("what other readers read", [this, models, elsewhere] {
        const std::string below = path(models + "/below.3ds");
        const std::string named = readText(below);
        EXPECT_NE(named.find(std::string("textures/skin.bmp") + '\0'), std::string::npos);
        EXPECT_EQ(named.find(path("")), std::string::npos) << "no absolute path in the file";
        EXPECT_NE(readText(path(models + "/elsewhere.3ds")).find(elsewhere + '\0'), std::string::npos)
            << "an image elsewhere keeps its path";
        if (foreign::lib3dsMissing().empty()) {
            const foreign::Lib3dsModel model = foreign::readWithLib3ds(below);
            ASSERT_TRUE(model.loaded);
            EXPECT_EQ(std::vector<std::string>{"textures/skin.bmp"}, model.textures);
            EXPECT_EQ(25u * 3, model.positions.size());
        }
        if (assimpAvailable()) {
            const ReadBack read = readWithAssimp(below);
            EXPECT_TRUE(read.read) << read.error;
            EXPECT_EQ(25u, read.uvAt.size());
        }
    }));
    // Our own reader finds the image from the model's folder.
    append(steps, openFile(path("start/grid.x")));
    append(steps, openFile(path(models + "/below.3ds")));
    steps.push_back(at("reopened with its image", [] {
        EXPECT_NE(theApp.textures[0], nullptr);
        EXPECT_EQ(theApp.imageGroup->getActiveBitmap()->getWidth(), 64);
        EXPECT_EQ(panePoints().size(), 25u);
    }));
    play(steps);
    if (!foreign::lib3dsMissing().empty()) GTEST_SKIP() << foreign::lib3dsMissing();
}

}  // namespace
