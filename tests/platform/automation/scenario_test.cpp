// Scenario files played inside a running program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "automation/automation.h"
#include "fresh_working_folder.h"
#include "message_recorder.h"
#include "stand_in_program.h"

using namespace plat::automation;

namespace {

class ScenarioTest : public InFreshFolder {
protected:
    std::string write(const std::string& text) {
        std::string path = root + "/test.scenario";
        std::ofstream(path) << text;
        return path;
    }
    // Loads the scenario and runs the stand-in program under it; the program's exit code.
    int play(const std::string& text) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_TRUE(loadScenario(write(text), &steps, &error)) << error;
        setFailureHandler([this](const std::string& why) {
            failure = why;
            PostQuitMessage(9);
        });
        runScript(std::move(steps));
        return testsupport::StandInWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    }
    std::string readFile(const std::string& name) { return read(at(name)); }
    std::string failure;
};

TEST_F(ScenarioTest, FindsTheFrameLooksAtItAndClosesIt) {
    int code = play(
        "# the frame as a person sees it\n"
        "wait-window [class=\"D3D Window Parent\" text=Murrelin] as=frame\n"
        "expect-window frame width=700 height=700 text=Murrelin\n"
        "click frame 20 30\n"
        "wait-idle\n"
        "snapshot frame " + root + "/frame.png client\n"
        "tree " + root + "/tree.txt\n"
        "key escape\n");
    EXPECT_EQ(failure, "");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(scriptFinished());
    EXPECT_EQ(testsupport::standInClicks(), 1);
    struct stat st;
    ASSERT_EQ(stat((root + "/frame.png").c_str(), &st), 0);
    EXPECT_GT(st.st_size, 100);
    std::string tree = readFile("tree.txt");
    EXPECT_NE(tree.find("class=\"D3D Window Parent\" text=\"Murrelin\""), std::string::npos) << tree;
    EXPECT_NE(tree.find(" visible"), std::string::npos) << tree;
}

TEST_F(ScenarioTest, NotesTheMemoryTheProgramHoldsUnderALabel) {
    const std::string notes = root + "/memory.txt";
    int code = play("wait-window [text=Murrelin] as=frame\n"
                    "note-memory " + notes + " started\n"
                    "wait-idle\n"
                    "note-memory " + notes + " idle\n"
                    "key escape\n");
    EXPECT_EQ(failure, "");
    EXPECT_EQ(code, 0);
    std::istringstream lines(readFile("memory.txt"));
    for (const char* expected : {"started", "idle"}) {
        std::string label;
        long kilobytes = 0;
        ASSERT_TRUE(lines >> label >> kilobytes) << expected;
        EXPECT_EQ(label, expected);
        // A running program on the layer holds megabytes, not bytes nor terabytes.
        EXPECT_GT(kilobytes, 4 * 1024) << expected;
        EXPECT_LT(kilobytes, 64L * 1024 * 1024) << expected;
    }
}

TEST_F(ScenarioTest, AFailedExpectationNamesTheLineAndWhy) {
    play("wait-window [text=Murrelin] as=frame\n"
         "\n"
         "expect-window frame width=640\n"
         "key escape\n");
    EXPECT_NE(failure.find("line 3"), std::string::npos) << failure;
    EXPECT_NE(failure.find("width is 700, expected 640"), std::string::npos) << failure;
    EXPECT_FALSE(scriptFinished());
}

TEST_F(ScenarioTest, WaitingForAWindowThatNeverComesTimesOut) {
    play("wait-window [class=Nothing] timeout=50\n");
    EXPECT_NE(failure.find("still not done"), std::string::npos) << failure;
    EXPECT_NE(failure.find("no window matches"), std::string::npos) << failure;
}

