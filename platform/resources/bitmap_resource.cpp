// LoadBitmapA: device bitmaps made from the program's bitmap resources.
#include <cstring>

#include "resources/resource_table.h"
#include "windows.h"

namespace {

// Offset of the pixel bits in a packed DIB (header, masks, colour table), or 0 when
// the header does not fit the resource.
size_t bitsOffset(const unsigned char* data, uint32_t size) {
    if (size < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size) return 0;
    size_t colours = h.biClrUsed;
    if (colours == 0 && h.biBitCount <= 8) colours = size_t{1} << h.biBitCount;
    if (colours > 256) return 0;
    size_t masks = (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) ? 12 : 0;
    size_t offset = h.biSize + masks + colours * 4;
    return offset < size ? offset : 0;
}

}  // namespace

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    // Without a module the name is one of the system's predefined bitmaps, which this layer has none of.
    if (!instance) return nullptr;
    const plat::resources::ResourceRecord* r = plat::resources::findResource(RT_BITMAP, name);
    if (!r) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    size_t offset = bitsOffset(r->data, r->size);
    if (!offset) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(r->data);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, r->data + offset, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
