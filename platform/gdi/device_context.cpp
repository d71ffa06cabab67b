// Device context objects and their drawing attributes.
#include "gdi/device_context.h"
#include <cstdlib>
#include "gdi/color.h"

namespace plat::gdi {

// Set by the window DC module, so memory-only users of GDI never need USER.
void (*windowChangedHook)(HWND) = nullptr;

namespace {
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kDpi = 96;

long long roundDiv(long long num, long long den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}
}  // namespace

HandleTable<DeviceContext>& dcTable() {
    static HandleTable<DeviceContext> table(HandleKind::DeviceContext);
    return table;
}

uint32_t lastFoundDC = 0;
DeviceContext* lastFoundDCObject = nullptr;

DeviceContext* findDCInTable(uint32_t value) {
    DeviceContext* dc = dcTable().get(value);
    if (dc) {
        lastFoundDC = value;
        lastFoundDCObject = dc;
    }
    return dc;
}

void forgetDC(uint32_t value) {
    if (value == lastFoundDC) {
        lastFoundDC = 0;
        lastFoundDCObject = nullptr;
    }
}

HDC addDC(std::unique_ptr<DeviceContext> dc) {
    DeviceContext* raw = dc.get();
    uint32_t value = dcTable().add(std::move(dc));
    if (!value) return nullptr;
    raw->handle = value;
    return handleFromValue<HDC>(value);
}

void initDefaultState(DcState& state) {
    state = DcState{};
    state.pen = handleValue(GetStockObject(BLACK_PEN));
    state.penObject = findPen(handleFromValue<HPEN>(state.pen));
    state.brush = handleValue(GetStockObject(WHITE_BRUSH));
    state.brushObject = findBrush(handleFromValue<HBRUSH>(state.brush));
    state.font = handleValue(GetStockObject(SYSTEM_FONT));
    state.fontObject = findFont(handleFromValue<HFONT>(state.font));
    state.palette = handleValue(GetStockObject(DEFAULT_PALETTE));
}

void DeviceContext::refresh() {
    RectList base;
    if (isMemory()) {
        Bitmap* bitmap = state.bitmapObject.get();
        surface = bitmap ? &bitmap->surface : nullptr;
        origin = POINT{0, 0};
        if (surface) base.push_back(RECT{0, 0, surface->width, surface->height});
    } else {
        surface = target.surface;
        origin = target.origin;
        base = target.visible;
        if (surface) base = intersectList(base, RECT{0, 0, surface->width, surface->height});
        if (paintClip) {
            RECT c = *paintClip;
            base = intersectList(base, RECT{c.left + origin.x, c.top + origin.y, c.right + origin.x, c.bottom + origin.y});
        }
    }
    if (state.clip) base = intersectLists(base, offsetList(*state.clip, origin.x, origin.y));
    clip = std::move(base);
    clipBounds = boundsOf(clip);
    surfaceWidth = surface ? surface->width : 0;
    surfaceHeight = surface ? surface->height : 0;
    stale = false;
}

POINT DeviceContext::scaledToDevice(int x, int y) const {
    const DcState& s = state;
    long long dx = roundDiv((long long)(x - s.windowOrigin.x) * s.viewportExtent.cx, s.windowExtent.cx);
    long long dy = roundDiv((long long)(y - s.windowOrigin.y) * s.viewportExtent.cy, s.windowExtent.cy);
    return POINT{(LONG)(dx + s.viewportOrigin.x), (LONG)(dy + s.viewportOrigin.y)};
}

POINT DeviceContext::toLogical(int x, int y) const {
    const DcState& s = state;
    if (identityMapping())
        return POINT{x - s.viewportOrigin.x + s.windowOrigin.x, y - s.viewportOrigin.y + s.windowOrigin.y};
    long long lx = roundDiv((long long)(x - s.viewportOrigin.x) * s.windowExtent.cx, s.viewportExtent.cx);
    long long ly = roundDiv((long long)(y - s.viewportOrigin.y) * s.windowExtent.cy, s.viewportExtent.cy);
    return POINT{(LONG)(lx + s.windowOrigin.x), (LONG)(ly + s.windowOrigin.y)};
}

int DeviceContext::deviceLengthX(int n) const {
    if (identityMapping()) return std::abs(n);
    return (int)std::llabs(roundDiv((long long)n * state.viewportExtent.cx, state.windowExtent.cx));
}

int DeviceContext::deviceLengthY(int n) const {
    if (identityMapping()) return std::abs(n);
    return (int)std::llabs(roundDiv((long long)n * state.viewportExtent.cy, state.windowExtent.cy));
}

void notifyWindowChanged(DeviceContext& dc) {
    if (dc.window && windowChangedHook) windowChangedHook(dc.window);
    dc.changedSinceNotify = false;
}

DrawScope::DrawScope(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return;
    // A window may have been resized since its DC was made: the clip never leaves the surface.
    if (dc->stale || (dc->surface && (dc->surface->width != dc->surfaceWidth || dc->surface->height != dc->surfaceHeight)))
        dc->refresh();
    if (!dc->surface) return;
    Bitmap* bitmap = dc->state.bitmapObject.get();
    if (bitmap && bitmap->dib && dc->isMemory()) loadDibSection(*bitmap);
    dc_ = dc;
}

DrawScope::~DrawScope() {
    if (!dc_) return;
    if (dc_->isMemory()) {
        Bitmap* bitmap = dc_->state.bitmapObject.get();
        if (bitmap && bitmap->dib) storeDibSection(*bitmap);
    } else if (!dc_->changedSinceNotify) {
        // The first drawing tells the display; ReleaseDC tells it again.
        notifyWindowChanged(*dc_);
        dc_->changedSinceNotify = true;
    }
}

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

namespace {

void selectBitmapInto(DeviceContext& dc, uint32_t value, std::shared_ptr<Bitmap> bitmap) {
    if (dc.state.bitmapObject) dc.state.bitmapObject->selectedInto = 0;
    dc.state.bitmap = value;
    dc.state.bitmapObject = std::move(bitmap);
    if (dc.state.bitmapObject) dc.state.bitmapObject->selectedInto = dc.handle;
    dc.stale = true;
}

template <class T, class F>
T swapAttribute(HDC hdc, T failure, F&& access) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return failure;
    return access(dc->state);
}

}  // namespace

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !findDC(hdc)) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    initDefaultState(dc->state);
    DeviceContext* raw = dc.get();
    HDC handle = addDC(std::move(dc));
    if (!handle) return nullptr;
    HBITMAP initial = defaultBitmap();
    selectBitmapInto(*raw, handleValue(initial), findBitmap(initial));
    return handle;
}

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    // Only the display is known; it behaves as a memory DC the size of the screen.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return nullptr;
    HBITMAP screen = createBitmapObject(kScreenWidth, kScreenHeight, 32);
    if (screen) SelectObject(dc, screen);
    return dc;
}

