#include "DibHelpers.h"

#include <cstring>
#include <vector>

#include "BmpLayout.h"
#include "Diagnostics.h"

namespace {

const DWORD kFileHeaderSize = 14;
const DWORD kPieceSize = 16384;
const DWORD kCoreHeaderSize = 12;

// The sizes a packed bitmap declares, checked against its block.
struct PackedLayout {
    LONG width;
    LONG height;
    DWORD bitsOffset;  // from the header's start
};

bool describePacked(const BYTE* block, SIZE_T size, PackedLayout* out) {
    if (size < 4) return false;
    DWORD headerSize;
    std::memcpy(&headerSize, block, 4);
    if (headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize) return false;
        BITMAPCOREHEADER core;
        std::memcpy(&core, block, sizeof core);
        const DWORD bits = core.bcBitCount;
        if (core.bcWidth == 0 || core.bcHeight == 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return false;
        const DWORD tableBytes = bits <= 8 ? 3u << bits : 0;
        const uint64_t rowBytes = ((static_cast<uint64_t>(core.bcWidth) * bits + 31) / 32) * 4;
        if (kCoreHeaderSize + tableBytes + rowBytes * core.bcHeight > size) return false;
        *out = {core.bcWidth, core.bcHeight, kCoreHeaderSize + tableBytes};
        return true;
    }
    BmpLayout layout;
    if (describeBmp(block, size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size), 0, &layout)) return false;
    // findDibBits reads the pixels right after the table; a file that put them
    // elsewhere is no packed bitmap.
    if (layout.pixelOffset != layout.tableOffset + 4 * layout.tableEntries) return false;
    *out = {layout.header.biWidth, static_cast<LONG>(layout.header.biHeight), layout.pixelOffset};
    return true;
}

}  // namespace

HGLOBAL readDibFile(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    BYTE header[kFileHeaderSize];
    DWORD got = 0;
    HGLOBAL block = nullptr;
    const DWORD length = GetFileSize(file, nullptr);
    if (ReadFile(file, header, sizeof header, &got, nullptr) && got == sizeof header && header[0] == 'B' &&
        header[1] == 'M' && length != INVALID_FILE_SIZE && length >= kFileHeaderSize) {
        // The file's own length wins over the header's size field.
        const DWORD rest = length - kFileHeaderSize;
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, rest > 0 ? rest : 1);
        BYTE* at = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
        DWORD done = 0;
        while (at && done < rest) {
            const DWORD piece = rest - done < kPieceSize ? rest - done : kPieceSize;
            if (!ReadFile(file, at + done, piece, &got, nullptr)) break;
            done += got;
            if (got < piece) break;
        }
        if (at) GlobalUnlock(block);
        if (block && (!at || done < rest)) {
            GlobalFree(block);
            block = nullptr;
        }
    }
    CloseHandle(file);
    return block;
}

WORD dibNumColors(const BITMAPINFOHEADER* header) {
    WORD bits;
    if (header->biSize == kCoreHeaderSize) {
        bits = reinterpret_cast<const BITMAPCOREHEADER*>(header)->bcBitCount;
    } else {
        if (header->biClrUsed != 0) return static_cast<WORD>(header->biClrUsed > 0xFFFF ? 0xFFFF : header->biClrUsed);
        bits = header->biBitCount;
    }
    switch (bits) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

BYTE* findDibBits(BITMAPINFOHEADER* header) {
    BYTE* at = reinterpret_cast<BYTE*>(header) + header->biSize;
    if (header->biSize == kCoreHeaderSize) return at + 3 * dibNumColors(header);
    // Three masks follow a 40-byte header of bit-field pixels.
    if (header->biSize == sizeof(BITMAPINFOHEADER) && header->biCompression == BI_BITFIELDS) at += 12;
    return at + 4 * dibNumColors(header);
}

int paintDib(HDC target, int x, int y, HGLOBAL packedBitmap, HPALETTE palette) {
    BYTE* block = packedBitmap ? static_cast<BYTE*>(GlobalLock(packedBitmap)) : nullptr;
    if (!block) return 0;
    PackedLayout layout;
    if (!describePacked(block, GlobalSize(packedBitmap), &layout)) {
        GlobalUnlock(packedBitmap);
        return 0;
    }
    HPALETTE previous = nullptr;
    if (palette) {
        previous = SelectPalette(target, palette, FALSE);
        RealizePalette(target);
    }
    const LONG rows = layout.height < 0 ? -layout.height : layout.height;
    SetDIBitsToDevice(target, x, y, static_cast<DWORD>(layout.width), static_cast<DWORD>(rows), 0, 0, 0,
                      static_cast<UINT>(rows), block + layout.bitsOffset, reinterpret_cast<BITMAPINFO*>(block),
                      DIB_RGB_COLORS);
    if (previous) {
        SelectPalette(target, previous, TRUE);
        RealizePalette(target);
    }
    GlobalUnlock(packedBitmap);
    return 1;
}

HPALETTE createDibPalette(HGLOBAL packedBitmap) {
    BYTE* block = packedBitmap ? static_cast<BYTE*>(GlobalLock(packedBitmap)) : nullptr;
    if (!block) return nullptr;
    PackedLayout layout;
    HPALETTE palette = nullptr;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    if (describePacked(block, GlobalSize(packedBitmap), &layout) && header->biSize != kCoreHeaderSize) {
        const WORD entries = dibNumColors(header);
        // The table the layout checked: at most 256 entries, all inside the block.
        if (entries > 0 && entries <= 256) {
            std::vector<BYTE> storage(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
            auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
            logical->palVersion = 0x300;
            logical->palNumEntries = entries;
            const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(block + header->biSize);
            for (WORD i = 0; i < entries; ++i)
                logical->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
            palette = CreatePalette(logical);
        }
    }
    GlobalUnlock(packedBitmap);
    return palette;
}

void testGlobalLock() {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
    void* locked = block ? GlobalLock(block) : nullptr;
    if (!locked) ShowErrorBox("h2 == NULL");
    if (GetLastError() % 2 == 1) ShowErrorBox("Error not locked");
    if (locked) GlobalUnlock(block);
    if (block) GlobalFree(block);
}
