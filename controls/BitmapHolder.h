// One displayed image: a BMP or PGM file kept as a bitmap at its own size, a
// 24-bit copy at the pane's zoom, and the pane's two scroll bars.
#pragma once
#include <windows.h>

#include <cstring>

#include "BmpDecoder.h"
#include "GreyImage.h"
#include "ScrollBar.h"

const int kImageFileNameSize = 332;

// Whether an image file's name fits the holder's name buffer whole; the pane shows,
// and the view textures with, only images whose names do.
inline bool FitsImageFileName(const char* name) {
    for (int i = 0; i < kImageFileNameSize; ++i)
        if (!name[i]) return true;
    return false;
}

// How the holder reads a named file: by the endings written in its name, as a
// BMP, then as a PGM; a name holding neither is no image to it.
enum ImageNameKinds { kNotAnImageName = 0, kBmpName = 1, kPgmName = 2 };
inline int ImageKindsOfName(const char* name) {
    return (std::strstr(name, ".bmp") ? kBmpName : 0) | (std::strstr(name, ".pgm") ? kPgmName : 0);
}

class BitmapHolder {
public:
    BitmapHolder();
    ~BitmapHolder();
    BitmapHolder(const BitmapHolder&) = delete;
    BitmapHolder& operator=(const BitmapHolder&) = delete;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void setWidth(int value) { width = value; }
    void setHeight(int value) { height = value; }

    void releaseBits();
    void loadImageFile(HWND window, const char* path, int unused);
    // As loadImageFile; false (after a box naming the file and the reason) when
    // the file was refused or names neither kind. The shown image then stays.
    bool loadNamedImage(HWND window, const char* path);
    // The box of a refused image file: which file and why.
    void refuse(const char* path, const char* reason);
    bool loadBmp(HWND window, const char* path);
    // 0 when the file was read, -1 (after a box) when it was not; the holder
    // then keeps the image it had.
    int loadPgm(HWND window, const char* path);
    void pgmToBitmap(HWND window);
    unsigned char greyPixel(int row, int column) const;
    // Rebuilds the display copy at the zoom: 0, or -1 with the old copy kept.
    int rescale(float zoom);
    // One tile at (column, row) of the tiled image, shifted by the scroll offsets.
    bool drawTile(HDC target, int tileWidth, int tileHeight, HBITMAP bitmap, int column, int row, int yOffset);
    HBITMAP loadResourceBitmap(HINSTANCE module, const char* name);
    // The open-image dialog; the returned path is the caller's to free (delete[]).
    char* openImageDialog(HWND owner);
    // Older loaders and helpers that nothing in the program calls.
    HBITMAP stretchedCopy(HWND window, HBITMAP source, float scaleX, float scaleY);
    GreyImage bitmapToPgm();  // the pixels stay the holder's
    int savePgm(const char* path);
    int setGreyPixel(int row, int column, BYTE value);
    int setGreySize(int rows, int columns);
    int setGreyMaxValue(int value);
    bool readBmpParts(HWND window, const char* path);
    bool loadBmpParts(HWND window, const char* path);
    bool loadBmpPartsUnscaled(HWND window, const char* path);
    void readFileBytes(const char* path);

    // Dialogs that only name a file and touch none of the holder's fields.
    char* openAviDialog(HWND owner);
    char* openSavDialog(HWND owner);
    char* open3dsDialog(HWND owner);

    BYTE* bits;
    HGLOBAL fileBlock;
    BYTE fileHeader[14];
    char fileName[kImageFileNameSize];
    BYTE* pixelBlock;  // the older loaders' rows, while their block is locked
    HGLOBAL pixelBlockHandle;
    BITMAPINFOHEADER infoHeader;
    HGLOBAL partsHeaderBlock;  // the older loaders' header and colour table
    BYTE* partsHeader;
    BITMAPINFOHEADER shownHeader;  // describes hbm after a BMP load
    BITMAPINFOHEADER* lpbmi;
    HBITMAP hbm;
    HBITMAP displayBitmap;
    HDC deviceContext;
    HWND window;
    HGLOBAL greyHeaderBlock;
    bool locked;
    int width;
    int height;  // rows of the image; positive also for a file stored top row first
    ScrollBar horizontalScrollBar;
    ScrollBar verticalScrollBar;
    GreyImage greyImage;

private:
    bool showRgbImage(HWND window, const RgbImage& image);
    void setBarsWindowSize(HWND window);
    void setBarsImageSize(int imageWidth, int imageHeight);
    void replaceDisplayBitmap(HBITMAP replacement);
    void replaceImageBitmap(HBITMAP replacement);
    void repaint(HWND window, BOOL erase, bool now);
    bool readBmpPartsCommon(HWND window, const char* path, bool stopBox);
    HBITMAP bitmapFromParts(HWND window);
    void reportMissingBitmap();
    void releaseParts();

    const char* refusal = "";  // why the last loadBmp returned false
};
