// Text output and measurement: TextOutA, ExtTextOutA, GetTextExtentPoint32A, GetTextMetricsA,
// GetCharWidth32A and their relatives.
#include <cstring>
#include "gdi/color.h"
#include "gdi/text_render.h"

using namespace plat;
using namespace plat::gdi;

namespace {

// Where the run starts and its baseline, from the reference point and the text alignment.
void placeRun(const DeviceContext& dc, const FontInstance& font, POINT reference, int width, int* x, int* baseline) {
    UINT align = dc.state.textAlign;
    const TEXTMETRICA& tm = font.metrics();
    *x = reference.x;
    if ((align & TA_CENTER) == TA_CENTER) *x -= width / 2;
    else if (align & TA_RIGHT) *x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE) *baseline = reference.y;
    else if (align & TA_BOTTOM) *baseline = reference.y - tm.tmDescent;
    else *baseline = reference.y + tm.tmAscent;
}

}  // namespace

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx) {
    if (c > 0 && !lpString) return FALSE;
    if (c > 0x7FFFFFF) return FALSE;
    DrawScope scope(hdc);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    FontInstance& font = fontInstanceOf(dc);
    int length = static_cast<int>(c);
    std::vector<int> advances = textAdvances(dc, font, lpString, length, lpDx);
    int width = sumOf(advances);
    bool updateCp = (dc.state.textAlign & TA_UPDATECP) != 0;
    POINT reference = dc.toDevice(updateCp ? dc.state.position.x : x, updateCp ? dc.state.position.y : y);

    RECT clipRect{};
    bool hasRect = lprect && (options & (ETO_OPAQUE | ETO_CLIPPED));
    if (hasRect) clipRect = logicalToDeviceRect(dc, *lprect);
    if (hasRect && (options & ETO_OPAQUE))
        fillSurfaceRect(dc, toSurface(dc, clipRect), solidPaint(deviceColor(dc, toPixel(dc.state.bkColor))), R2_COPYPEN);

    int left, baseline;
    placeRun(dc, font, reference, width, &left, &baseline);
    TextRunStyle style;
    style.opaqueCell = dc.state.bkMode == OPAQUE;
    if (hasRect && (options & ETO_CLIPPED)) style.clip = &clipRect;
    drawTextRun(dc, font, left, baseline, lpString, length, advances, style);

    if (updateCp) {
        UINT h = dc.state.textAlign & TA_CENTER;
        POINT end = reference;
        if (h == TA_LEFT) end.x += width;
        else if (h == TA_RIGHT) end.x -= width;
        dc.state.position = dc.toLogical(end.x, end.y);
    }
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    if (c < 0) return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
    FontInstance& font = fontInstanceOf(*dc);
    int width = sumOf(textAdvances(*dc, font, lpString, c));
    psizl->cx = logicalLengthX(*dc, width);
    psizl->cy = logicalLengthY(*dc, font.metrics().tmHeight);
    return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
    return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit,
                                  LPINT lpnDx, LPSIZE lpSize) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lpSize || cchString < 0 || (cchString > 0 && !lpszString)) return FALSE;
    FontInstance& font = fontInstanceOf(*dc);
    std::vector<int> advances = textAdvances(*dc, font, lpszString, cchString);
    int total = 0, fit = 0;
    for (int i = 0; i < cchString; ++i) {
        total += advances[i];
        int logical = logicalLengthX(*dc, total);
        if (lpnDx) lpnDx[i] = logical;
        if (nMaxExtent < 0 || logical <= nMaxExtent) fit = i + 1;
    }
    if (lpnFit) *lpnFit = fit;
    lpSize->cx = logicalLengthX(*dc, total);
    lpSize->cy = logicalLengthY(*dc, font.metrics().tmHeight);
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lptm) return FALSE;
    TEXTMETRICA tm = fontInstanceOf(*dc).metrics();
    if (!dc->identityMapping()) {
        LONG* lengths[] = {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading};
        for (LONG* v : lengths) *v = logicalLengthY(*dc, *v);
        tm.tmAveCharWidth = logicalLengthX(*dc, tm.tmAveCharWidth);
        tm.tmMaxCharWidth = logicalLengthX(*dc, tm.tmMaxCharWidth);
    }
    *lptm = tm;
    return TRUE;
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lpBuffer || iFirst > iLast || iLast > 0xFF) return FALSE;
    FontInstance& font = fontInstanceOf(*dc);
    for (UINT ch = iFirst; ch <= iLast; ++ch)
        lpBuffer[ch - iFirst] = logicalLengthX(*dc, font.glyph(static_cast<unsigned char>(ch)).advance);
    return TRUE;
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    return GetCharWidth32A(hdc, iFirst, iLast, lpBuffer);
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return 0;
    std::shared_ptr<Font> font = dc->state.fontObject;
    std::string name = font && font->log.lfFaceName[0] ? std::string(font->log.lfFaceName)
                                                       : fontInstanceOf(*dc).familyName();
    if (!lpName) return static_cast<int>(name.size() + 1);
    if (c <= 0) return 0;
    size_t n = name.size() < static_cast<size_t>(c - 1) ? name.size() : static_cast<size_t>(c - 1);
    std::memcpy(lpName, name.data(), n);
    lpName[n] = 0;
    return static_cast<int>(n + 1);
}
