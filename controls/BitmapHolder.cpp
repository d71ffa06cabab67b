#include "BitmapHolder.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "BmpDecoder.h"
#include "DibRows.h"
#include "Diagnostics.h"
#include "FileReading.h"
#include "PgmDecoder.h"

namespace {

const uint32_t kFileHeaderSize = 14;
const char kCannotOpen[] = "the file cannot be opened";
const char kCannotRead[] = "the file cannot be read";
// A display copy beyond this many bytes is refused like a failed allocation.
const uint64_t kMaxDisplayBytes = 512u * 1024u * 1024u;

}  // namespace

BitmapHolder::BitmapHolder()
    : bits(nullptr),
      fileBlock(nullptr),
      fileHeader{},
      fileName{},
      pixelBlock(nullptr),
      pixelBlockHandle(nullptr),
      infoHeader{},
      partsHeaderBlock(nullptr),
      partsHeader(nullptr),
      shownHeader{},
      lpbmi(nullptr),
      hbm(nullptr),
      displayBitmap(nullptr),
      deviceContext(nullptr),
      window(nullptr),
      greyHeaderBlock(nullptr),
      locked(false),
      width(0),
      height(0) {}

BitmapHolder::~BitmapHolder() {
    releaseBits();
    releaseParts();
    replaceDisplayBitmap(nullptr);
    replaceImageBitmap(nullptr);
    if (greyHeaderBlock) GlobalFree(greyHeaderBlock);
    freeGreyImage(&greyImage);
}

void BitmapHolder::releaseBits() {
    if (!locked) return;
    BYTE* block = static_cast<BYTE*>(GlobalLock(fileBlock));
    if (reinterpret_cast<BYTE*>(lpbmi) == block) lpbmi = nullptr;
    GlobalUnlock(fileBlock);
    GlobalUnlock(fileBlock);
    GlobalFree(fileBlock);
    fileBlock = nullptr;
    bits = nullptr;
    locked = false;
}

void BitmapHolder::setBarsWindowSize(HWND target) {
    RECT client = {};
    GetClientRect(target, &client);
    horizontalScrollBar.setWindowSize(client.right, client.bottom);
    verticalScrollBar.setWindowSize(client.right, client.bottom);
}

void BitmapHolder::setBarsImageSize(int imageWidth, int imageHeight) {
    horizontalScrollBar.setImageSize(imageWidth, imageHeight);
    verticalScrollBar.setImageSize(imageWidth, imageHeight);
}

void BitmapHolder::replaceDisplayBitmap(HBITMAP replacement) {
    if (displayBitmap && displayBitmap != hbm && displayBitmap != replacement) DeleteObject(displayBitmap);
    displayBitmap = replacement;
}

void BitmapHolder::replaceImageBitmap(HBITMAP replacement) {
    if (hbm && hbm != displayBitmap && hbm != replacement) DeleteObject(hbm);
    hbm = replacement;
}

void BitmapHolder::repaint(HWND target, BOOL erase, bool now) {
    InvalidateRect(target, nullptr, erase);
    if (now) UpdateWindow(target);
}

void BitmapHolder::loadImageFile(HWND target, const char* path, int) { loadNamedImage(target, path); }

bool BitmapHolder::loadNamedImage(HWND target, const char* path) {
    // A name the holder cannot keep whole is refused: the pane would open another file.
    if (!FitsImageFileName(path)) {
        refuse(path, "the file name is longer than 331 characters");
        return false;
    }
    char shownName[kImageFileNameSize];
    std::memcpy(shownName, fileName, sizeof shownName);
    if (path != fileName) {
        std::strncpy(fileName, path, sizeof fileName - 1);
        fileName[sizeof fileName - 1] = 0;
    }
    const int kinds = ImageKindsOfName(path);
    const bool bmp = (kinds & kBmpName) != 0;
    const bool pgm = (kinds & kPgmName) != 0;
    bool shown = bmp || pgm;
    if (bmp && !loadBmp(target, path)) {
        refuse(path, refusal);
        shown = false;
    }
    if (pgm) {
        if (loadPgm(target, fileName) == 0)
            pgmToBitmap(target);
        else
            shown = false;
    }
    // A refused file leaves the holder naming the image it still shows.
    if (!shown && (bmp || pgm)) std::memcpy(fileName, shownName, sizeof fileName);
    return shown;
}

