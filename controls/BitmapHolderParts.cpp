// The holder's older BMP loaders: the header, colour table and pixel rows read
// into blocks of their own. Each block is sized by what the file was checked to
// hold, so neither the loaders nor the bitmap creation read past one.
#include <algorithm>
#include <cstring>
#include <vector>

#include "BitmapHolder.h"
#include "BmpLayout.h"
#include "Diagnostics.h"
#include "FileReading.h"

namespace {

const uint32_t kFileHeaderSize = 14;
const uint32_t kInfoHeaderSize = 40;
const uint32_t kWhiteFillBytes = 1000;

}  // namespace

void BitmapHolder::releaseParts() {
    if (pixelBlockHandle) {
        if (pixelBlock) GlobalUnlock(pixelBlockHandle);
        GlobalFree(pixelBlockHandle);
    }
    pixelBlockHandle = nullptr;
    pixelBlock = nullptr;
    if (partsHeaderBlock) {
        if (reinterpret_cast<BYTE*>(lpbmi) == partsHeader) lpbmi = nullptr;
        GlobalUnlock(partsHeaderBlock);
        GlobalFree(partsHeaderBlock);
    }
    partsHeaderBlock = nullptr;
    partsHeader = nullptr;
}

// Reads the whole file and checks it with describeBmp, then allocates and locks one block for the
// header, masks and colour table and another for the rows. Only when every step has succeeded are
// the old parts released and the new ones installed, so a failure at any point leaves the previous
// parts, lpbmi, width and height as they were.
bool BitmapHolder::readBmpPartsCommon(HWND target, const char* path, bool stopBox) {
    setBarsWindowSize(target);
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_READONLY,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowErrorBox("Error: INVALID_HANDLE_VALUE ");
        return false;
    }
    BYTE header[kFileHeaderSize];
    std::vector<BYTE> rest;
    bool read = readExactly(file, header, sizeof header);
    if (!read) ShowErrorBox("ReadFile failed");
    // The rest of the file must hold at least the 40-byte info header that describeBmp reads its
    // fields from.
    if (read && !(read = readRest(file, kFileHeaderSize, &rest) && rest.size() >= kInfoHeaderSize))
        ShowErrorBox("ReadFile1 failed");
    if (!CloseHandle(file)) ShowErrorBox("CloseHandle failed");
    if (!read) return false;

    // Bytes 10 to 13 of the file header are the little-endian offset of the pixel rows. The top
    // byte is widened before shifting so that a value of 128 or more does not shift into the sign
    // bit of an int.
    const uint32_t pixelOffset = header[10] | (header[11] << 8) | (header[12] << 16) | (uint32_t(header[13]) << 24);
    BmpLayout layout;
    if (const char* reason = describeBmp(rest.data(), static_cast<uint32_t>(rest.size()), pixelOffset, &layout)) {
        ShowErrorBox(reason);
        return false;
    }

    // Header, masks and colour table, as many entries as the header declares.
    const uint32_t headerBytes = kInfoHeaderSize + layout.maskBytes + 4 * layout.tableEntries;
    // For example, an 8-bit file with biClrUsed 0 and no masks needs 40 + 0 + 4 * 256 = 1064
    // bytes.
    HGLOBAL headerBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerBytes);
    if (!headerBlock) {
        ShowErrorBox("hmem1 == NULL");
        return false;
    }
    BYTE* headerAt = static_cast<BYTE*>(GlobalLock(headerBlock));
    if (!headerAt) {
        ShowErrorBox("lpbmi == NULL");
        GlobalFree(headerBlock);
        return false;
    }
    if (stopBox) ShowErrorBox("stop");

    // describeBmp has already capped rowBytes * rows at 256 MiB, so this product fits in 32 bits.
    const uint32_t pixelBytes = layout.rowBytes * layout.rows;
    // The request is never zero bytes.
    HGLOBAL pixels = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<uint32_t>(pixelBytes, 1));
    BYTE* pixelsAt = pixels ? static_cast<BYTE*>(GlobalLock(pixels)) : nullptr;
    if (!pixelsAt) {
        ShowErrorBox(pixels ? "GlobalLock failed" : "GlobalAlloc == NULL");
        if (pixels) GlobalFree(pixels);
        GlobalUnlock(headerBlock);
        GlobalFree(headerBlock);
        return false;
    }

    // packBmp writes the header, masks and table first and the rows after them. headerBytes plus
    // pixelBytes equals bmpBlockSize, so the two copies below split the packed block exactly.
    std::vector<BYTE> packed(bmpBlockSize(layout));
    packBmp(rest.data(), layout, packed.data());
    std::memcpy(headerAt, packed.data(), headerBytes);
    std::memcpy(pixelsAt, packed.data() + headerBytes, pixelBytes);

    // Clears lpbmi if it points into the old header block, so it is never left pointing at freed
    // memory.
    releaseParts();
    partsHeaderBlock = headerBlock;
    partsHeader = headerAt;
    pixelBlockHandle = pixels;
    pixelBlock = pixelsAt;
    infoHeader = layout.header;
    lpbmi = reinterpret_cast<BITMAPINFOHEADER*>(headerAt);
    width = layout.header.biWidth;
    // height comes from the row count, which is positive even for a file whose rows are stored top
    // row first; the header copy keeps the negative biHeight.
    height = static_cast<int>(layout.rows);
    return true;
}

