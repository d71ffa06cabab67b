#include "TextField.h"

#include "Static.h"
#include "WidgetGroup.h"

namespace {

const DWORD kSingleLine = WS_GROUP | ES_AUTOHSCROLL;
const DWORD kMultiLine = WS_GROUP | ES_WANTRETURN | ES_MULTILINE;

}  // namespace

void TextField::make(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height, const char* text,
                     bool multiline) {
    parentHwnd = parent;
    instance = instanceHandle;
    hwnd = CreateWindowExA(0, "EDIT", text ? text : "", kControlStyle | (multiline ? kMultiLine : kSingleLine), x,
                           y, width, height, parent, nullptr, instanceHandle, nullptr);
}

void TextField::create(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                       const char* text) {
    make(parent, instanceHandle, x, y, width, height, text, false);
    widgetGroup.addElement(hwnd, "TextField8");
}

void TextField::createEmpty(HWND parent, HINSTANCE instanceHandle, bool second) {
    make(parent, instanceHandle, 0, 0, 40, 15, "", false);
    widgetGroup.addElement(hwnd, second ? "TextField6" : "TextField1");
}

void TextField::createEmpty(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                            bool second) {
    make(parent, instanceHandle, x, y, width, height, "", false);
    widgetGroup.addElement(hwnd, second ? "TextField7" : "TextField2");
}

void TextField::createWithText(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                               const char* text) {
    make(parent, instanceHandle, x, y, width, height, text, false);
    widgetGroup.addElement(hwnd, "TextField4");
}

void TextField::createWithNumber(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                 double value, bool second) {
    char digits[64];
    numberDigits(value, 3, digits, sizeof digits);
    make(parent, instanceHandle, x, y, width, height, digits, false);
    widgetGroup.addElement(hwnd, second ? "TextField9" : "TextField5");
}

void TextField::createUnregistered(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                   const char* text, bool multiline) {
    make(parent, instanceHandle, x, y, width, height, text, multiline);
}

void TextField::createUnregistered(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                   double value, bool multiline) {
    char digits[64];
    numberDigits(value, 3, digits, sizeof digits);
    make(parent, instanceHandle, x, y, width, height, digits, multiline);
}
