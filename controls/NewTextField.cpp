/*
 * Builds labelled edit fields. makeField creates the Static label at (x, y), then an EDIT child of
 * the same height at x + labelWidth, lists the field in textFieldList and, when asked, enters the
 * edit in widgetGroup under the factory's registry name. The factories only choose the widths, the
 * source of the name and the style. Text access goes through getText, and getInt, getDouble and
 * appendText free its buffer themselves. Lookups give the first match in creation order, and
 * removal leaves the object and its windows in place.
 */
#include "NewTextField.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "FirstMatch.h"
#include "StringUtilities.h"
#include "WidgetGroup.h"

// Never destroyed: what it lists lives until the process ends.
std::vector<NewTextField*>& textFieldList = *new std::vector<NewTextField*>;

namespace {

const DWORD kEditStyle = WS_GROUP | ES_AUTOHSCROLL;

NewTextField* makeField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth, int editWidth, int height,
                        const char* text, const char* name, DWORD editStyle, const char* registryName,
                        bool registerIt) {
    NewTextField* field = new NewTextField();
    // The label is created first, at x with labelWidth, and receives the same registerIt flag as
    // the edit.
    field->label.create(parent, instance, x, y, labelWidth, height, text, registerIt);
    field->parentHwnd = parent;
    field->instance = instance;
    CopyStringChars(field->name, name ? name : "", sizeof field->name);
    field->hwnd = CreateWindowExA(0, "EDIT", text ? text : "", kControlStyle | editStyle, x + labelWidth, y,
                                  editWidth, height, parent, nullptr, instance, nullptr);
    textFieldList.push_back(field);
    if (registerIt) widgetGroup.addElement(field->hwnd, registryName);
    return field;
}

}  // namespace

NewTextField* createNewTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth, int editWidth,
                                 int height, const char* text, bool registerIt) {
    return makeField(parent, instance, x, y, labelWidth, editWidth, height, text, text, kEditStyle,
                     "NewTextField1", registerIt);
}

NewTextField* createHalvedTextField(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                    const char* text, bool registerIt) {
    // Odd widths lose a pixel: width 101 gives a 50-pixel label and a 50-pixel edit at x + 50.
    return makeField(parent, instance, x, y, width / 2, width / 2, height, text, text, kEditStyle, "NewTextField2",
                     registerIt);
}

NewTextField* createNamedHalvedTextField(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                         const char* text, const char* name, bool registerIt) {
    return makeField(parent, instance, x, y, width / 2, width / 2, height, text, name, kEditStyle, "NewTextField4",
                     registerIt);
}

NewTextField* createNamedTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth, int editWidth,
                                   int height, const char* text, const char* name, bool registerIt) {
    return makeField(parent, instance, x, y, labelWidth, editWidth, height, text, name, kEditStyle,
                     "NewTextField5", registerIt);
}

NewTextField* createReadOnlyHalvedTextField(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                            const char* text, bool registerIt) {
    return makeField(parent, instance, x, y, width / 2, width / 2, height, text, text, kEditStyle | ES_READONLY,
                     "NewTextField6", registerIt);
}

NewTextField* createReadOnlyTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth,
                                      int editWidth, int height, const char* text, bool registerIt) {
    return makeField(parent, instance, x, y, labelWidth, editWidth, height, text, text, kEditStyle | ES_READONLY,
                     "NewTextField7", registerIt);
}

NewTextField* createNamedReadOnlyTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth,
                                           int editWidth, int height, const char* text, const char* name,
                                           bool registerIt) {
    return makeField(parent, instance, x, y, labelWidth, editWidth, height, text, name,
                     ES_READONLY | ES_AUTOHSCROLL, "NewTextField8", registerIt);
}

char* NewTextField::getText() const {
    // The () zero-fills the buffer, so a null hwnd or a failed WM_GETTEXT gives an empty string.
    // WM_GETTEXT's count of 512 includes the terminator, so at most 511 characters come back.
    char* text = new (std::nothrow) char[kFieldTextSize]();
    if (!text) {
        std::printf("error\n");
        return nullptr;
    }
    if (hwnd) SendMessageA(hwnd, WM_GETTEXT, kFieldTextSize, reinterpret_cast<LPARAM>(text));
    // Ends the buffer with a terminator whatever the message wrote.
    text[kFieldTextSize - 1] = '\0';
    return text;
}

void NewTextField::setText(const char* text) {
    if (hwnd) SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int NewTextField::getInt() const {
    char* text = getText();
    // atoi takes the leading number: "12abc" gives 12, while "abc" or a failed allocation gives 0.
    const int value = text ? std::atoi(text) : 0;
    delete[] text;
    return value;
}

double NewTextField::getDouble() const {
    char* text = getText();
    const double value = text ? std::atof(text) : 0.0;
    delete[] text;
    return value;
}

void NewTextField::appendText(const char* text) {
    char* current = getText();
    if (!current) return;
    // Only the first 511 characters of the current text survive getText, so a 600-character text
    // with "x" appended becomes 512 characters. When allocation fails, the text is left unchanged.
    std::string joined(current);
    delete[] current;
    joined += text ? text : "";
    setText(joined.c_str());
}

void NewTextField::setNumber(double value) {
    char digits[64];
    numberDigits(value, 10, digits, sizeof digits);
    setText(digits);
}

void NewTextField::repaint() {
    // WM_PAINT is sent, not posted, so the edit's window procedure handles it before this call
    // returns.
    if (hwnd) SendMessageA(hwnd, WM_PAINT, 0, 0);
}

NewTextField* findTextFieldByName(const char* name) {
    if (!name) return nullptr;
    // Names are compared exactly with strcmp; of two fields with one name, the older one is found.
    return firstMatch(textFieldList, [name](NewTextField* f) { return std::strcmp(f->name, name) == 0; });
}

NewTextField* findTextFieldByHwnd(HWND hwnd) {
    return firstMatch(textFieldList, [hwnd](NewTextField* f) { return f->hwnd == hwnd; });
}

void removeTextFieldByName(const char* name) {
    if (!name) return;
    removeFirstMatch(textFieldList, [name](NewTextField* f) { return std::strcmp(f->name, name) == 0; });
}

void removeTextFieldByHwnd(HWND hwnd) {
    // Only the first entry with this window leaves the list.
    removeFirstMatch(textFieldList, [hwnd](NewTextField* f) { return f->hwnd == hwnd; });
}
