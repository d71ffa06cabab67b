#include "Static.h"

#include <cstring>

#include "ControlPaintObjects.h"
#include "StringUtilities.h"
#include "WidgetGroup.h"

namespace {

const int kTextBufferSize = 512;

void enter(HWND hwnd, const char* elementName, bool registerIt) {
    if (registerIt) widgetGroup.addElement(hwnd, elementName);
}

}  // namespace

void numberDigits(double value, int digits, char* buffer, int size) {
    int point = 0;
    int sign = 0;
    const char* text = _ecvt(value, digits, &point, &sign);
    CopyStringChars(buffer, text ? text : "", size);
}

void Static::make(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height, const char* text) {
    parentHwnd = parent;
    instance = instanceHandle;
    hwnd = CreateWindowExA(0, "STATIC", text ? text : "", kControlStyle | WS_GROUP, x, y, width, height, parent,
                           nullptr, instanceHandle, nullptr);
}

void Static::create(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height, const char* text,
                    bool registerIt) {
    make(parent, instanceHandle, x, y, width, height, text);
    // The label keeps the default font; the shared one is only recorded.
    font = labelFont();
    shadeStaticClass(hwnd);
    enter(hwnd, "Static6", registerIt);
}

void Static::createLarge(HWND parent, HINSTANCE instanceHandle) {
    make(parent, instanceHandle, 0, 0, 40, 15, "");
    font = largeLabelFont();
    if (hwnd) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    enter(hwnd, "Static1", true);
}

void Static::createUnderlined(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                              bool registerIt) {
    make(parent, instanceHandle, x, y, width, height, "button");
    font = underlinedLabelFont();
    if (hwnd) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    enter(hwnd, "Static2", registerIt);
}

void Static::createShaded(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                          const char* text, bool registerIt) {
    make(parent, instanceHandle, x, y, width, height, text);
    shadeStaticClass(hwnd);
    enter(hwnd, "Static3", registerIt);
}

void Static::createShadedEmpty(HWND parent, HINSTANCE instanceHandle) {
    make(parent, instanceHandle, 0, 0, 40, 15, "");
    font = labelFont();
    shadeStaticClass(hwnd);
    enter(hwnd, "Static4", true);
}

void Static::createShadedButton(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                bool registerIt) {
    make(parent, instanceHandle, x, y, width, height, "button");
    shadeStaticClass(hwnd);
    enter(hwnd, "Static5", registerIt);
}

void Static::createUnregistered(HWND parent, HINSTANCE instanceHandle) { make(parent, instanceHandle, 0, 0, 40, 15, ""); }

void Static::createUnregistered(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height) {
    make(parent, instanceHandle, x, y, width, height, "button");
}

void Static::createUnregistered(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                const char* text) {
    make(parent, instanceHandle, x, y, width, height, text);
}

char* Static::getText() const {
    char* text = new char[kTextBufferSize]();
    if (hwnd) SendMessageA(hwnd, WM_GETTEXT, kTextBufferSize, reinterpret_cast<LPARAM>(text));
    text[kTextBufferSize - 1] = '\0';
    return text;
}

void Static::setText(const char* text) {
    if (hwnd) SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void Static::setNumber(double value) {
    char digits[64];
    numberDigits(value, 10, digits, sizeof digits);
    setText(digits);
}