void BitmapHolder::refuse(const char* path, const char* reason) {
    const std::string text = std::string("Could not open File \"") + path + "\": " + reason;
    ShowErrorBox(text.c_str());
}

bool BitmapHolder::loadBmp(HWND target, const char* path) {
    window = target;
    setBarsWindowSize(target);
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_READONLY,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowErrorBox("Error: INVALID_HANDLE_VALUE ");
        ShowErrorBox("ReadFile1 failed");
        refusal = kCannotOpen;
        return false;
    }
    std::vector<BYTE> bytes(kFileHeaderSize);
    if (!readExactly(file, bytes.data(), kFileHeaderSize)) {
        ShowErrorBox("ReadFile1 failed");
        CloseHandle(file);
        refusal = "the file ends inside its header";
        return false;
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        CloseHandle(file);
        refusal = "the file does not begin with \"BM\"";
        return false;
    }
    std::vector<BYTE> rest;
    const bool read = readRest(file, kFileHeaderSize, &rest);
    if (!CloseHandle(file)) ShowErrorBox("CloseHandle failed");
    if (!read) {
        refusal = kCannotRead;
        return false;
    }
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    RgbImage image;
    const ImageReadStatus status = decodeBmpFile(bytes.data(), bytes.size(), &image);
    if (!status.ok()) {
        refusal = status.reason;
        return false;
    }
    std::memcpy(fileHeader, bytes.data(), sizeof fileHeader);
    return showRgbImage(target, image);
}

// The decoded image becomes a 24-bit bitmap, bottom row first, kept in the file
// block; its header stays with the holder, so a released block does not stop
// zooming the image that is still shown.
bool BitmapHolder::showRgbImage(HWND target, const RgbImage& image) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = image.width;
    header.biHeight = image.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const uint32_t rowBytes = paddedRow(static_cast<uint32_t>(image.width) * 3u);
    header.biSizeImage = rowBytes * static_cast<uint32_t>(image.height);
    header.biXPelsPerMeter = image.xPelsPerMeter;
    header.biYPelsPerMeter = image.yPelsPerMeter;

    HGLOBAL block = GlobalAlloc(GMEM_FIXED, header.biSizeImage);
    BYTE* rows = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!rows) {
        if (block) GlobalFree(block);
        refusal = "there is not enough memory for the image";
        return false;
    }
    for (int32_t k = 0; k < image.height; ++k) {
        const uint8_t* in = image.rgb.data() + static_cast<size_t>(image.height - 1 - k) * image.width * 3;
        BYTE* out = rows + static_cast<size_t>(k) * rowBytes;
        for (int32_t x = 0; x < image.width; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
        std::memset(out + 3 * static_cast<size_t>(image.width), 0, rowBytes - 3u * image.width);
    }

    HDC dc = GetDC(target);
    HBITMAP created = CreateDIBitmap(dc, &header, CBM_INIT, rows, reinterpret_cast<BITMAPINFO*>(&header),
                                     DIB_RGB_COLORS);
    ReleaseDC(target, dc);
    if (!created) {
        ShowErrorBox("**********Loading of Bitmap failed**************");
        ShowErrorBox("hbm == NULL, before the paint message is sent");
        GlobalUnlock(block);
        GlobalFree(block);
        return true;
    }

    releaseBits();
    fileBlock = block;
    locked = true;
    shownHeader = header;
    lpbmi = &shownHeader;
    bits = rows;
    width = image.width;
    height = image.height;
    replaceDisplayBitmap(nullptr);
    replaceImageBitmap(created);
    displayBitmap = hbm;
    repaint(target, TRUE, true);
    setBarsImageSize(width, height);
    rescale(1.0f);
    repaint(target, FALSE, false);
    return true;
}

