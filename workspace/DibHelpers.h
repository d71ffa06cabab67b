// Packed device-independent bitmaps: an information header followed by its
// colour table (or masks) and its pixel rows, in one global memory block.
#pragma once
#include <windows.h>

// The file after its 14-byte header, in a movable block; null when the file
// cannot be read whole or is not a "BM" file.
HGLOBAL readDibFile(const char* path);
// Draws the whole image at (x, y) through the palette, if one is given: 1, or
// 0 when the block cannot be locked or does not hold the image it describes.
int paintDib(HDC target, int x, int y, HGLOBAL packedBitmap, HPALETTE palette);
// The first pixel byte after the header, its masks and its colour table.
BYTE* findDibBits(BITMAPINFOHEADER* header);
// A palette of the colour table; null without a table that fits the block.
HPALETTE createDibPalette(HGLOBAL packedBitmap);
WORD dibNumColors(const BITMAPINFOHEADER* header);
// The test routine of global memory locking.
void testGlobalLock();
