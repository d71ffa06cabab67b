// One paint of the image pane: four tiles of a 1024 x 1024 image, 21,000 one-pixel edges
// and 7,000 square markers, into a 350 x 650 pane.
#include <benchmark/benchmark.h>
#include <windows.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct MeshPicture {
    std::vector<POINT> points;
    std::vector<std::pair<int, int>> edges;
};

// Points on a jittered grid over the image, three edges per point to its neighbours.
MeshPicture makeMesh(int pointCount, int imageSize) {
    MeshPicture mesh;
    int side = 1;
    while (side * side < pointCount) ++side;
    double step = static_cast<double>(imageSize) / side;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-step / 3, step / 3);
    for (int i = 0; i < pointCount; ++i) {
        int gx = i % side, gy = i / side;
        mesh.points.push_back(POINT{static_cast<LONG>(gx * step + step / 2 + jitter(random)),
                                    static_cast<LONG>(gy * step + step / 2 + jitter(random))});
    }
    for (int i = 0; i < pointCount; ++i) {
        int gx = i % side;
        int right = gx + 1 < side ? i + 1 : i - 1;
        int down = i + side < pointCount ? i + side : i - side;
        int diagonal = (gx + 1 < side && i + side + 1 < pointCount) ? i + side + 1 : i - 1;
        mesh.edges.push_back({i, right});
        mesh.edges.push_back({i, down});
        mesh.edges.push_back({i, diagonal < 0 ? 0 : diagonal});
    }
    return mesh;
}

void PaintImagePane(benchmark::State& state) {
    const int paneWidth = 350, paneHeight = 650, imageSize = 1024;
    HDC pane = CreateCompatibleDC(nullptr);
    HBITMAP paneBitmap = CreateBitmap(paneWidth, paneHeight, 1, 32, nullptr);
    SelectObject(pane, paneBitmap);

    std::vector<uint32_t> pixels(static_cast<size_t>(imageSize) * imageSize);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, imageSize, imageSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP image = CreateDIBitmap(pane, &info.bmiHeader, CBM_INIT, pixels.data(), &info, DIB_RGB_COLORS);

    MeshPicture mesh = makeMesh(7000, imageSize);
    const int scrollX = 0, scrollY = -30;

    for (auto _ : state) {
        // Tiles, as the image holder draws them: 30 rows more than the bitmap.
        for (int column = 0; column < 2; ++column)
            for (int row = 0; row < 2; ++row) {
                HDC memory = CreateCompatibleDC(pane);
                HGDIOBJ old = SelectObject(memory, image);
                BitBlt(pane, imageSize * column - scrollX, imageSize * row - scrollY, imageSize, imageSize + 30,
                       memory, 0, 0, SRCCOPY);
                SelectObject(memory, old);
                DeleteDC(memory);
            }
        HPEN selection = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
        HPEN band = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
        HPEN lines[4] = {CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreatePen(PS_SOLID, 1, RGB(255, 0, 0)),
                         CreatePen(PS_SOLID, 1, RGB(0, 255, 0)), CreatePen(PS_SOLID, 1, RGB(0, 0, 255))};
        HGDIOBJ oldPen = SelectObject(pane, lines[1]);
        for (const auto& edge : mesh.edges) {
            const POINT& a = mesh.points[edge.first];
            const POINT& b = mesh.points[edge.second];
            MoveToEx(pane, a.x - scrollX, a.y - scrollY, nullptr);
            LineTo(pane, b.x - scrollX, b.y - scrollY);
        }
        HGDIOBJ black = GetStockObject(BLACK_PEN);
        for (size_t i = 0; i < mesh.points.size(); ++i) {
            SelectObject(pane, i % 5 == 0 ? static_cast<HGDIOBJ>(selection) : black);
            int px = mesh.points[i].x - scrollX, py = mesh.points[i].y - scrollY;
            MoveToEx(pane, px + 3, py + 3, nullptr);
            LineTo(pane, px - 3, py + 3);
            LineTo(pane, px - 3, py - 3);
            LineTo(pane, px + 3, py - 3);
            LineTo(pane, px + 3, py + 3);
        }
        SelectObject(pane, oldPen);
        DeleteObject(selection);
        DeleteObject(band);
        for (HPEN p : lines) DeleteObject(p);
        benchmark::ClobberMemory();
    }
    DeleteObject(image);
    DeleteDC(pane);
    DeleteObject(paneBitmap);
}
BENCHMARK(PaintImagePane)->Unit(benchmark::kMillisecond);

}  // namespace
