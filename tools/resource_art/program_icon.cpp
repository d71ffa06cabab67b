// The program's icon: a chequered texture with a small triangle mesh laid over it,
// its vertices marked, as the program shows points over an image.
#include "indexed_image.h"

namespace art {

IndexedImage programIcon(int size) {
    IndexedImage icon(size, size, Black);
    const int s = size / 16;  // 2 for the 32 x 32 picture, 1 for 16 x 16
    const int tile = 2 * s;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool inside = x >= s && y >= s && x < size - s && y < size - s;
            icon.transparent[y * size + x] = inside ? 0 : 1;
            if (!inside) continue;
            bool border = x == s || y == s || x == size - s - 1 || y == size - s - 1;
            bool dark = ((x - s) / tile + (y - s) / tile) % 2 == 0;
            icon.at(x, y) = border ? Navy : (dark ? LightGrey : White);
        }
    struct P { int x, y; };
    // Vertices on a 16-unit grid, scaled to the picture.
    const P v[] = {{3, 12}, {7, 3}, {13, 6}, {11, 13}, {7, 9}};
    auto at = [&](int i) { return P{v[i].x * s, v[i].y * s}; };
    const int edges[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}};
    for (auto& e : edges) icon.line(at(e[0]).x, at(e[0]).y, at(e[1]).x, at(e[1]).y, Navy);
    const int marker = s + 1;  // 3 x 3 in the large picture, 2 x 2 in the small one
    for (int i = 0; i < 5; ++i) icon.fillRect(at(i).x - marker / 2, at(i).y - marker / 2, marker, marker, Red);
    return icon;
}

}  // namespace art
