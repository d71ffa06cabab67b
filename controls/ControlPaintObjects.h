// Fonts and brushes that the control wrappers share: each is made once, on
// first use, and deleted when the process ends (or by releaseControlPaintObjects).
#pragma once
#include <windows.h>

// Height 10, normal weight: the labels' font.
HFONT labelFont();
// Height 10, underlined: the "button" labels' font.
HFONT underlinedLabelFont();
// Height 40: the font of the first label variant.
HFONT largeLabelFont();
// RGB(133, 140, 180): the background that labels give the whole "STATIC" class.
HBRUSH labelBackgroundBrush();
// Makes the brush the background of every static control of the process.
void shadeStaticClass(HWND label);

// Deletes every object made so far; later calls make them anew.
void releaseControlPaintObjects();
// Objects made since the process started (to show that they are made once).
int controlPaintObjectsMade();
