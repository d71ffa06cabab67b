// Labels, edit fields, labelled edit fields and list boxes.
#include <cstring>
#include <functional>
#include <memory>

#include "ControlPaintObjects.h"
#include "MultilineTextField.h"
#include "NewTextField.h"
#include "PushButton.h"
#include "Static.h"
#include "TextField.h"
#include "controls_fixture.h"
#include "surface_grid.h"

namespace {

struct LabelCase {
    const char* what;
    std::function<void(Static&, HWND, HINSTANCE)> make;
    const char* text;
    RECT place;  // x, y, width, height
    const char* entry;  // registry name; null: none
    bool ownFont;       // given a font of its own
};

TEST_F(ControlsTest, LabelVariantsMakeTheirWindowsAndEntries) {
    const LabelCase cases[] = {
        {"create, registered", [](Static& s, HWND p, HINSTANCE i) { s.create(p, i, 5, 6, 70, 20, "image:", true); },
         "image:", {5, 6, 70, 20}, "Static6", false},
        {"create, not registered", [](Static& s, HWND p, HINSTANCE i) { s.create(p, i, 1, 2, 30, 20, "of", false); },
         "of", {1, 2, 30, 20}, nullptr, false},
        {"large", [](Static& s, HWND p, HINSTANCE i) { s.createLarge(p, i); }, "", {0, 0, 40, 15}, "Static1", true},
        {"underlined", [](Static& s, HWND p, HINSTANCE i) { s.createUnderlined(p, i, 3, 4, 50, 20, true); },
         "button", {3, 4, 50, 20}, "Static2", true},
        {"shaded text", [](Static& s, HWND p, HINSTANCE i) { s.createShaded(p, i, 3, 4, 50, 20, "t", true); },
         "t", {3, 4, 50, 20}, "Static3", false},
        {"shaded empty", [](Static& s, HWND p, HINSTANCE i) { s.createShadedEmpty(p, i); }, "", {0, 0, 40, 15},
         "Static4", false},
        {"shaded button", [](Static& s, HWND p, HINSTANCE i) { s.createShadedButton(p, i, 3, 4, 50, 20, true); },
         "button", {3, 4, 50, 20}, "Static5", false},
        {"unregistered empty", [](Static& s, HWND p, HINSTANCE i) { s.createUnregistered(p, i); }, "",
         {0, 0, 40, 15}, nullptr, false},
        {"unregistered text",
         [](Static& s, HWND p, HINSTANCE i) { s.createUnregistered(p, i, 9, 9, 40, 15, "x"); }, "x",
         {9, 9, 40, 15}, nullptr, false},
    };
    for (const LabelCase& c : cases) {
        Static label;
        c.make(label, frame, instance());
        ASSERT_NE(label.hwnd, nullptr) << c.what;
        EXPECT_EQ(classOf(label.hwnd), "STATIC") << c.what;
        EXPECT_EQ(textOf(label.hwnd), c.text) << c.what;
        EXPECT_TRUE(sameRect(placeOf(label.hwnd), c.place.left, c.place.top, c.place.right, c.place.bottom))
            << c.what;
        EXPECT_EQ(styleOf(label.hwnd) & (WS_CHILD | WS_VISIBLE | WS_GROUP), DWORD(WS_CHILD | WS_VISIBLE | WS_GROUP))
            << c.what;
        const std::vector<std::string> entries = entriesFor(label.hwnd);
        if (c.entry) EXPECT_EQ(entries, std::vector<std::string>{c.entry}) << c.what;
        else EXPECT_TRUE(entries.empty()) << c.what;
        const bool hasFont = SendMessageA(label.hwnd, WM_GETFONT, 0, 0) != 0;
        EXPECT_EQ(hasFont, c.ownFont) << c.what;
    }
}

// The first label gives the whole STATIC class its brush, but a static paints with the
// brush of WM_CTLCOLORSTATIC, which the frame leaves to the default: the face colour.
TEST_F(ControlsTest, TheFirstLabelSetsTheStaticClassBrushThatPaintingDoesNotUse) {
    Static label;
    label.create(frame, instance(), 0, 0, 40, 20, "", true);
    HWND later = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 100, 100, 30, 20, frame, nullptr,
                                 instance(), nullptr);
    UpdateWindow(later);
    EXPECT_EQ(GetClassLongPtrA(later, GCLP_HBRBACKGROUND), reinterpret_cast<ULONG_PTR>(labelBackgroundBrush()));
    EXPECT_EQ(testsupport::clientPixel(later, 28, 18), 0xC0C0C0u) << "COLOR_3DFACE";
}

