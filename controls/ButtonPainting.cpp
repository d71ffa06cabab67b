// Painting of the buttons whose owner draws them with their images.
#include "NewButton.h"

namespace {

// Tiles of the button pictures: the whole picture sits at the button's corner.
const int kTileWidth = 20;
const int kTileHeight = 100;

// EndPaint is called whether or not BeginPaint returned a device context, so each BeginPaint is
// paired.
void paintButton(NewButton* button, bool withStates) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button->hwnd, &paint);
    if (dc) button->surface.drawTile(dc, kTileWidth, kTileHeight, button->currentImage(withStates), 0, 0, 0);
    EndPaint(button->hwnd, &paint);
}

}  // namespace

HBITMAP NewButton::currentImage(bool withStates) const {
    // With neither state flag set, the pressed flag picks the picture. A set flag needs
    // withStates, and stateA wins over stateB: stateA 1 and stateB 1 give stateAImage, or null
    // when withStates is false.
    if (!stateA && !stateB) return pressed ? pressedImage.hbm : normalImage.hbm;
    if (!withStates) return nullptr;
    return stateA ? stateAImage.hbm : stateBImage.hbm;
}

void validateButtonsOf(HWND parent) {
    for (NewButton* button : buttonList)
        if (button->parentHwnd == parent) ValidateRect(button->hwnd, nullptr);
}

void paintButtonsOf(HWND parent) {
    // Only drawMode buttons without state flags are painted here, so currentImage(false) yields
    // the normal or pressed picture.
    for (NewButton* button : buttonList)
        if (button->parentHwnd == parent && button->drawMode && !button->stateA && !button->stateB)
            paintButton(button, false);
}

void paintAllButtons() {
    for (NewButton* button : buttonList)
        if (button->drawMode) paintButton(button, true);
}

bool drawButtonItem(const DRAWITEMSTRUCT* item) {
    if (!item || !item->hwndItem) return false;
    // The pressed flag follows ODS_SELECTED before the picture is chosen. A listed button with
    // drawMode 0 returns true with nothing drawn.
    setButtonPressed(item->hwndItem, (item->itemState & ODS_SELECTED) != 0);
    NewButton* button = findButtonByHwnd(item->hwndItem);
    if (!button) return false;
    if (button->drawMode && item->hDC)
        button->surface.drawTile(item->hDC, kTileWidth, kTileHeight, button->currentImage(false), 0, 0, 0);
    return true;
}
