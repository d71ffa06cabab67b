#include <gtest/gtest.h>

#include <string>

#include "WidgetGroup.h"
#include "message_recorder.h"

using testsupport::MessageRecorder;

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.registerClass("RegistryWin");
        frame = recorder.createTop("RegistryWin", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    }
    HWND child() { return recorder.createChild("RegistryWin", frame, WS_CHILD, 0, 0, 10, 10); }
    std::string groupFor(const char* prefix, HWND hwnd) {
        char handle[24];
        return std::string(prefix) + WidgetGroup::handleText(hwnd, handle);
    }
    // Registers a pane the way the image pane does: its own group, parent group G.
    HWND pane(const char* groupPrefix, const char* parentGroup) {
        HWND hwnd = child();
        std::string saved = registry.currentGroupName();
        registry.setCurrentName(groupFor(groupPrefix, hwnd).c_str());
        registry.addElementWithParent(parentGroup, hwnd, "BASE1");
        registry.setCurrentName(saved.c_str());
        return hwnd;
    }

    MessageRecorder recorder;
    HWND frame = nullptr;
    WidgetGroup registry;
};

TEST_F(Registry, ElementsTakeTheCurrentGroupAndItsCounter) {
    HWND first = child();
    registry.addElement(first, "NewButton3");
    registry.setCurrentName("Point123");
    HWND second = child();
    registry.addElement(second, "Static6");
    ASSERT_EQ(registry.elementCount(), 2);
    EXPECT_STREQ(registry.element(0).group, "");
    EXPECT_EQ(registry.element(0).groupNumber, 0);
    EXPECT_STREQ(registry.element(1).group, "Point123");
    EXPECT_EQ(registry.element(1).groupNumber, 1);
    EXPECT_STREQ(registry.element(1).elementName, "Static6");
    EXPECT_FALSE(registry.element(1).shown);
    EXPECT_TRUE(registry.containsHwnd(second));
    EXPECT_FALSE(registry.containsHwnd(frame));
}

TEST_F(Registry, DisabledRegistryTakesNothing) {
    registry.disabled = 1;
    registry.addElement(child(), "TextField8");
    EXPECT_EQ(registry.elementCount(), 0);
}

TEST_F(Registry, EmptyKeyShowsEveryWindow) {
    HWND a = child(), b = child();
    registry.addElement(a, "x");
    registry.setCurrentName("other");
    registry.addElement(b, "y");
    registry.showGroup("");
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_TRUE(IsWindowVisible(b));
    EXPECT_TRUE(registry.element(1).shown);
}

TEST_F(Registry, ShowingTheActivePaneByHandle) {
    HWND base = child();
    registry.setCurrentName("start");
    registry.addElement(base, "BASE2");
    HWND first = pane("ImageGroup[1]", "start"), second = pane("ImageGroup[1]", "start");
    registry.showGroup("ImageGroup[1]");
    char handle[24];
    registry.hideGroup("ImageGroup[1]");
    registry.showGroup(WidgetGroup::handleText(second, handle));
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_TRUE(IsWindowVisible(second));
}

TEST_F(Registry, HidingAGroupHidesTheElementsWhoseParentItIs) {
    HWND paneWindow = pane("ImageGroup[1]", "");
    registry.showGroup("");
    std::string paneGroup = groupFor("ImageGroup[1]", paneWindow);
    HWND control = child();
    registry.setCurrentName("controls");
    registry.addElementWithParent(paneGroup.c_str(), control, "NewButton3");
    HWND bystander = child();
    registry.addElement(bystander, "Static6");
    registry.showGroup("");
    registry.hideGroup("ImageGroup[1]");
    EXPECT_FALSE(IsWindowVisible(paneWindow));
    EXPECT_FALSE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindowVisible(bystander));
    EXPECT_FALSE(registry.element(1).shown);
}

TEST(HandleText, NoHandleTextOccursInAnother) {
    const uintptr_t values[] = {1, 2, 11, 12, 21, 112, 121, 1000, 16777217, 16777227, 167772170, 0x7fffffff};
    for (uintptr_t a : values) {
        for (uintptr_t b : values) {
            if (a == b) continue;
            char textA[24], textB[24];
            WidgetGroup::handleText(reinterpret_cast<HWND>(a), textA);
            std::string groupB = std::string("ImageGroup[1]") + WidgetGroup::handleText(reinterpret_cast<HWND>(b), textB);
            EXPECT_FALSE(WidgetGroup::contains(groupB.c_str(), textA)) << textA << " in " << groupB;
            EXPECT_FALSE(WidgetGroup::contains(("Point" + std::string(textB)).c_str(), textA)) << textA;
        }
    }
}

TEST(Contains, IsACaseSensitiveSubstringTest) {
    struct Case {
        const char* text;
        const char* key;
        bool expected;
    } cases[] = {{"ImageGroup[1]<5>", "ImageGroup[1]", true}, {"ImageGroup[1]<5>", "imagegroup", false},
                 {"abc", "", true},                          {"", "a", false},
                 {"Point<12>", "<12>", true},                {"Point<112>", "<12>", false}};
    for (const Case& c : cases) EXPECT_EQ(WidgetGroup::contains(c.text, c.key), c.expected) << c.text << " / " << c.key;
}

}  // namespace
