// Choosing the display when the program starts: a program that falls back to headless
// on its own says so, since it would otherwise sit silent with no window; one told to
// show a window and unable to ends with a message instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "backend/headless/headless_backend.h"

namespace {

struct Choice {
    const char* name;
    const char* murrelinDisplay;  // nullptr: unset
    bool announced;
};

const Choice kChoices[] = {
    {"no display, nothing asked", nullptr, true},
    {"headless asked for", "headless", false},
};

TEST(DisplayChoiceTest, FallingBackToHeadlessSaysHowToGetAWindow) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    for (const Choice& c : kChoices) {
        if (c.murrelinDisplay) setenv("MURRELIN_DISPLAY", c.murrelinDisplay, 1);
        else unsetenv("MURRELIN_DISPLAY");
        plat::backend::select(nullptr);
        testing::internal::CaptureStderr();
        const plat::backend::Operations& chosen = plat::backend::current();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(&chosen, plat::backend::headlessOperations()) << c.name;
        if (c.announced) {
            EXPECT_NE(said.find("no display found"), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find("headless"), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find("DISPLAY"), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find("MURRELIN_DISPLAY=sdl"), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << c.name << ": one line, not " << said;
        } else {
            EXPECT_EQ(said, "") << c.name;
        }
    }
}

struct Unopenable {
    const char* name;
    const char* display;  // nullptr: unset
    const char* reason;   // pattern of the words that tell why
};

const Unopenable kUnopenable[] = {
    {"no display named", nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
    {"a display that is not there", ":9731", "[^)]+"},  // in SDL's words
};

TEST(DisplayChoiceDeathTest, AskingForAWindowWhereNoneCanOpenEndsTheProgramSayingWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Unopenable& c : kUnopenable) {
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        if (c.display) setenv("DISPLAY", c.display, 1);
        else unsetenv("DISPLAY");
        setenv("MURRELIN_DISPLAY", "sdl", 1);
        plat::backend::select(nullptr);
        const std::string said = std::string("MURRELIN_DISPLAY=sdl asks for a window, but no display can be opened \\(") +
                                 c.reason + "\\);.*MURRELIN_DISPLAY=headless";
        EXPECT_EXIT(plat::backend::current(), testing::ExitedWithCode(1), said) << c.name;
    }
    unsetenv("MURRELIN_DISPLAY");
    unsetenv("DISPLAY");
}

}  // namespace
