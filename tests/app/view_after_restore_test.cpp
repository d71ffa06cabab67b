// The Direct3D view after the display minimises or maximises the frame and shows it again.
// With a modal dialog up the frame is disabled and takes no input, so it is neither
// minimised nor maximised nor restored: it keeps its place, size and pixels, and the view
// keeps the scene although the loop draws nothing until the dialog closes. A frame with no
// dialog is minimised or maximised and restored, and the loop draws the scene again; the image
// pane shows again what it showed before.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "program_session.h"
#include "surface_grid.h"

using namespace session;
using namespace plat::automation;

namespace {

const uint32_t kClearBlue = 0x0000FF;

// Saves the frame's pixels where MURRELIN_TEST_SHOTS names a folder.
void shot(const std::string& name) {
    if (const char* shots = getenv("MURRELIN_TEST_SHOTS")) savePng(frame(), std::string(shots) + "/" + name);
}


class ViewAfterRestore : public ProgramTest {
protected:
    // A textured grid mesh made and opened, so that the view shows a scene.
    std::vector<Step> texturedGridOpened() {
        std::vector<Step> steps = {at("make a textured mesh", [this] {
            writeBitmap(path("tex.bmp"), 64, 64, 0xC00000);
            ASSERT_TRUE(writeGridMeshX(path("grid.x"), 2, "tex.bmp"));
        })};
        append(steps, openFile(path("grid.x")));
        return steps;
    }
};

TEST_F(ViewAfterRestore, TheViewShowsTheSceneWhenTheFrameIsShownAgain) {
    struct Case {
        const char* name;
        const char* command;  // the menu item that opens the dialog; none for the frame alone
        const char* caption;
        bool minimised;       // the program hears the minimise
    } cases[] = {
        {"PlaneSelect", "Options/Map Texture Coordinates to image...", "Plane Select", false},
        {"Options", "Options/Options...", "Options", false},
        {"NoDialog", nullptr, nullptr, true},
    };
    std::vector<Step> steps = texturedGridOpened();
    for (const Case& c : cases) {
        const std::string name = c.name;
        const bool minimised = c.minimised;
        if (c.command) {
            append(steps, menu(c.command));
            append(steps, scenario(std::string("wait-window [class=#32770 text=") + quoted(c.caption) + "]\n"));
        }
        append(steps, scenario(std::string("minimize ") + kFrame + "\nwait-idle\n"));
        steps.push_back(at(name + ": hidden", [name, minimised] {
            EXPECT_EQ(IsIconic(frame()) != FALSE, minimised) << name;
        }));
        append(steps, scenario(std::string("restore ") + kFrame + "\nwait-idle\n"));
        steps.push_back(at(name + ": shown again", [name] {
            shot("restored-" + name + ".png");
            EXPECT_FALSE(IsIconic(frame())) << name;
            EXPECT_EQ(whiteInView(), 0) << name << ": the view is white where the scene should be";
            EXPECT_EQ(testsupport::clientPixel(view(), 2, 2), kClearBlue) << name << ": the view's clear colour";
            RECT client;
            GetClientRect(view(), &client);
            const uint32_t middle = testsupport::clientPixel(view(), client.right / 2, client.bottom / 2);
            EXPECT_NE(middle, kClearBlue) << name << ": the mesh covers the middle of the view";
        }));
        if (c.caption) append(steps, scenario(std::string("answer-dialog ") + quoted(c.caption) + " \"Cancel\"\nwait-idle\n"));
    }
    play(steps);
}

// With the dialog up, the display's maximise and restore leave the frame as it is; once the
// dialog is closed the frame takes them.
TEST_F(ViewAfterRestore, AFrameUnderADialogTakesNoMaximiseOrRestore) {
    struct Case {
        const char* name;
        const char* command;
        const char* caption;
    } cases[] = {
        {"PlaneSelect", "Options/Map Texture Coordinates to image...", "Plane Select"},
        {"Options", "Options/Options...", "Options"},
    };
    auto frameRect = [] {
        RECT r{};
        GetWindowRect(frame(), &r);
        return r;
    };
    auto sceneShown = [](const std::string& name) {
        EXPECT_EQ(whiteInView(), 0) << name << ": the view is white where the scene should be";
        EXPECT_EQ(testsupport::clientPixel(view(), 2, 2), kClearBlue) << name << ": the view's clear colour";
    };
    auto withDialog = [](const Case& c, const std::string& displayStep, std::vector<Step>& steps) {
        append(steps, menu(c.command));
        append(steps, scenario(std::string("wait-window [class=#32770 text=") + quoted(c.caption) + "]\n" + displayStep +
                               " " + kFrame + "\nwait-idle\n"));
    };
    auto rect = std::make_shared<RECT>();
    std::vector<Step> steps = texturedGridOpened();
    for (const Case& c : cases) {
        const std::string name = c.name;
        const std::string cancel = std::string("answer-dialog ") + quoted(c.caption) + " \"Cancel\"\nwait-idle\n";
        steps.push_back(at(name + ": the frame's place", [rect, frameRect] { *rect = frameRect(); }));
        withDialog(c, "maximize", steps);
        steps.push_back(at(name + ": maximise refused", [name, rect, frameRect, sceneShown] {
            shot("maximise-refused-" + name + ".png");
            EXPECT_FALSE(IsZoomed(frame())) << name;
            const RECT now = frameRect();
            EXPECT_TRUE(EqualRect(&now, rect.get())) << name << ": the frame keeps its place and size";
            sceneShown(name);
        }));
        append(steps, scenario(cancel + "maximize " + kFrame + "\nwait-idle\n"));
        steps.push_back(at(name + ": maximised without the dialog", [name, rect, frameRect] {
            EXPECT_TRUE(IsZoomed(frame())) << name;
            *rect = frameRect();
        }));
        withDialog(c, "restore", steps);
        steps.push_back(at(name + ": restore refused", [name, rect, frameRect, sceneShown] {
            EXPECT_TRUE(IsZoomed(frame())) << name;
            const RECT now = frameRect();
            EXPECT_TRUE(EqualRect(&now, rect.get())) << name << ": the frame stays maximised";
            sceneShown(name);
        }));
        append(steps, scenario(cancel + "restore " + kFrame + "\nwait-idle\n"));
        steps.push_back(at(name + ": restored without the dialog", [name, sceneShown] {
            EXPECT_FALSE(IsZoomed(frame())) << name;
            sceneShown(name);
        }));
    }
    play(steps);
}

// The pane's pixels, row by row, those of its scroll bars as 0: the program sets their
// thumbs anew as the pane is sized.
std::vector<uint32_t> panePixels() {
    std::vector<RECT> bars;
    for (HWND h = GetWindow(pane(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (windowClass(h) != "SCROLLBAR" || !IsWindowVisible(h)) continue;
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, pane(), reinterpret_cast<POINT*>(&r), 2);
        bars.push_back(r);
    }
    RECT client;
    GetClientRect(pane(), &client);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const POINT p{x, y};
            const bool onBar = std::any_of(bars.begin(), bars.end(), [&](const RECT& r) { return PtInRect(&r, p); });
            pixels.push_back(onBar ? 0 : testsupport::clientPixel(pane(), x, y));
        }
    return pixels;
}

class PaneAfterRestore : public ProgramTest {};

// A maximise and a restore bring the pane back to what it showed: the background beside and
// under the toolbar too, where only the erase paints. A 200 x 600 image keeps the vertical
// scroll bar, which the pane moves as it is sized.
TEST_F(PaneAfterRestore, AMaximiseAndARestoreBringBackEveryPixel) {
    auto before = std::make_shared<std::vector<uint32_t>>();
    std::vector<Step> steps = {at("make the image", [this] { writeCheckerBitmap(path("tall.bmp"), 200, 600, 20); })};
    append(steps, openBitmap(path("tall.bmp")));
    steps.push_back(at("the pane before", [before] { *before = panePixels(); }));
    append(steps, scenario(std::string("maximize ") + kFrame + "\nwait-idle\n"));
    steps.push_back(at("maximised", [] { EXPECT_TRUE(IsZoomed(frame())); }));
    append(steps, scenario(std::string("restore ") + kFrame + "\nwait-idle\n"));
    steps.push_back(at("the pane after", [before] {
        shot("pane-restored.png");
        ASSERT_FALSE(IsZoomed(frame()));
        const std::vector<uint32_t> after = panePixels();
        ASSERT_EQ(after.size(), before->size());
        RECT client;
        GetClientRect(pane(), &client);
        int differ = 0;
        POINT first{-1, -1};
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == (*before)[i]) continue;
            if (differ++ == 0) first = POINT{static_cast<LONG>(i % client.right), static_cast<LONG>(i / client.right)};
        }
        EXPECT_EQ(differ, 0) << "pixels unlike before, the first at (" << first.x << "," << first.y << ")";
    }));
    play(steps);
}

}  // namespace