int BitmapHolder::loadPgm(HWND target, const char* path) {
    setBarsWindowSize(target);
    std::vector<BYTE> bytes;
    GreyPixels grey;
    ImageReadStatus status = imageRefused(ImageReadFailure::Truncated, kCannotRead);
    if (!readWholeFile(path, &bytes))
        status.reason = kCannotOpen;
    else
        status = decodePgmFile(bytes.data(), bytes.size(), &grey);
    GreyImage loaded;
    if (status.ok() && !tryAllocGreyImage(&loaded, grey.height, grey.width))
        status = imageRefused(ImageReadFailure::TooLarge, "there is not enough memory for the image");
    if (!status.ok()) {
        refuse(path, status.reason);
        return -1;
    }
    std::memcpy(loaded.pixels, grey.grey.data(), grey.grey.size());
    // The samples are scaled to 0..255 whatever the file's maximum value was.
    loaded.maxval = 255;
    freeGreyImage(&greyImage);
    greyImage = loaded;
    width = greyImage.cols;
    height = greyImage.rows;
    setBarsImageSize(width, height);
    return 0;
}

unsigned char BitmapHolder::greyPixel(int row, int column) const {
    if (!greyImage.pixels || greyImage.rows <= 0 || greyImage.cols <= 0) return 0;
    if (row < 0) row = 0;
    if (row >= greyImage.rows) row = greyImage.rows - 1;
    if (column < 0) column = 0;
    if (column >= greyImage.cols) column = greyImage.cols - 1;
    return greyImage.pixels[static_cast<size_t>(row) * greyImage.cols + column];
}

void BitmapHolder::pgmToBitmap(HWND target) {
    HGLOBAL headerBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER));
    if (!headerBlock) {
        ShowErrorBox("hmem1 == NULL");
        return;
    }
    BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(headerBlock));
    if (!header) {
        ShowErrorBox("lpbmi == NULL");
        GlobalFree(headerBlock);
        return;
    }
    const int rows = greyImage.rows;
    const int cols = greyImage.cols;
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = cols;
    header->biHeight = rows;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(rows) * cols * 3;
    header->biXPelsPerMeter = 1;
    header->biYPelsPerMeter = 1;

    const uint32_t rowBytes = paddedRow(static_cast<uint32_t>(cols > 0 ? cols : 0) * 3u);
    const uint64_t pixelBytes = static_cast<uint64_t>(rowBytes) * (rows > 0 ? rows : 0);
    BYTE* pixels = nullptr;
    if (pixelBytes > 0 && pixelBytes <= kMaxDisplayBytes) pixels = new (std::nothrow) BYTE[pixelBytes];
    if (!pixels) {
        ShowErrorBox("stop");
        if (pixelBytes > 0) ShowErrorBox("GlobalAlloc == NULL");
        LogLine("pgmToBitmap: no pixel block");
        GlobalUnlock(headerBlock);
        GlobalFree(headerBlock);
        return;
    }
    for (int k = 0; k < rows; ++k) {
        BYTE* out = pixels + static_cast<size_t>(k) * rowBytes;
        const int greyRow = rows - 1 - k;
        for (int c = 0; c < cols; ++c) {
            const BYTE grey = greyPixel(greyRow, c);
            out[3 * c] = out[3 * c + 1] = out[3 * c + 2] = grey;
        }
        std::memset(out + 3 * cols, 0, rowBytes - 3u * cols);
    }
    HDC dc = GetDC(target);
    HBITMAP created = CreateDIBitmap(dc, header, CBM_INIT, pixels, reinterpret_cast<BITMAPINFO*>(header),
                                     DIB_RGB_COLORS);
    ReleaseDC(target, dc);
    delete[] pixels;
    if (!created) {
        ShowErrorBox("stop");
        ShowErrorBox("CreateDIBitmap failed");
        GlobalUnlock(headerBlock);
        GlobalFree(headerBlock);
        return;
    }
    if (greyHeaderBlock) {
        GlobalUnlock(greyHeaderBlock);
        GlobalFree(greyHeaderBlock);
    }
    greyHeaderBlock = headerBlock;
    lpbmi = header;
    width = cols;
    height = rows;
    window = target;
    replaceDisplayBitmap(nullptr);
    replaceImageBitmap(created);
    setBarsImageSize(width, height);
    // Shown at once, like a BMP: the display copy at scale 1.
    rescale(1.0f);
    repaint(target, TRUE, true);
}

