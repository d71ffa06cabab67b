/*
 * Hands out shared GDI fonts and one brush, each kept in its own slot and made by its lambda on
 * the first call that finds the slot empty. A failed make leaves the slot empty, so the next call
 * tries again and registers no exit handler. Every successful make, including one after
 * releaseControlPaintObjects, adds one to made and registers one more exit handler, which deletes
 * only what the slot holds at exit.
 */
#include "ControlPaintObjects.h"

#include <cstdlib>

namespace {

HFONT makeFont(int height, BOOL underline) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);
}

enum Slot { LabelFont, UnderlinedFont, LargeFont, BackgroundBrush, SlotCount };

HGDIOBJ slots[SlotCount] = {};
int made = 0;

void drop(Slot slot) {
    // Emptying the slot makes later drops, exit handlers included, do nothing, and lets once make
    // the object anew on its next call.
    if (slots[slot]) DeleteObject(slots[slot]);
    slots[slot] = nullptr;
}

template <Slot slot>
void dropAtExit() {
    drop(slot);
}

// The exit handler is registered after the object exists, so it runs before
// whatever the platform tears down at exit.
template <Slot slot, typename Make>
HGDIOBJ once(Make make) {
    if (!slots[slot]) {
        slots[slot] = make();
        if (slots[slot]) {
            ++made;
            std::atexit(dropAtExit<slot>);
        }
    }
    return slots[slot];
}

}  // namespace

HFONT labelFont() {
    return static_cast<HFONT>(once<LabelFont>([] { return makeFont(10, FALSE); }));
}

HFONT underlinedLabelFont() {
    return static_cast<HFONT>(once<UnderlinedFont>([] { return makeFont(10, TRUE); }));
}

HFONT largeLabelFont() {
    return static_cast<HFONT>(once<LargeFont>([] { return makeFont(40, FALSE); }));
}

HBRUSH labelBackgroundBrush() {
    return static_cast<HBRUSH>(once<BackgroundBrush>([] { return CreateSolidBrush(RGB(133, 140, 180)); }));
}

void shadeStaticClass(HWND label) {
    if (!label) return;
    // GCLP_HBRBACKGROUND changes the window class of `label`, not only this window, so every
    // window of that class that paints its background afterwards uses the brush.
    SetClassLongPtrA(label, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(labelBackgroundBrush()));
}

void releaseControlPaintObjects() {
    // Handles returned before this call refer to deleted objects afterwards; callers must fetch
    // them again.
    for (int slot = 0; slot < SlotCount; ++slot) drop(static_cast<Slot>(slot));
}

int controlPaintObjectsMade() { return made; }