TEST_F(ScenarioTest, BadFilesAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"frobnicate now\n", ":1: unknown command 'frobnicate'"},
                 {"\nclick [text=\"open\n", ":2: unclosed"},
                 {"key ctrl+banana\n", "unknown key"},
                 {"click frame ten 20\n", "bad position"},
                 {"click frame 1 2 mods=hyper\n", "unknown modifier"},
                 {"resize frame 0 300\n", "bad size"},
                 {"resize frame 400\n", "resize <window> width height"}};
    for (const auto& c : cases) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(loadScenario(write(c.text), &steps, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(loadScenario(root + "/missing", &steps, &error));
}

// Numbers go out in mouse, wheel and size messages, step times, the exit code and
// the identifiers windows are looked for by: one that does not fit where it goes is
// refused when the file is read, naming its line, and the largest that fit are taken.
TEST_F(ScenarioTest, NumbersThatDoNotFitTheirStepAreRefusedWithTheirLine) {
    const struct {
        const char* line;
        const char* message;  // empty: the line is taken
    } cases[] = {
        {"scroll frame 10 10 30000000", "bad notches '30000000'"},
        {"scroll frame 10 10 274", "bad notches"},
        {"scroll frame 10 10 -274", "bad notches"},
        {"scroll frame 10 10 273", ""},
        {"scroll frame 10 10 -273", ""},
        {"click frame 2147483647 5", "bad position '2147483647 5'"},
        {"click frame 5 2147483648", "bad position"},
        {"double-click frame 32768 0", "bad position"},
        {"press frame 99999999999999999999 1", "bad position"},
        {"release frame 1 -32769", "bad position"},
        {"move frame -32768 32767", ""},
        {"drag frame 0 0 2000000000 10", "bad position"},
        {"drag frame -2000000000 0 10 10", "bad position"},
        {"drag frame 0 0 10 10 steps=32768", "bad steps '32768'"},
        {"drag frame 0 0 10 10 steps=0", "bad steps"},
        {"drag frame -32768 -32768 32767 32767 steps=32767", ""},
        {"resize frame 2000000000 300", "bad size '2000000000 300'"},
        {"resize frame 400 32768", "bad size"},
        {"resize frame 400 300 steps=4294967297", "bad steps"},
        {"resize frame 32767 1 steps=32767", ""},
        {"wait 2147483647", "bad time"},
        {"wait -1", "bad time"},
        {"wait 86400000", ""},
        {"wait-window frame timeout=2147483647", "bad timeout"},
        {"expect-window frame width=4294967296", "bad width '4294967296'"},
        {"expect-window frame x=-2147483648", ""},
        {"quit 2147483648", "bad exit code"},
        {"quit 256", "bad exit code '256': 0 to 255"},
        {"quit -1", "bad exit code"},
        {"quit 255", ""},
        // A window's numbers are read with the file too, not left to wait out the step's time.
        {"click [id=99999999999] 1 1", "bad id '99999999999'"},
        {"wait-window [class=Edit id=abc] timeout=86400000", "bad id 'abc'"},
        {"expect-gone [id=-1]", "bad id"},
        {"close [in=[id=12x] text=Open]", "bad id '12x'"},
        {"snapshot [hidden=yes] shot.png", "bad hidden 'yes'"},
        {"menu [id=1e3] \"File/Open File\"", "bad id '1e3'"},
        {"click [id=0xA002 in=[text=Save]] 20 7", ""},
        {"wait-window [id=40055 hidden=1]", ""},
        // One way of writing numbers: decimal whatever the zeros in front, hexadecimal only after 0x.
        {"wait 08", ""},
        {"wait +5", "bad time '+5'"},
        {"wait 0x", "bad time"},
        {"wait 5ms", "bad time"},
    };
    int lineNumber = 1;
    for (const auto& c : cases) {
        // Each on a line of its own further down the file.
        std::string text;
        for (int k = 1; k < lineNumber; ++k) text += "wait-idle\n";
        text += std::string(c.line) + "\n";
        std::vector<Step> steps;
        std::string error;
        const bool taken = loadScenario(write(text), &steps, &error);
        if (!*c.message) {
            EXPECT_TRUE(taken) << c.line << ": " << error;
        } else {
            EXPECT_FALSE(taken) << c.line;
            EXPECT_NE(error.find(":" + std::to_string(lineNumber) + ": " + c.message), std::string::npos)
                << c.line << ": " << error;
        }
        ++lineNumber;
    }
}

// A zero in front changes no number: 0700 is seven hundred, not octal's 448.
TEST_F(ScenarioTest, LeadingZerosAreDecimal) {
    const int code = play("wait-window [text=Murrelin] as=frame\n"
                          "expect-window frame width=0700 height=00700\n"
                          "quit 010\n");
    EXPECT_EQ(failure, "");
    EXPECT_EQ(code, 10);
}

// A resize is the user's drag of the bottom-right corner: one size-move bracket, the sizes
// in steps on idle turns of their own, the top-left corner where it was.
TEST_F(ScenarioTest, AResizeIsOneSizeMoveInSteps) {
    testsupport::MessageRecorder rec;
    rec.registerClass("Sized");
    HWND top = rec.createTop("Sized", "Sized", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 300, 200);
    testsupport::MessageRecorder::pump();
    rec.clear();
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(loadScenario(write("resize [text=Sized] 500 260 steps=2\n"), &steps, &error)) << error;
    runScript(std::move(steps));
    for (int turn = 0; turn < 100 && !scriptFinished(); ++turn) testsupport::MessageRecorder::pump();
    ASSERT_TRUE(scriptFinished()) << scriptFailure();
    // The program's loop gets a message back at the end, as from the dispatch the move ran in.
    std::vector<UINT> got = rec.messagesTo(top, {WM_ENTERSIZEMOVE, WM_SIZE, WM_EXITSIZEMOVE, WM_NULL});
    EXPECT_EQ(got, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_SIZE, WM_SIZE, WM_EXITSIZEMOVE, WM_NULL}))
        << testsupport::messageList(got);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 260);
}

TEST_F(ScenarioTest, OtherAreasAddCommands) {
    int seen = 0;
    registerCommand("poke", [&](const std::vector<std::string>& args, Step* step, std::string* error) {
        if (args.size() != 1) {
            *error = "poke takes one word";
            return false;
        }
        step->run = [&seen](std::string*) {
            ++seen;
            return StepResult::Done;
        };
        return true;
    });
    EXPECT_EQ(play("poke it\nkey escape\n"), 0);
    EXPECT_EQ(seen, 1);
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(loadScenario(write("poke\n"), &steps, &error));
    EXPECT_NE(error.find("poke takes one word"), std::string::npos);
}

}  // namespace