int BitmapHolder::rescale(float zoom) {
    if (!hbm || !lpbmi) return -1;
    const int w = width;
    const int h = height;
    if (w <= 0 || h <= 0 || !(zoom > 0.0f)) {
        ShowErrorBox("lpvBits == NULL");
        return -1;
    }
    const double scaledW = static_cast<double>(static_cast<float>(w) * zoom);
    const double scaledH = static_cast<double>(static_cast<float>(h) * zoom);
    const uint32_t sourceRow = paddedRow(static_cast<uint32_t>(w) * 3u);
    if (scaledW * scaledH * 3.0 > static_cast<double>(kMaxDisplayBytes) ||
        static_cast<uint64_t>(sourceRow) * h > kMaxDisplayBytes) {
        ShowErrorBox("lpvBits == NULL");
        return -1;
    }
    const int dw = static_cast<int>(scaledW);
    const int dh = static_cast<int>(scaledH);
    const uint32_t displayRow = paddedRow(static_cast<uint32_t>(dw) * 3u);

    std::vector<BYTE> source, display;
    try {
        source.resize(static_cast<size_t>(sourceRow) * h);
        display.resize(static_cast<size_t>(displayRow) * dh);
    } catch (const std::bad_alloc&) {
        ShowErrorBox("lpvBits == NULL");
        return -1;
    }

    // The platform converts any depth to 24-bit rows, bottom row first.
    HDC dc = GetDC(window);
    const int lines = readRows24(dc, hbm, w, h, source.data());
    if (lines == 0) {
        ReleaseDC(window, dc);
        ShowErrorBox("lpvBits == NULL");
        return -1;
    }

    for (int y = 0; y < dh; ++y) {
        const BYTE* in = source.data() + static_cast<size_t>(static_cast<int64_t>(h) * y / dh) * sourceRow;
        BYTE* out = display.data() + static_cast<size_t>(y) * displayRow;
        for (int x = 0; x < dw; ++x) {
            const BYTE* pixel = in + static_cast<size_t>(static_cast<int64_t>(w) * x / dw) * 3;
            out[3 * x] = pixel[0];
            out[3 * x + 1] = pixel[1];
            out[3 * x + 2] = pixel[2];
        }
    }

    BITMAPINFOHEADER scaled = {};
    scaled.biSize = sizeof scaled;
    scaled.biWidth = dw;
    scaled.biHeight = dh;
    scaled.biPlanes = lpbmi->biPlanes;
    scaled.biBitCount = 24;
    scaled.biCompression = BI_RGB;
    scaled.biSizeImage = displayRow * static_cast<uint32_t>(dh);
    scaled.biXPelsPerMeter = lpbmi->biXPelsPerMeter;
    scaled.biYPelsPerMeter = lpbmi->biYPelsPerMeter;
    HBITMAP created = nullptr;
    if (dw > 0 && dh > 0)
        created = CreateDIBitmap(dc, &scaled, CBM_INIT, display.data(), reinterpret_cast<BITMAPINFO*>(&scaled),
                                 DIB_RGB_COLORS);
    ReleaseDC(window, dc);
    if (!created && dw > 0 && dh > 0) {
        ShowErrorBox("lpvBits == NULL");
        return -1;
    }
    replaceDisplayBitmap(created);
    setBarsImageSize(dw, dh);
    return 0;
}

bool BitmapHolder::drawTile(HDC target, int tileWidth, int tileHeight, HBITMAP bitmap, int column, int row,
                            int yOffset) {
    deviceContext = target;
    HDC memory = CreateCompatibleDC(target);
    if (!memory) return false;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetMapMode(memory, GetMapMode(target));
    BITMAP info = {};
    if (bitmap) GetObjectA(bitmap, sizeof info, &info);
    POINT size = {info.bmWidth, info.bmHeight};
    DPtoLP(target, &size, 1);
    const int x = tileWidth * column - horizontalScrollBar.position;
    const int y = tileHeight * row - verticalScrollBar.position + yOffset;
    if (bitmap && size.x > 0 && size.y > 0) BitBlt(target, x, y, size.x, size.y, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return true;
}

HBITMAP BitmapHolder::loadResourceBitmap(HINSTANCE module, const char* name) {
    replaceImageBitmap(LoadBitmapA(module, name));
    return hbm;
}
