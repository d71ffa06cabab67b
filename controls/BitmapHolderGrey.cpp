// The holder's grey image: made from the loaded bitmap, saved as PGM and set
// pixel by pixel; and a stretched copy of a bitmap at the holder's size.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BitmapHolder.h"
#include "DibRows.h"
#include "Diagnostics.h"
#include "PnmFiles.h"

namespace {

// Keeps a grey image's pixel block and the bitmap read for it in memory.
const uint64_t kMaxGreyPixels = 256u * 1024u * 1024u;

}  // namespace

HBITMAP BitmapHolder::stretchedCopy(HWND target, HBITMAP source, float scaleX, float scaleY) {
    const int copyWidth = std::abs(static_cast<int>(static_cast<float>(width) * scaleX));
    const int copyHeight = std::abs(static_cast<int>(static_cast<float>(height) * scaleY));
    BITMAP sourceInfo = {};
    if (!source || !GetObjectA(source, sizeof sourceInfo, &sourceInfo)) return nullptr;
    if (static_cast<uint64_t>(copyWidth) * static_cast<uint64_t>(copyHeight) > kMaxGreyPixels) return nullptr;
    HDC dc = GetDC(target);
    HBITMAP copy = CreateCompatibleBitmap(dc, copyWidth, copyHeight);
    HDC from = CreateCompatibleDC(dc);
    HDC to = CreateCompatibleDC(dc);
    if (copy && from && to) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, copy);
        StretchBlt(to, 0, 0, copyWidth, copyHeight, from, 0, 0, sourceInfo.bmWidth, sourceInfo.bmHeight, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    ReleaseDC(target, dc);
    return copy;
}

GreyImage BitmapHolder::bitmapToPgm() {
    const int w = width;
    const int h = height;
    const uint32_t rowBytes = paddedRow(static_cast<uint32_t>(w > 0 ? w : 0) * 3u);
    const uint64_t blockBytes = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(h > 0 ? h : 0);
    HGLOBAL block = nullptr;
    if (blockBytes > 0 && blockBytes <= kMaxGreyPixels * 3)
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(blockBytes));
    if (!block) ShowErrorBox("GlobalAlloc == NULL");
    BYTE* rows = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!rows) {
        ShowErrorBox("lpvBits == NULL");
        if (block) GlobalFree(block);
        return GreyImage();
    }
    if (!lpbmi) ShowErrorBox("lpbmi == NULL");

    // The rows are read through a header of their own, so the loaded one keeps
    // describing the loaded image, and through a fresh device context: the one
    // a tile was last drawn with may be gone.
    HDC dc = GetDC(window);
    if (hbm) readRows24(dc, hbm, w, h, rows);
    ReleaseDC(window, dc);

    if (!tryAllocGreyImage(&greyImage, h, w)) {
        ShowErrorBox("error: not enough memory");
    } else {
        greyImage.maxval = 255;
        for (int r = 0; r < h; ++r) {
            const BYTE* in = rows + static_cast<size_t>(h - 1 - r) * rowBytes;
            unsigned char* out = greyImage.pixels + static_cast<size_t>(r) * w;
            for (int c = 0; c < w; ++c) out[c] = static_cast<unsigned char>((in[3 * c] + in[3 * c + 1] + in[3 * c + 2]) / 3);
        }
    }
    SetLastError(0);
    if (!GlobalUnlock(block) && GetLastError() != NO_ERROR) ShowErrorBox("GlobalUnlock3 failed in bitmapToPgm");
    GlobalFree(block);
    return greyImage;
}

int BitmapHolder::savePgm(const char* path) {
    writePgm(&greyImage, path);
    return 0;
}

int BitmapHolder::setGreyPixel(int row, int column, BYTE value) {
    if (greyImage.pixels && greyImage.rows > 0 && greyImage.cols > 0) ::setGreyPixel(&greyImage, row, column, value);
    return 0;
}

int BitmapHolder::setGreySize(int rows, int columns) {
    // New sizes come with pixels of that size, so no later access runs past them.
    if (rows != greyImage.rows || columns != greyImage.cols) {
        const int maxval = greyImage.maxval;
        if (rows > 0 && columns > 0 && static_cast<uint64_t>(rows) * static_cast<uint64_t>(columns) <= kMaxGreyPixels &&
            tryAllocGreyImage(&greyImage, rows, columns)) {
            std::memset(greyImage.pixels, 0, static_cast<size_t>(rows) * columns);
        } else {
            freeGreyImage(&greyImage);
        }
        greyImage.maxval = maxval;
    }
    return 0;
}

int BitmapHolder::setGreyMaxValue(int value) {
    greyImage.maxval = value;
    return 0;
}
