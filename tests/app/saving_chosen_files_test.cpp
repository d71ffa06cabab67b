// Save As writes the file the user chose, as other programs do: a read-only file is
// refused with the box of a file that cannot be written and kept as it was, a link
// leads to the file it names and stays a link, the set-id bits are not carried onto new
// content, a name with an ending that is not saved asks again where the user was, and
// the file dialogs that follow a Save As open where it saved.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comdlg/explorer_dialog.h"
#include "program_session.h"

using namespace session;
using namespace plat::automation;
namespace fs = std::filesystem;

namespace {

struct Ending {
    const char* name;
    const char* ending;
    const char* cannotWrite;  // the box of a file that cannot be written
    const char* start;        // what a saved file begins with
};

const Ending kEndings[] = {{"x", ".x", "Error: Could not save file", "xof 0303bin"},
                           {"model3ds", ".3ds", "Error: unable to open file", "\x4D\x4D"}};

// Cases named by their ending, not by their bytes.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.ending; }

std::string readText(const std::string& path) {
    const std::vector<unsigned char> bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string& path, const std::string& text) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names of files a save made for itself and left behind.
std::vector<std::string> leftBehind(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".sv", 0) == 0) names.push_back(entry.path().string());
    return names;
}

class SavingChosenFiles : public ProgramTest {
protected:
    std::vector<Step> openGrid() {
        std::vector<Step> steps = {at("make the mesh and its image", [this] {
            writeBitmap(path("tex.bmp"), 256, 256, 0x40A040);
            ASSERT_TRUE(writeGridMeshX(path("grid.x"), 4, "tex.bmp"));
        })};
        append(steps, openFile(path("grid.x")));
        return steps;
    }
    // Save As onto a name that exists: the dialog asks first.
    std::vector<Step> saveOver(const std::string& name) {
        std::vector<Step> steps = scenario("answer-file " + quoted(name) + "\nmenu " + kFrame + " \"File/Save As\"\n");
        append(steps, scenario("answer-box Yes contains=\"already exists\"\nwait-idle\n"));
        return steps;
    }
};

// Waits for the file dialog of that caption and checks the folder it shows and the name in
// its field.
Step dialogShows(const std::string& caption, const std::string& folderName, const std::string& fileName) {
    return Step{caption + " in " + folderName, [=](std::string* error) {
                    WindowQuery query;
                    query.className = "#32770";
                    query.text = caption;
                    HWND dialog = findWindow(query);
                    if (!dialog) return StepResult::Again;
                    HWND lookIn = GetDlgItem(dialog, plat::comdlg::kLookInCombo);
                    char shown[256] = {}, name[256] = {};
                    const LRESULT chosen = SendMessageA(lookIn, CB_GETCURSEL, 0, 0);
                    SendMessageA(lookIn, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(shown));
                    GetDlgItemTextA(dialog, plat::comdlg::kNameEdit, name, sizeof name);
                    if (std::string(shown) != folderName || std::string(name) != fileName) {
                        *error = caption + " opened in \"" + shown + "\" with \"" + name + "\"";
                        return StepResult::Failed;
                    }
                    return StepResult::Done;
                }};
}

class SavingChosenFilesOfEachEnding : public SavingChosenFiles, public ::testing::WithParamInterface<Ending> {
protected:
    std::string named(const std::string& stem) const { return path(stem + GetParam().ending); }
};

// Whoever runs the program, root included: the platform writes no read-only file.
TEST_P(SavingChosenFilesOfEachEnding, AReadOnlyFileIsRefusedWithTheBoxOfAFileThatCannotBeWritten) {
    const Ending ending = GetParam();
    const std::string kept = named("kept");
    std::vector<Step> steps = openGrid();
    steps.push_back(at("a read-only file", [kept] {
        writeText(kept, "the user's own");
        ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
    }));
    append(steps, saveOver(kept));
    append(steps, answerBox(ending.cannotWrite));
    steps.push_back(at("the file is as it was", [this, kept] {
        EXPECT_EQ(readText(kept), "the user's own");
        EXPECT_EQ(modeOf(kept), 0444u);
        EXPECT_EQ(leftBehind(folder), std::vector<std::string>{});
        EXPECT_EQ(std::string(theApp.meshFileName), path("grid.x"));
    }));
    play(steps);
}

