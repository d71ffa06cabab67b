#include "comdlg/file_icons.h"

namespace plat::comdlg {
namespace {

constexpr COLORREF kFolderFill = RGB(255, 214, 90);
constexpr COLORREF kFolderLight = RGB(255, 240, 170);
constexpr COLORREF kFolderEdge = RGB(150, 110, 0);
constexpr COLORREF kPageFill = RGB(255, 255, 255);
constexpr COLORREF kPageEdge = RGB(112, 112, 112);
constexpr COLORREF kPageLines = RGB(176, 176, 176);

// Fills and outlines a polygon whose points are given relative to (x, y).
void shape(HDC dc, int x, int y, const POINT* points, int count, COLORREF fill, COLORREF edge) {
    POINT at[8];
    for (int i = 0; i < count && i < 8; ++i) at[i] = POINT{x + points[i].x, y + points[i].y};
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, at, count < 8 ? count : 8);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void line(HDC dc, int x, int y, POINT from, POINT to, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x + from.x, y + from.y, nullptr);
    LineTo(dc, x + to.x, y + to.y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

void drawFolderIcon(HDC dc, int x, int y) {
    static const POINT tab[] = {{1, 4}, {2, 2}, {6, 2}, {7, 4}};
    static const POINT body[] = {{1, 4}, {14, 4}, {14, 13}, {1, 13}};
    shape(dc, x, y, tab, 4, kFolderFill, kFolderEdge);
    shape(dc, x, y, body, 4, kFolderFill, kFolderEdge);
    line(dc, x, y, {2, 5}, {14, 5}, kFolderLight);
}

void drawFileIcon(HDC dc, int x, int y) {
    static const POINT page[] = {{3, 1}, {9, 1}, {12, 4}, {12, 14}, {3, 14}};
    static const POINT corner[] = {{9, 1}, {9, 4}, {12, 4}};
    shape(dc, x, y, page, 5, kPageFill, kPageEdge);
    shape(dc, x, y, corner, 3, kPageFill, kPageEdge);
    for (int row = 6; row <= 12; row += 2) line(dc, x, y, {5, row}, {10, row}, kPageLines);
}

}  // namespace plat::comdlg
