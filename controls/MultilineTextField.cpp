/*
 * Wraps a LISTBOX child that shows text lines as items. Each create overload passes its position,
 * size and starting text to make, which stores the parent and instance, creates the window and
 * enters it in widgetGroup under the overload's own registry name. addLines splits a text at line
 * feeds and appends each complete line as one item.
 */
#include "MultilineTextField.h"

#include <cstring>

#include "Static.h"
#include "WidgetGroup.h"

namespace {

// LBS_NOSEL keeps items from being selected, while LBS_NOTIFY still sends the parent notifications
// of clicks.
const DWORD kListStyle = WS_VSCROLL | WS_HSCROLL | WS_GROUP | LBS_NOSEL | LBS_NOTIFY;
const size_t kLineSize = 512;

}  // namespace

void MultilineTextField::make(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                              const char* text, const char* registryName) {
    parentHwnd = parent;
    instance = instanceHandle;
    hwnd = CreateWindowExA(0, "LISTBOX", text ? text : "", kControlStyle | kListStyle, x, y, width, height, parent,
                           nullptr, instanceHandle, nullptr);
    widgetGroup.addElement(hwnd, registryName);
}

void MultilineTextField::create(HWND parent, HINSTANCE instanceHandle) {
    make(parent, instanceHandle, 0, 0, 40, 15, "", "MultilineTextField1");
}

void MultilineTextField::create(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height) {
    make(parent, instanceHandle, x, y, width, height, "", "MultilineTextField2");
}

void MultilineTextField::create(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                const char* text) {
    make(parent, instanceHandle, x, y, width, height, text, "MultilineTextField3");
}

void MultilineTextField::create(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                double value) {
    char digits[64];
    numberDigits(value, 3, digits, sizeof digits);
    make(parent, instanceHandle, x, y, width, height, digits, "MultilineTextField4");
}

void MultilineTextField::addLines(const char* text) {
    if (!text) return;
    for (const char* start = text;;) {
        const char* end = std::strchr(start, '\n');
        if (!end) return;  // the last piece has no line feed
        char line[kLineSize];
        size_t length = static_cast<size_t>(end - start);
        // A line longer than 511 characters loses its tail, and the loop resumes after its line
        // feed. "a\nbc\nd" adds "a" and "bc", an empty line adds an empty item, and a "\r" before
        // the feed stays in the item.
        if (length > kLineSize - 1) length = kLineSize - 1;
        std::memcpy(line, start, length);
        line[length] = '\0';
        // Without a window the text is still walked, but no item is added.
        if (hwnd) SendMessageA(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        start = end + 1;
    }
}