TEST_F(ControlsTest, LabelFontsAndTheClassBrushAreMadeOnce) {
    Static first;
    first.create(frame, instance(), 0, 0, 40, 20, "a", false);
    Static large;
    large.createLarge(frame, instance());
    const int made = controlPaintObjectsMade();
    for (int i = 0; i < 20; ++i) {
        Static label;
        label.create(frame, instance(), 0, 0, 40, 20, "a", false);
        label.createLarge(frame, instance());
        EXPECT_EQ(label.font, large.font);
    }
    EXPECT_EQ(controlPaintObjectsMade(), made);
    releaseControlPaintObjects();
    LOGFONTA font = {};
    EXPECT_EQ(GetObjectA(large.font, sizeof font, &font), 0) << "released objects are deleted";
    Static again;
    again.createLarge(frame, instance());
    EXPECT_NE(again.font, nullptr);
    EXPECT_EQ(controlPaintObjectsMade(), made + 1);
}

TEST_F(ControlsTest, LabelTextAndNumbers) {
    Static label;
    label.create(frame, instance(), 0, 0, 40, 20, "start", false);
    std::unique_ptr<char[]> text(label.getText());
    EXPECT_STREQ(text.get(), "start");
    label.setNumber(-3.25);
    EXPECT_EQ(textOf(label.hwnd), "3250000000") << "ten digits, no sign and no point";
    const std::string longText(2000, 'w');
    label.setText(longText.c_str());
    text.reset(label.getText());
    EXPECT_EQ(std::strlen(text.get()), 511u) << "read back within its 512 bytes";
}

struct EditCase {
    const char* what;
    std::function<void(TextField&, HWND, HINSTANCE)> make;
    const char* text;
    DWORD styles;  // among ES_AUTOHSCROLL, ES_MULTILINE, ES_WANTRETURN
    const char* entry;
};

TEST_F(ControlsTest, EditVariantsMakeTheirWindowsAndEntries) {
    const EditCase cases[] = {
        {"bar field", [](TextField& f, HWND p, HINSTANCE i) { f.create(p, i, 1, 1, 20, 20, ""); }, "",
         ES_AUTOHSCROLL, "TextField8"},
        {"empty", [](TextField& f, HWND p, HINSTANCE i) { f.createEmpty(p, i); }, "", ES_AUTOHSCROLL, "TextField1"},
        {"empty, second", [](TextField& f, HWND p, HINSTANCE i) { f.createEmpty(p, i, true); }, "",
         ES_AUTOHSCROLL, "TextField6"},
        {"rectangle", [](TextField& f, HWND p, HINSTANCE i) { f.createEmpty(p, i, 1, 1, 50, 20); }, "",
         ES_AUTOHSCROLL, "TextField2"},
        {"text", [](TextField& f, HWND p, HINSTANCE i) { f.createWithText(p, i, 1, 1, 50, 20, "abc"); }, "abc",
         ES_AUTOHSCROLL, "TextField4"},
        {"number", [](TextField& f, HWND p, HINSTANCE i) { f.createWithNumber(p, i, 1, 1, 50, 20, 2.5); }, "250",
         ES_AUTOHSCROLL, "TextField5"},
        {"number, second", [](TextField& f, HWND p, HINSTANCE i) { f.createWithNumber(p, i, 1, 1, 50, 20, 7, true); },
         "700", ES_AUTOHSCROLL, "TextField9"},
        {"multi-line",
         [](TextField& f, HWND p, HINSTANCE i) { f.createUnregistered(p, i, 1, 1, 50, 40, "m", true); }, "m",
         ES_MULTILINE | ES_WANTRETURN, nullptr},
    };
    for (const EditCase& c : cases) {
        TextField field;
        c.make(field, frame, instance());
        ASSERT_NE(field.hwnd, nullptr) << c.what;
        EXPECT_EQ(classOf(field.hwnd), "EDIT") << c.what;
        EXPECT_EQ(textOf(field.hwnd), c.text) << c.what;
        EXPECT_EQ(styleOf(field.hwnd) & (ES_AUTOHSCROLL | ES_MULTILINE | ES_WANTRETURN), c.styles) << c.what;
        const std::vector<std::string> entries = entriesFor(field.hwnd);
        if (c.entry) EXPECT_EQ(entries, std::vector<std::string>{c.entry}) << c.what;
        else EXPECT_TRUE(entries.empty()) << c.what;
    }
}