TEST_P(SavingChosenFilesOfEachEnding, ALinkLeadsToTheFileItNamesAndStaysALink) {
    const Ending ending = GetParam();
    const std::string real = path("kept/real") + ending.ending, link = named("link");
    std::vector<Step> steps = openGrid();
    steps.push_back(at("a link to the user's file", [this, real, link] {
        fs::create_directory(path("kept"));
        writeText(real, "old");
        ASSERT_EQ(chmod(real.c_str(), 0640), 0);
        fs::create_symlink(real, link);
    }));
    append(steps, saveOver(link));
    steps.push_back(at("the file the link leads to holds the mesh", [this, ending, real, link] {
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), real);
        EXPECT_EQ(readText(real).rfind(ending.start, 0), 0u) << "saved into the file the link names";
        EXPECT_EQ(modeOf(real), 0640u);
        EXPECT_EQ(leftBehind(path("kept")), std::vector<std::string>{});
        EXPECT_EQ(leftBehind(folder), std::vector<std::string>{});
    }));
    play(steps);
}

TEST_P(SavingChosenFilesOfEachEnding, TheReplacedFilesBitsAreKeptWithoutSetUserOrGroupId) {
    const Ending ending = GetParam();
    const std::string program = named("program");
    std::vector<Step> steps = openGrid();
    steps.push_back(at("a set-user-ID file", [program] {
        writeText(program, "old");
        ASSERT_EQ(chmod(program.c_str(), 06750), 0);
    }));
    append(steps, saveOver(program));
    steps.push_back(at("saved with rwxr-x---", [ending, program] {
        EXPECT_EQ(readText(program).rfind(ending.start, 0), 0u);
        EXPECT_EQ(modeOf(program), 0750u);
    }));
    play(steps);
}

INSTANTIATE_TEST_SUITE_P(Endings, SavingChosenFilesOfEachEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// A name with an ending that is not saved: the box says which endings are, and the
// dialog asked again opens in the folder the name was given in, with the name in its
// field, so that a name typed there is saved in that folder.
TEST_F(SavingChosenFiles, TheDialogAskedAgainOpensInTheFolderOfTheNameGiven) {
    std::vector<Step> steps = openGrid();
    steps.push_back(at("a subfolder", [this] { fs::create_directory(path("sub")); }));
    append(steps, scenario("answer-file " + quoted(path("sub/noext")) + "\nmenu " + kFrame + " \"File/Save As\"\n"));
    append(steps, scenario("answer-box OK text=\"Meshes are saved as .x or .3ds files: choose a name ending in .x or "
                           ".3ds.\"\n"));
    steps.push_back(dialogShows("Save Mesh File", "sub", "noext"));
    // The name's ending mended where it stands, and Enter.
    steps.push_back(at("type", [] { typeText("again.x\n"); }));
    append(steps, scenario("wait-idle\n"));
    steps.push_back(at("saved in the folder chosen", [this] {
        EXPECT_EQ(readText(path("sub/again.x")).rfind("xof 0303bin", 0), 0u);
        EXPECT_FALSE(fs::exists(path("again.x")));
        EXPECT_EQ(std::string(theApp.meshFileName), path("sub/again.x"));
    }));
    play(steps);
}

// After a Save As into another folder, Open File and Save As open in that folder with the
// saved file's name, so that Enter opens or saves that very file.
TEST_F(SavingChosenFiles, TheDialogsAfterASaveAsOpenInItsFolderWithItsName) {
    std::vector<Step> steps = openGrid();
    steps.push_back(at("another folder", [this] { fs::create_directory(path("elsewhere")); }));
    append(steps, saveAs(path("elsewhere/saved.x")));
    append(steps, scenario("menu " + std::string(kFrame) + " \"File/Open File\"\n"));
    steps.push_back(dialogShows("Open Mesh File", "elsewhere", "saved.x"));
    steps.push_back(clickInDialog("Open Mesh File", IDCANCEL));
    append(steps, scenario("wait-idle\nmenu " + std::string(kFrame) + " \"File/Save As\"\n"));
    steps.push_back(dialogShows("Save Mesh File", "elsewhere", "saved.x"));
    steps.push_back(at("Enter", [] { typeText("\n"); }));
    append(steps, scenario("answer-box Yes contains=\"already exists\"\nwait-idle\n"));
    steps.push_back(at("saved again where it was", [this] {
        EXPECT_EQ(readText(path("elsewhere/saved.x")).rfind("xof 0303bin", 0), 0u);
        EXPECT_EQ(std::string(theApp.meshFileName), path("elsewhere/saved.x"));
    }));
    play(steps);
}

}  // namespace
