// The scrollable form panel: rows built from the description texts, their
// elements, removal of the last row, and scrolling.
#include <cstring>
#include <memory>

#include "FormDescription.h"
#include "NewButton.h"
#include "NewTextField.h"
#include "ScrollPanel.h"
#include "controls_fixture.h"

namespace {

TEST(FormDescription, AttributeEntries) {
    const struct {
        const char* entry;
        bool expand, hidden, readOnly;
        const char *before, *after, *label;
        int width;
    } cases[] = {
        {"", false, false, false, "", "", "", 0},
        {"12", false, false, false, "", "", "", 12},
        {".expand", true, false, false, "", "", "", 0},
        {".hidden&ro", false, true, true, "", "", "", 0},
        {"20|Name.expand", true, false, false, "", "", "Name", 20},
        {"<from>to|Label", false, false, false, "from", "to", "Label", 0},
        {"&rw.other", false, false, false, "", "", "", 0},
        {"99999999999999999999", false, false, false, "", "", "", 1000},
    };
    for (const auto& c : cases) {
        const ElementAttributes a = parseAttributes(c.entry);
        EXPECT_EQ(a.expand, c.expand) << c.entry;
        EXPECT_EQ(a.hidden, c.hidden) << c.entry;
        EXPECT_EQ(a.readOnly, c.readOnly) << c.entry;
        EXPECT_EQ(a.before, c.before) << c.entry;
        EXPECT_EQ(a.after, c.after) << c.entry;
        EXPECT_EQ(a.labelText, c.label) << c.entry;
        EXPECT_EQ(a.widthChars, c.width) << c.entry;
    }
}

TEST(FormDescription, EntriesAndRowNumbers) {
    EXPECT_EQ(splitEntries("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(splitEntries(""), std::vector<std::string>{});
    EXPECT_EQ(withRowNumber("row % of %", 3), "row 3 of 3");
    EXPECT_EQ(withRowNumber("f%", 12), "f12");
}

class FormPanelTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        panel = createScrollPanel(frame, instance(), 10, 10, 200, 60);
        panel->setSpecs("field,button,static,field,button", "Name %,Pick,Row %,Size,Bin", "name%,Open%,label%,size%,Trash%",
                        "8|Name,,,&ro,");
    }
    ScrollPanel* panel = nullptr;
};

TEST_F(FormPanelTest, APanelIsAnOuterWindowClippingAnInnerOne) {
    EXPECT_EQ(activePanel, panel);
    EXPECT_EQ(findPanelByOuter(panel->getOuterHwnd()), panel);
    EXPECT_EQ(findPanelByInner(panel->getInnerHwnd()), panel);
    EXPECT_EQ(findPanelByOuter(panel->getInnerHwnd()), nullptr);
    EXPECT_EQ(classOf(panel->getOuterHwnd()), "EMPTYWIN");
    EXPECT_EQ(classOf(panel->getInnerHwnd()), "EMPTYWININNER");
    EXPECT_EQ(GetParent(panel->getInnerHwnd()), panel->getOuterHwnd());
    EXPECT_EQ(entriesFor(panel->getOuterHwnd()), std::vector<std::string>{"EmptyWindow1"});
    EXPECT_EQ(std::string(panel->name), "EmptyWindow" + std::to_string(panel->panelIndex));
    ScrollPanel* second = createScrollPanel(frame, instance(), 0, 0, 50, 50);
    EXPECT_EQ(second->panelIndex, panel->panelIndex + 1);
    EXPECT_EQ(activePanel, second);
}

TEST_F(FormPanelTest, RowsAreBuiltFromTheDescriptionTexts) {
    for (int i = 0; i < 3; ++i) panel->addRow();
    EXPECT_EQ(panel->rowCount, 3);
    ASSERT_EQ(panel->elements().size(), 15u);
    const struct {
        int column;
        const char* name;
        const char* className;
        const char* text;
    } row3[] = {
        {1, "name3", "EDIT", "Name 3"}, {2, "Open3", "BUTTON", "Choose File"}, {3, "label3", "STATIC", "Row 3"},
        {4, "size3", "EDIT", "Size"},   {5, "Trash3", "BUTTON", "Remove"},
    };
    int left = -1;
    for (const auto& c : row3) {
        EXPECT_STREQ(panel->elementNameAt(3, c.column), c.name) << c.name;
        HWND window = panel->elementWindow(3, c.column);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(GetParent(window), panel->getInnerHwnd()) << c.name;
        EXPECT_EQ(classOf(window), c.className) << c.name;
        EXPECT_EQ(textOf(window), c.text) << c.name;
        const RECT place = placeOf(window);
        EXPECT_GT(place.left, left) << c.name << ": placed left to right";
        left = place.left;
    }
    EXPECT_EQ(panel->elementNameAt(4, 1), nullptr);
    EXPECT_EQ(panel->elementWindow(3, 6), nullptr);
    NewTextField* name = findTextFieldByHwnd(panel->elementWindow(3, 1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(textOf(name->label.hwnd), "Name") << "the label text of the attributes";
    EXPECT_NE(styleOf(panel->elementWindow(2, 4)) & ES_READONLY, 0u);
    EXPECT_EQ(styleOf(panel->elementWindow(2, 1)) & ES_READONLY, 0u);
    EXPECT_STREQ(findButtonByHwnd(panel->elementWindow(2, 2))->secondText, "Choose File");

    panel->setElementText(2, 1, "typed");
    std::unique_ptr<char[]> text(panel->elementText(2, 1));
    EXPECT_STREQ(text.get(), "typed");
    EXPECT_EQ(panel->elementText(2, 2), nullptr) << "a button has no edit text";
    panel->setElementValue(1, 2, 42);
    EXPECT_EQ(panel->elementValue(1, 2), 42);
    EXPECT_EQ(panel->elementValue(9, 9), 0);

    RECT inner = {};
    GetClientRect(panel->getInnerHwnd(), &inner);
    EXPECT_GE(inner.bottom, placeOf(panel->elementWindow(3, 1)).bottom) << "the inner window holds every row";
}

TEST_F(FormPanelTest, RemovingTheLastRowDestroysItsControls) {
    panel->addRow();
    panel->addRow();
    HWND field = panel->elementWindow(2, 1);
    HWND label = findTextFieldByHwnd(field)->label.hwnd;
    HWND button = panel->elementWindow(2, 2);
    panel->removeMarkedRow();
    EXPECT_EQ(panel->rowCount, 1);
    EXPECT_FALSE(IsWindow(field));
    EXPECT_FALSE(IsWindow(label));
    EXPECT_FALSE(IsWindow(button));
    EXPECT_EQ(findTextFieldByHwnd(field), nullptr);
    EXPECT_EQ(findButtonByHwnd(button), nullptr);
    EXPECT_EQ(panel->elements().size(), 5u);
    EXPECT_NE(findButtonByHwnd(panel->elementWindow(1, 2)), nullptr) << "earlier rows stay";

    panel->removeMarkedRow();
    EXPECT_EQ(panel->rowCount, 0);
    panel->removeMarkedRow();
    EXPECT_EQ(panel->rowCount, 0) << "with no control in the last row nothing changes";
    panel->addRow();
    EXPECT_STREQ(panel->elementNameAt(1, 1), "name1") << "the next row takes the freed number";
}

TEST_F(FormPanelTest, OverlongDescriptionsAreCutToTheirBuffers) {
    const std::string kinds = std::string("static,") + std::string(3000, 'k');
    const std::string names(3000, 'n');
    panel->setSpecs(kinds.c_str(), names.c_str(), names.c_str(), "");
    EXPECT_EQ(std::strlen(panel->kinds), 1023u);
    EXPECT_EQ(std::strlen(panel->names), 1023u);
    panel->addRow();
    ASSERT_EQ(panel->elements().size(), 1u) << "an unknown kind makes nothing";
    EXPECT_EQ(std::strlen(panel->elementNameAt(1, 1)), 299u);
}

TEST_F(FormPanelTest, ScrollingMovesTheInnerWindowWithinItsRange) {
    for (int i = 0; i < 8; ++i) panel->addRow();
    ScrollBar& bar = panel->getView()->verticalScrollBar;
    ASSERT_GT(bar.maxscroll, 0) << "eight rows overflow 60 pixels";
    const struct {
        WPARAM request;
        int position;
    } steps[] = {
        {SB_LINEDOWN, 10},
        {SB_PAGEDOWN, 40},
        {SB_LINEUP, 30},
        {MAKEWPARAM(SB_THUMBTRACK, 5000), bar.maxscroll},
        {SB_PAGEUP, bar.maxscroll - 30},
        {MAKEWPARAM(SB_THUMBPOSITION, 0xFFF0), 0},
    };
    for (const auto& s : steps) {
        SendMessageA(panel->getOuterHwnd(), WM_VSCROLL, s.request, reinterpret_cast<LPARAM>(bar.hwnd));
        EXPECT_EQ(bar.position, s.position) << "request " << LOWORD(s.request);
        EXPECT_EQ(placeOf(panel->getInnerHwnd()).top, -s.position) << "request " << LOWORD(s.request);
    }
}

TEST_F(FormPanelTest, CommandsOfItsButtonsGoToTheParent) {
    panel->addRow();
    recorder.clear();
    HWND button = panel->elementWindow(1, 2);
    SendMessageA(button, BM_CLICK, 0, 0);
    auto command = recorder.first(frame, WM_COMMAND);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(reinterpret_cast<HWND>(command->lParam), button);
    SendMessageA(panel->getOuterHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(panel->getOuterHwnd()));
}

}  // namespace
