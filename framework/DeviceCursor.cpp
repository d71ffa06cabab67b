// The device's hardware cursor drawn from a Windows cursor, with an optional
// small mark in its top-left corner.
#include <vector>

#include "D3DHelpers.h"

namespace {

const WORD kWatermark[5] = {0xCCC0, 0xA2A0, 0xA4A0, 0xA2A0, 0xCCC0};

bool ReadBitmapPixels(HDC screen, HBITMAP bitmap, int width, int height, std::vector<DWORD>* pixels) {
    HDC memory = CreateCompatibleDC(screen);
    if (memory == nullptr) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels->assign(static_cast<size_t>(width) * height, 0);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels->data(), &info, DIB_RGB_COLORS);
    DeleteDC(memory);
    return true;
}

}  // namespace

HRESULT SetDeviceCursorFromIcon(IDirect3DDevice9* device, HCURSOR cursor, bool addWatermark) {
    HRESULT result = E_FAIL;
    ICONINFO iconInfo = {};
    if (device == nullptr || !GetIconInfo(cursor, &iconInfo)) return E_FAIL;

    IDirect3DSurface9* surface = nullptr;
    HDC screen = nullptr;
    BITMAP mask = {};
    if (iconInfo.hbmMask != nullptr && GetObjectA(iconInfo.hbmMask, sizeof(BITMAP), &mask) != 0 && mask.bmWidth > 0 &&
        mask.bmHeight > 0) {
        const bool monochrome = iconInfo.hbmColor == nullptr;
        const int width = mask.bmWidth;
        const int maskHeight = mask.bmHeight;
        const int height = monochrome ? maskHeight / 2 : maskHeight;
        result = device->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                     D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr);
        screen = SUCCEEDED(result) ? GetDC(nullptr) : nullptr;
        std::vector<DWORD> maskPixels, colourPixels;
        if (SUCCEEDED(result)) {
            result = E_FAIL;
            if (screen != nullptr && ReadBitmapPixels(screen, iconInfo.hbmMask, width, maskHeight, &maskPixels) &&
                (monochrome || ReadBitmapPixels(screen, iconInfo.hbmColor, width, height, &colourPixels)))
                result = S_OK;
        }
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(result)) result = surface->LockRect(&locked, nullptr, 0);
        if (SUCCEEDED(result)) {
            for (int y = 0; y < height; ++y) {
                DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
                const size_t colourRow = static_cast<size_t>(height - 1 - y) * width;
                const size_t maskRow = static_cast<size_t>((monochrome ? maskHeight : height) - 1 - y) * width;
                for (int x = 0; x < width; ++x) {
                    const DWORD colour = monochrome ? maskPixels[colourRow + x] : colourPixels[colourRow + x];
                    const DWORD maskValue = maskPixels[maskRow + x];
                    DWORD pixel = maskValue == 0 ? (colour | 0xFF000000) : 0;
                    if (addWatermark && x < 12 && y < 5 && (kWatermark[y] & (1 << (15 - x)))) pixel |= 0xFF808080;
                    row[x] = pixel;
                }
            }
            surface->UnlockRect();
            result = device->SetCursorProperties(static_cast<UINT>(iconInfo.xHotspot),
                                                 static_cast<UINT>(iconInfo.yHotspot), surface);
        }
    }

    if (iconInfo.hbmMask != nullptr) DeleteObject(iconInfo.hbmMask);
    if (iconInfo.hbmColor != nullptr) DeleteObject(iconInfo.hbmColor);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    if (surface != nullptr) surface->Release();
    return result;
}
