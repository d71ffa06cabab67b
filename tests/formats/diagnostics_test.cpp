/*
 * Tests the diagnostics helpers against a log named file.tst in the scratch folder. LogLine
 * appends to that log; when the name cannot be opened as a plain file, each call instead records
 * one "cant open file" box, and this includes a symbolic link. The Trace calls leave no log
 * behind. ReplaceSubstring swaps only the first match and returns a heap string, or null when
 * there is no match. ContainsSubstring returns its answer and also logs it as a line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Diagnostics.h"
#include "scratch_folder.h"
#include "SubstringHelpers.h"

namespace {

class LogFile : public InScratchFolder {};

TEST_F(LogFile, LinesAreAppendedAfterWhatTheFileHeld) {
    // The log already holds a line, so the test can show that logging adds to the file instead of
    // truncating it.
    writeFile("file.tst", "old line\n");
    LogLine("a");
    // An empty text still adds an empty line, and a text holding a newline shows up as two lines
    // of the file.
    LogLine("");
    LogLine("b\nc");
    EXPECT_EQ(lines("file.tst"), (std::vector<std::string>{"old line", "a", "", "b", "c"}));
    // A successful write records no error box.
    EXPECT_TRUE(shownErrorBoxes().empty());
}

TEST_F(LogFile, UnwritableLogShowsOneBoxPerLine) {
    // A folder with the log's name makes every open of the log fail.
    std::filesystem::create_directory("file.tst");
    LogLine("a");
    LogLine("b");
    // A failure is not remembered between calls: two calls give two boxes.
    EXPECT_EQ(shownErrorBoxes(), (std::vector<std::string>{"cant open file", "cant open file"}));
    // The failed writes put nothing inside the folder.
    EXPECT_TRUE(std::filesystem::is_empty("file.tst"));
}

// The working folder follows the mesh's folder, which may hold a link of the log's
// name: a link is a log that cannot be opened, and what it points to stays as it was.
TEST_F(LogFile, ALinkOfTheLogsNameIsALogThatCannotBeOpened) {
    writeFile("profile.txt", "the user's own\n");
    for (const char* target : {"profile.txt", "made.txt"}) {
        SCOPED_TRACE(target);
        // The boxes and the previous link are cleared so each target is checked on its own;
        // create_symlink fails if the name already exists, so the remove must come first.
        shownErrorBoxes().clear();
        std::filesystem::remove("file.tst");
        // profile.txt exists, so this link leads to a real file; made.txt does not, so that link
        // dangles.
        std::filesystem::create_symlink(target, "file.tst");
        LogLine("a");
        LogLine("b");
        EXPECT_EQ(shownErrorBoxes(), (std::vector<std::string>{"cant open file", "cant open file"}));
        EXPECT_EQ(readFile("profile.txt"), "the user's own\n");
        // Opening the dangling link for appending would have created made.txt, so its absence
        // shows that nothing was opened through the link.
        EXPECT_FALSE(std::filesystem::exists("made.txt"));
    }
}

TEST_F(LogFile, TraceCallsLeaveNoTrace) {
    TraceValueF("size", 3.0f);
    TraceValueS("group", "ImageGroup[1]");
    TraceValueB("flag", true);
    TraceMark();
    // None of the four trace calls creates the log file.
    EXPECT_FALSE(std::filesystem::exists("file.tst"));
}

// One case of ReplaceSubstring: the input, the text to find, the text put in its place and the
// result wanted.
struct ReplaceCase {
    const char* base;
    const char* old;
    const char* replacement;
    const char* expected;  // null: no occurrence
};

TEST(ReplaceSubstring, ReplacesOnlyTheFirstOccurrence) {
    const ReplaceCase cases[] = {
        {"abcabc", "b", "XY", "aXYcabc"},
        {"abc", "z", "Q", nullptr},
        {"abc", "b", "", "ac"},
        {"abc", "abc", "long replacement", "long replacement"},
    };
    for (const ReplaceCase& c : cases) {
        // The test takes ownership of the returned string and releases it with delete[] when the
        // next case begins.
        std::unique_ptr<char[]> result(ReplaceSubstring(c.base, c.old, c.replacement));
        if (!c.expected) {
            EXPECT_EQ(result, nullptr) << c.base << " / " << c.old;
        } else {
            // ASSERT ends this test here, so the string compare below never receives a null
            // pointer.
            ASSERT_NE(result, nullptr) << c.base << " / " << c.old;
            EXPECT_STREQ(result.get(), c.expected) << c.base << " / " << c.old;
        }
    }
}

TEST_F(LogFile, ContainsSubstringLogsItsAnswer) {
    EXPECT_TRUE(ContainsSubstring("group1", "group1"));
    EXPECT_TRUE(ContainsSubstring("ImageGroup[1]Point7", "Point7"));
    // An empty text to find counts as not found.
    EXPECT_FALSE(ContainsSubstring("group1", ""));
    EXPECT_FALSE(ContainsSubstring("abc", "x"));
    // Each call adds exactly one line to the log, in call order, whatever its answer.
    EXPECT_EQ(lines("file.tst"), (std::vector<std::string>{"found", "found", "not found", "not found"}));
}

}  // namespace
