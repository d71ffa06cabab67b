// The image pane's scroll bars as a person uses them: an arrow clicked one way, then the
// other, brings the pane back to what it showed. The vertical bar runs down the pane's
// right edge beside the toolbar, whose width is the pane's when the toolbar was made.
#include <memory>

#include "ImageGroup.h"
#include "program_session.h"
#include "surface_grid.h"

using namespace session;
using namespace plat::automation;

namespace {

// The pane's scroll bar running down (vertical) or across.
HWND paneScrollBar(bool vertical) {
    for (HWND h = GetWindow(pane(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (windowClass(h) != "SCROLLBAR" || !IsWindowVisible(h)) continue;
        const bool down = (GetWindowLongA(h, GWL_STYLE) & SBS_VERT) != 0;
        if (down == vertical) return h;
    }
    return nullptr;
}

// The pane's pixels left of the vertical bar and above the horizontal one, every
// second one each way.
std::vector<uint32_t> paneImage() {
    RECT client, vertical, horizontal;
    GetClientRect(pane(), &client);
    GetWindowRect(paneScrollBar(true), &vertical);
    GetWindowRect(paneScrollBar(false), &horizontal);
    MapWindowPoints(nullptr, pane(), reinterpret_cast<POINT*>(&vertical), 2);
    MapWindowPoints(nullptr, pane(), reinterpret_cast<POINT*>(&horizontal), 2);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < horizontal.top; y += 2)
        for (int x = 0; x < vertical.left; x += 2) pixels.push_back(testsupport::clientPixel(pane(), x, y));
    return pixels;
}

struct Shown {
    int scrollX = 0, scrollY = 0;
    std::vector<uint32_t> pixels;
};

Shown shownNow() {
    ImageWindow* w = theApp.imageGroup->getActiveWindow();
    return Shown{w->scrollX, w->scrollY, paneImage()};
}

class PaneScrollBar : public ProgramTest {};

// A 200 x 600 image tiled twice each way is taller and wider than the pane: both bars show.
TEST_F(PaneScrollBar, AnArrowAndTheOppositeArrowBringThePaneBack) {
    struct Case {
        const char* name;
        bool vertical;
    } cases[] = {{"down, then up", true}, {"right, then left", false}};
    std::vector<Step> steps = {at("make the image", [this] { writeCheckerBitmap(path("tall.bmp"), 200, 600, 20); })};
    append(steps, openBitmap(path("tall.bmp")));
    for (const Case& c : cases) {
        auto before = std::make_shared<Shown>();
        const std::string name = c.name;
        const bool vertical = c.vertical;
        // Client positions of the arrow at the bar's start and the one at its end.
        auto arrow = [vertical](bool atEnd) {
            RECT r;
            GetClientRect(paneScrollBar(vertical), &r);
            const int across = vertical ? r.right / 2 : r.bottom / 2;
            const int along = atEnd ? (vertical ? r.bottom : r.right) - 4 : 4;
            return vertical ? POINT{across, along} : POINT{along, across};
        };
        steps.push_back(at(name + ": before", [before, vertical, name] {
            ASSERT_NE(paneScrollBar(vertical), nullptr) << name << ": the bar shows";
            *before = shownNow();
        }));
        steps.push_back(at(name + ": the arrow at the end", [arrow, vertical] {
            click(paneScrollBar(vertical), arrow(true));
            pumpUntilIdle();
        }));
        steps.push_back(at(name + ": scrolled", [before, vertical, name] {
            const Shown now = shownNow();
            EXPECT_NE(vertical ? now.scrollY : now.scrollX, vertical ? before->scrollY : before->scrollX) << name;
            EXPECT_NE(now.pixels, before->pixels) << name << ": the image moved";
        }));
        steps.push_back(at(name + ": the arrow at the start", [arrow, vertical] {
            HWND bar = paneScrollBar(vertical);
            POINT start = arrow(false);
            ClientToScreen(bar, &start);
            EXPECT_EQ(WindowFromPoint(start), bar) << "nothing lies over the arrow";
            click(bar, arrow(false));
            pumpUntilIdle();
        }));
        steps.push_back(at(name + ": back", [before, name] {
            const Shown now = shownNow();
            EXPECT_EQ(now.scrollX, before->scrollX) << name;
            EXPECT_EQ(now.scrollY, before->scrollY) << name;
            EXPECT_TRUE(now.pixels == before->pixels) << name << ": the pane shows what it showed before";
        }));
    }
    play(steps);
}

}  // namespace