struct LabelledCase {
    const char* what;
    std::function<NewTextField*(HWND, HINSTANCE)> make;
    RECT label;  // x, y, width, height
    RECT edit;
    const char* name;
    bool readOnly;
    bool group;
    const char* entry;
};

TEST_F(ControlsTest, LabelledFieldFactories) {
    const LabelledCase cases[] = {
        {"own widths", [](HWND p, HINSTANCE i) { return createNewTextField(p, i, 10, 5, 60, 80, 20, "Size", true); },
         {10, 5, 60, 20}, {70, 5, 80, 20}, "Size", false, true, "NewTextField1"},
        {"halves", [](HWND p, HINSTANCE i) { return createHalvedTextField(p, i, 10, 5, 101, 20, "Size", true); },
         {10, 5, 50, 20}, {60, 5, 50, 20}, "Size", false, true, "NewTextField2"},
        {"halves, named",
         [](HWND p, HINSTANCE i) { return createNamedHalvedTextField(p, i, 0, 0, 100, 20, "Size", "size1", true); },
         {0, 0, 50, 20}, {50, 0, 50, 20}, "size1", false, true, "NewTextField4"},
        {"own widths, named",
         [](HWND p, HINSTANCE i) { return createNamedTextField(p, i, 0, 0, 30, 40, 20, "Size", "size2", true); },
         {0, 0, 30, 20}, {30, 0, 40, 20}, "size2", false, true, "NewTextField5"},
        {"read-only halves",
         [](HWND p, HINSTANCE i) { return createReadOnlyHalvedTextField(p, i, 0, 0, 100, 20, "Size", true); },
         {0, 0, 50, 20}, {50, 0, 50, 20}, "Size", true, true, "NewTextField6"},
        {"read-only",
         [](HWND p, HINSTANCE i) { return createReadOnlyTextField(p, i, 0, 0, 30, 40, 20, "Size", true); },
         {0, 0, 30, 20}, {30, 0, 40, 20}, "Size", true, true, "NewTextField7"},
        {"read-only, named",
         [](HWND p, HINSTANCE i) {
             return createNamedReadOnlyTextField(p, i, 0, 0, 30, 40, 20, "Size", "size3", true);
         },
         {0, 0, 30, 20}, {30, 0, 40, 20}, "size3", true, false, "NewTextField8"},
        {"not registered",
         [](HWND p, HINSTANCE i) { return createNewTextField(p, i, 0, 0, 30, 40, 20, "Quiet", false); },
         {0, 0, 30, 20}, {30, 0, 40, 20}, "Quiet", false, true, nullptr},
    };
    for (const LabelledCase& c : cases) {
        NewTextField* field = c.make(frame, instance());
        ASSERT_NE(field->hwnd, nullptr) << c.what;
        EXPECT_TRUE(sameRect(placeOf(field->label.hwnd), c.label.left, c.label.top, c.label.right, c.label.bottom))
            << c.what;
        EXPECT_TRUE(sameRect(placeOf(field->hwnd), c.edit.left, c.edit.top, c.edit.right, c.edit.bottom)) << c.what;
        EXPECT_STREQ(field->name, c.name) << c.what;
        EXPECT_EQ(textOf(field->label.hwnd), textOf(field->hwnd)) << c.what << ": the label shows the edit's text";
        EXPECT_EQ((styleOf(field->hwnd) & ES_READONLY) != 0, c.readOnly) << c.what;
        EXPECT_EQ((styleOf(field->hwnd) & WS_GROUP) != 0, c.group) << c.what;
        EXPECT_EQ(findTextFieldByHwnd(field->hwnd), field) << c.what;
        const std::vector<std::string> edit = entriesFor(field->hwnd);
        const std::vector<std::string> label = entriesFor(field->label.hwnd);
        if (c.entry) {
            EXPECT_EQ(edit, std::vector<std::string>{c.entry}) << c.what;
            EXPECT_EQ(label, std::vector<std::string>{"Static6"}) << c.what;
        } else {
            EXPECT_TRUE(edit.empty() && label.empty()) << c.what;
        }
    }
}

