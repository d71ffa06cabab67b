/*
 * Keeps every created button in buttonList, in creation order. makeButton does the shared work: it
 * allocates the NewButton, copies its name, records its instance in lastButtonInstance, creates a
 * BUTTON child and appends it to the list. The factories differ only in where the name comes from
 * and which registry entry widgetGroup gets. Lookups return the first matching entry, so of two
 * buttons with one name the older wins. Removal drops only the list entry and leaves the object
 * and its window alive.
 */
#include "NewButton.h"

#include <cstring>

#include "FirstMatch.h"
#include "StringUtilities.h"
#include "WidgetGroup.h"

// Never destroyed: what it lists lives until the process ends.
std::vector<NewButton*>& buttonList = *new std::vector<NewButton*>;
// Updated by every factory, so it holds the instance of the most recently created button.
HINSTANCE lastButtonInstance = nullptr;
// The module whose bitmap resources loadBitmaps reads; it must be set before loadBitmaps is
// called.
HINSTANCE bitmapInstance = nullptr;

namespace {

NewButton* makeButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* caption,
                      const char* name) {
    NewButton* button = new NewButton();
    button->parentHwnd = parent;
    button->instance = instance;
    // A null name is stored as the empty string, which findButtonByName can then match.
    CopyStringChars(button->name, name ? name : "", sizeof button->name);
    lastButtonInstance = instance;
    button->hwnd = CreateWindowExA(0, "BUTTON", caption ? caption : "", WS_CHILD | WS_VISIBLE, x, y, width,
                                   height, parent, nullptr, instance, nullptr);
    // The button is listed even when CreateWindowExA returned null; its hwnd is then null.
    buttonList.push_back(button);
    return button;
}

}  // namespace

NewButton::NewButton()
    : hwnd(nullptr),
      parentHwnd(nullptr),
      instance(nullptr),
      drawMode(0),
      pressed(0),
      stateA(0),
      stateB(0),
      name{},
      secondText{} {}

NewButton* createNewButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                           const char* caption, const char* name, bool registerIt) {
    NewButton* button = makeButton(parent, instance, x, y, width, height, caption, name);
    if (registerIt) widgetGroup.addElement(button->hwnd, "NewButton3");
    return button;
}

NewButton* createCaptionButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                               const char* caption, bool registerIt) {
    NewButton* button = makeButton(parent, instance, x, y, width, height, caption, caption);
    if (registerIt) widgetGroup.addElement(button->hwnd, "NewButton2");
    return button;
}

NewButton* createUnregisteredCaptionButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                       const char* caption) {
    return makeButton(parent, instance, x, y, width, height, caption, caption);
}

// Uses nothing of the object it is called on; the new button is made, listed and returned like any
// other.
NewButton* NewButton::createCompanion(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                                      const char* caption, bool registerIt) {
    NewButton* button = makeButton(parent, instanceHandle, x, y, width, height, caption, caption);
    if (registerIt) widgetGroup.addElement(button->hwnd, "NewButton1");
    return button;
}

NewButton* findButtonByName(const char* name) {
    if (!name) return nullptr;
    return firstMatch(buttonList, [name](NewButton* b) { return std::strcmp(b->name, name) == 0; });
}

NewButton* findButtonByHwnd(HWND hwnd) {
    return firstMatch(buttonList, [hwnd](NewButton* b) { return b->hwnd == hwnd; });
}

void setButtonPressed(HWND hwnd, bool value) {
    // Unlike findButtonByHwnd, every entry with this window is updated, not only the first.
    for (NewButton* button : buttonList)
        if (button->hwnd == hwnd) button->pressed = value ? 1 : 0;
}

void removeButtonByHwnd(HWND hwnd) {
    removeFirstMatch(buttonList, [hwnd](NewButton* b) { return b->hwnd == hwnd; });
}

void removeButtonByName(const char* name) {
    if (!name) return;
    removeFirstMatch(buttonList, [name](NewButton* b) { return std::strcmp(b->name, name) == 0; });
}

void NewButton::loadBitmaps(int normalId, int pressedId, int, int) {
    drawMode = 1;
    pressed = 0;
    stateA = 0;
    stateB = 0;
    // A zero id leaves that picture as it was. The last two arguments are ignored, and the flags
    // reset above make currentImage start from normalImage.
    if (normalId) normalImage.loadResourceBitmap(bitmapInstance, MAKEINTRESOURCEA(normalId));
    if (pressedId) pressedImage.loadResourceBitmap(bitmapInstance, MAKEINTRESOURCEA(pressedId));
    // A plain push button would paint its own face over the pictures.
    if (hwnd) SendMessageA(hwnd, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
}

LRESULT CALLBACK NewButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