BOOL WINAPI DeleteDC(HDC hdc) {
    forgetDC(handleValue(hdc));
    auto dc = dcTable().remove(hdc);
    if (!dc) return FALSE;
    if (dc->state.bitmapObject) dc->state.bitmapObject->selectedInto = 0;
    return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int savedDC) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    int count = static_cast<int>(dc->saved.size());
    int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (level < 1 || level > count) return FALSE;
    DcState restored = dc->saved[level - 1];
    dc->saved.resize(level - 1);
    uint32_t bitmapValue = restored.bitmap;
    std::shared_ptr<Bitmap> bitmap = restored.bitmapObject;
    dc->state = std::move(restored);
    if (dc->isMemory()) {
        dc->state.bitmapObject.reset();
        selectBitmapInto(*dc, bitmapValue, bitmap);
    }
    dc->stale = true;
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return 0;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES:
    case DESKTOPHORZRES: return kScreenWidth;
    case VERTRES:
    case DESKTOPVERTRES: return kScreenHeight;
    case HORZSIZE: return kScreenWidth * 254 / (kDpi * 10);
    case VERTSIZE: return kScreenHeight * 254 / (kDpi * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
    default: return 0;
    }
}

namespace {

// Puts a found pen, brush or font in its slot of the DC; the old handle, or null when
// the handle named no object of its kind.
template <typename Object>
HGDIOBJ replaceSelected(uint32_t& slot, Object& held, uint32_t value, Object found) {
    if (!found) return nullptr;
    const uint32_t old = slot;
    slot = value;
    held = std::move(found);
    return handleFromValue<HGDIOBJ>(old);
}

}  // namespace

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !h) return nullptr;
    uint32_t value = handleValue(h);
    DcState& s = dc->state;
    switch (handleKindOf(value)) {
    case HandleKind::Pen:
        if (value == s.pen && s.penObject) return h;
        return replaceSelected(s.pen, s.penObject, value, findPen(h));
    case HandleKind::Brush: return replaceSelected(s.brush, s.brushObject, value, findBrush(h));
    case HandleKind::Font: return replaceSelected(s.font, s.fontObject, value, findFont(h));
    case HandleKind::Bitmap: {
        auto bitmap = findBitmap(h);
        if (!bitmap || !dc->isMemory()) return nullptr;
        if (bitmap->selectedInto && bitmap->selectedInto != dc->handle) return nullptr;
        uint32_t old = s.bitmap;
        selectBitmapInto(*dc, value, std::move(bitmap));
        return handleFromValue<HGDIOBJ>(old);
    }
    case HandleKind::Region: {
        int result = SelectClipRgn(hdc, static_cast<HRGN>(h));
        return handleFromValue<HGDIOBJ>(static_cast<uint32_t>(result));
    }
    default: return nullptr;
    }
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return handleFromValue<HGDIOBJ>(dc->state.pen);
    case OBJ_BRUSH: return handleFromValue<HGDIOBJ>(dc->state.brush);
    case OBJ_FONT: return handleFromValue<HGDIOBJ>(dc->state.font);
    case OBJ_BITMAP: return handleFromValue<HGDIOBJ>(dc->state.bitmap);
    case OBJ_PAL: return handleFromValue<HGDIOBJ>(dc->state.palette);
    default: return nullptr;
    }
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    return swapAttribute(hdc, CLR_INVALID, [&](DcState& s) { COLORREF o = s.textColor; s.textColor = color & 0xFFFFFF; return o; });
}
COLORREF WINAPI GetTextColor(HDC hdc) {
    return swapAttribute(hdc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    return swapAttribute(hdc, CLR_INVALID, [&](DcState& s) { COLORREF o = s.bkColor; s.bkColor = color & 0xFFFFFF; return o; });
}
COLORREF WINAPI GetBkColor(HDC hdc) {
    return swapAttribute(hdc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}
int WINAPI SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return swapAttribute(hdc, 0, [&](DcState& s) { int o = s.bkMode; s.bkMode = mode; return o; });
}
int WINAPI GetBkMode(HDC hdc) {
    return swapAttribute(hdc, 0, [](DcState& s) { return s.bkMode; });
}
int WINAPI SetROP2(HDC hdc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return swapAttribute(hdc, 0, [&](DcState& s) { int o = s.rop2; s.rop2 = rop2; return o; });
}
int WINAPI GetROP2(HDC hdc) {
    return swapAttribute(hdc, 0, [](DcState& s) { return s.rop2; });
}
UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    return swapAttribute(hdc, (UINT)GDI_ERROR, [&](DcState& s) { UINT o = s.textAlign; s.textAlign = align & TA_MASK; return o; });
}
UINT WINAPI GetTextAlign(HDC hdc) {
    return swapAttribute(hdc, (UINT)GDI_ERROR, [](DcState& s) { return s.textAlign; });
}
int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return swapAttribute(hdc, 0, [&](DcState& s) { int o = s.stretchMode; s.stretchMode = mode; return o; });
}
int WINAPI GetStretchBltMode(HDC hdc) {
    return swapAttribute(hdc, 0, [](DcState& s) { return s.stretchMode; });
}
int WINAPI SetTextCharacterExtra(HDC hdc, int extra) {
    return swapAttribute(hdc, (int)0x80000000, [&](DcState& s) { int o = s.charExtra; s.charExtra = extra; return o; });
}
int WINAPI GetTextCharacterExtra(HDC hdc) {
    return swapAttribute(hdc, (int)0x80000000, [](DcState& s) { return s.charExtra; });
}
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) {
    return swapAttribute(hdc, CLR_INVALID, [&](DcState& s) { COLORREF o = s.dcBrushColor; s.dcBrushColor = color & 0xFFFFFF; return o; });
}
COLORREF WINAPI GetDCBrushColor(HDC hdc) {
    return swapAttribute(hdc, CLR_INVALID, [](DcState& s) { return s.dcBrushColor; });
}
COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color) {
    return swapAttribute(hdc, CLR_INVALID, [&](DcState& s) { COLORREF o = s.dcPenColor; s.dcPenColor = color & 0xFFFFFF; return o; });
}
COLORREF WINAPI GetDCPenColor(HDC hdc) {
    return swapAttribute(hdc, CLR_INVALID, [](DcState& s) { return s.dcPenColor; });
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->state.brushOrigin;
    dc->state.brushOrigin = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->state.brushOrigin;
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->state.position;
    return TRUE;
}

BOOL WINAPI GdiFlush(void) { return TRUE; }