TEST_F(ControlsTest, LabelledFieldLookupsFindTheFirstAndRemoveOne) {
    NewTextField* first = createNamedTextField(frame, instance(), 0, 0, 10, 10, 10, "", "twin", false);
    NewTextField* second = createNamedTextField(frame, instance(), 0, 0, 10, 10, 10, "", "twin", false);
    EXPECT_EQ(findTextFieldByName("twin"), first);
    EXPECT_EQ(findTextFieldByName("nobody"), nullptr);
    EXPECT_EQ(findTextFieldByHwnd(nullptr), nullptr);
    removeTextFieldByName("twin");
    EXPECT_EQ(findTextFieldByName("twin"), second);
    EXPECT_TRUE(IsWindow(first->hwnd)) << "removal keeps the windows";
    removeTextFieldByHwnd(second->hwnd);
    EXPECT_EQ(findTextFieldByName("twin"), nullptr);
    // Removed entries are their holder's to free.
    delete first;
    delete second;
}

TEST_F(ControlsTest, LabelledFieldTexts) {
    NewTextField* field = createNewTextField(frame, instance(), 0, 0, 30, 100, 20, "12.5", false);
    EXPECT_EQ(field->getInt(), 12);
    EXPECT_DOUBLE_EQ(field->getDouble(), 12.5);
    field->appendText("75");
    EXPECT_EQ(textOf(field->hwnd), "12.575");
    field->setNumber(0.125);
    EXPECT_EQ(textOf(field->hwnd), "1250000000");
    field->setText("");
    EXPECT_EQ(field->getInt(), 0);

    const std::string half(400, 'a');
    field->setText(half.c_str());
    field->appendText(half.c_str());
    std::unique_ptr<char[]> text(field->getText());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text.get()), 511u) << "a long text is read back cut to its buffer";
}

std::vector<std::string> listItems(HWND list) {
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string item(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
        std::vector<char> buffer(item.size() + 1);
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
        items.push_back(buffer.data());
    }
    return items;
}

TEST_F(ControlsTest, ListLinesAreAddedUpToTheLastLineFeed) {
    const std::string longLine(700, 'z');
    const struct {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"a\nb", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"", {}},
        {"\n\n", {"", ""}},
        {longLine + "\nend\n", {std::string(511, 'z'), "end"}},
    };
    for (const auto& c : cases) {
        MultilineTextField list;
        list.create(frame, instance(), 0, 0, 100, 100);
        list.addLines(c.text.c_str());
        EXPECT_EQ(listItems(list.hwnd), c.items) << "lines of \"" << c.text.substr(0, 20) << "\"";
    }
    MultilineTextField titled;
    titled.create(frame, instance(), 0, 0, 100, 100, 1.5);
    EXPECT_EQ(entriesFor(titled.hwnd), std::vector<std::string>{"MultilineTextField4"});
    EXPECT_EQ(classOf(titled.hwnd), "LISTBOX");
}

TEST_F(ControlsTest, PushButtonsWithoutARectangleMakeNoWindow) {
    PushButton none(frame, instance());
    EXPECT_EQ(none.getHwnd(), nullptr);
    PushButton plain(frame, instance(), 1, 2, 60, 20);
    EXPECT_EQ(textOf(plain.getHwnd()), "text");
    PushButton styled(frame, instance(), 1, 2, 60, 20, "Go", BS_DEFPUSHBUTTON);
    EXPECT_EQ(textOf(styled.getHwnd()), "Go");
    EXPECT_EQ(styleOf(styled.getHwnd()) & (WS_GROUP | BS_DEFPUSHBUTTON), DWORD(WS_GROUP | BS_DEFPUSHBUTTON));
}

}  // namespace
