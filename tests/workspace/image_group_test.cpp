// The image group and its panes: names, classes, lookups and the registry.
#include <cstring>

#include "pane_fixture.h"
#include "WidgetGroup.h"

namespace {

// Class names longer than 63 characters come back cut short.
std::string className(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// Each group lookup accepts only its own kind of window. findGroupByWindow maps a pane to its
// group, findGroupByBase maps the base window, and each returns null for the frame or for the
// other kind. Panes use class "Iwin" while the base uses "IwinB2", and the pane area starts at
// (300,60) with a height of 240.
TEST_F(PaneTest, TheGroupMadeAtStartUp) {
    EXPECT_STREQ(group->name, ("ImageGroup[" + std::to_string(groupCount) + "]").c_str());
    EXPECT_EQ(group->imageCount(), 0);
    EXPECT_EQ(findGroupByWindow(paneHwnd), group);
    EXPECT_EQ(findGroupByBase(group->getBaseWindow()->getHwnd()), group);
    EXPECT_EQ(findGroupByWindow(frame), nullptr);
    EXPECT_EQ(findGroupByBase(paneHwnd), nullptr);
    EXPECT_EQ(className(paneHwnd), "Iwin");
    EXPECT_EQ(className(group->getBaseWindow()->getHwnd()), "IwinB2");
    EXPECT_EQ(group->paneX, 300);
    EXPECT_EQ(group->paneY, 60);
    EXPECT_EQ(group->paneAreaHeight, 240);
    EXPECT_EQ(group->getActiveBitmap(), pane->getBitmap());
}

// The pane is entered as "BASE1", under a group name that starts with the group's own name.
TEST_F(PaneTest, PanesAreEnteredInTheRegistryUnderTheirGroup) {
    bool found = false;
    for (int i = 0; i < widgetGroup.elementCount(); ++i) {
        const GroupElementRecord& e = widgetGroup.element(i);
        if (e.hwnd != paneHwnd) continue;
        found = true;
        EXPECT_STREQ(e.elementName, "BASE1");
        EXPECT_STREQ(e.group, pane->groupName);
        EXPECT_EQ(std::strncmp(e.group, group->name, std::strlen(group->name)), 0);
    }
    EXPECT_TRUE(found);
    // With a single pane, stepping forward keeps that pane active and shown.
    group->nextImage();
    EXPECT_TRUE(IsWindowVisible(paneHwnd)) << "stepping with one pane shows it again";
    EXPECT_EQ(group->getActiveWindow(), pane);
}

TEST_F(PaneTest, PaneCountersAndCapacity) {
    // A pane made on its own gets the base class "IwinB2" and a point capacity of 70000.
    ImageWindow viewer(frame, GetModuleHandleA(nullptr), 0, 0, 10, 10, "viewer");
    EXPECT_EQ(className(viewer.getHwnd()), "IwinB2");
    EXPECT_EQ(viewer.lists.maxPoints, 70000);
    addPoints({{1, 1}, {2, 2}});
    EXPECT_EQ(pane->lists.pointCounter, 2);
    // Resetting the placement zeroes pointCounter but keeps both points, so the two counts differ
    // afterwards.
    group->setWindowPlacement("TexWnd", 300, 0, 300, 300);
    EXPECT_EQ(pane->lists.pointCounter, 0);
    EXPECT_EQ(pane->numPoints(), 2);
    // setSize changes paneWidth to 200, yet the first pane keeps the 350 width the frame gave it.
    group->setSize(0, 0, 200, 100);
    EXPECT_EQ(group->paneWidth, 200);
    RECT r;
    GetWindowRect(paneHwnd, &r);
    EXPECT_EQ(r.right - r.left, 350) << "the first pane is moved by the frame, not by setSize";
}

}  // namespace