// lpbmi serves as both the header and the BITMAPINFO, because the masks and colour table follow it
// directly in the same block. It must point at installed parts, and pixelBlock must still be
// locked.
HBITMAP BitmapHolder::bitmapFromParts(HWND target) {
    HDC dc = GetDC(target);
    deviceContext = dc;
    HBITMAP created = CreateDIBitmap(dc, lpbmi, CBM_INIT, pixelBlock, reinterpret_cast<BITMAPINFO*>(lpbmi),
                                     DIB_RGB_COLORS);
    ReleaseDC(target, dc);
    return created;
}

void BitmapHolder::reportMissingBitmap() {
    if (hbm) return;
    ShowErrorBox("**********Loading of Bitmap failed**************");
    ShowErrorBox("hbm == NULL, before the paint message is sent");
}

// Reads the parts, showing a "stop" box along the way, but creates no bitmap. It only repaints and
// sizes the scroll bars, so hbm keeps whatever it held before.
bool BitmapHolder::readBmpParts(HWND target, const char* path) {
    if (!readBmpPartsCommon(target, path, true)) return false;
    reportMissingBitmap();
    RECT client;
    if (!GetClientRect(target, &client)) ShowErrorBox("GetClientRect failed");
    if (!InvalidateRect(target, nullptr, TRUE)) ShowErrorBox("invalidateRect failed");
    if (!UpdateWindow(target)) ShowErrorBox("UpdateWindow failed");
    setBarsImageSize(width, height);
    return true;
}

bool BitmapHolder::loadBmpParts(HWND target, const char* path) {
    window = target;
    if (!readBmpPartsCommon(target, path, false)) return false;
    releaseBits();
    // The first rows painted white, as far as the rows reach.
    std::memset(pixelBlock, 255, std::min<size_t>(kWhiteFillBytes, GlobalSize(pixelBlockHandle)));
    replaceDisplayBitmap(nullptr);
    // The new bitmap is built from the freshly read parts, and the display copy then shares that
    // bitmap until it is rebuilt at a zoom of 1.
    replaceImageBitmap(bitmapFromParts(target));
    displayBitmap = hbm;
    reportMissingBitmap();
    repaint(target, TRUE, true);
    setBarsImageSize(width, height);
    replaceDisplayBitmap(nullptr);
    rescale(1.0f);
    repaint(target, FALSE, false);
    return true;
}

bool BitmapHolder::loadBmpPartsUnscaled(HWND target, const char* path) {
    if (!readBmpPartsCommon(target, path, false)) return false;
    replaceImageBitmap(bitmapFromParts(target));
    // The bitmap holds the pixels now; the block stays, unlocked.
    SetLastError(0);
    if (!GlobalUnlock(pixelBlockHandle) && GetLastError() != NO_ERROR) ShowErrorBox("GlobalUnlock3 failed");
    // Because pixelBlock is now null, releaseParts frees this block without unlocking it a second
    // time.
    pixelBlock = nullptr;
    reportMissingBitmap();
    repaint(target, TRUE, true);
    setBarsImageSize(width, height);
    return true;
}

// Reads the file one byte at a time and discards each byte. The loop stops at end of file, when
// zero bytes are read, or at the first failed read.
void BitmapHolder::readFileBytes(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_READONLY,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowErrorBox("Error: INVALID_HANDLE_VALUE ");
        return;
    }
    BYTE byte = 0;
    DWORD got = 0;
    while (true) {
        if (!ReadFile(file, &byte, 1, &got, nullptr)) {
            reportReadError(GetLastError());
            break;  // a failed read would fail again at the same place
        }
        if (got == 0) break;
    }
    CloseHandle(file);
}
