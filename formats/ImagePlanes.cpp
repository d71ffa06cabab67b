#include "ImagePlanes.h"

#include <climits>
#include <cstdio>
#include <new>

namespace image_planes {

size_t pixelCount(int rows, int cols) {
    if (rows < 1 || cols < 1) return 0;
    long long count = static_cast<long long>(rows) * cols;
    return count > INT_MAX ? 0 : static_cast<size_t>(count);
}

unsigned char* allocate(size_t count) { return new (std::nothrow) unsigned char[count]; }

size_t clampedIndex(int rows, int cols, int row, int col) {
    if (row < 0) row = 0;
    if (row > rows - 1) row = rows - 1;
    if (col < 0) col = 0;
    if (col > cols - 1) col = cols - 1;
    return static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col);
}

void reportOutOfMemory() { std::fprintf(stderr, "Insufficient memory for new image\n"); }

}  // namespace image_planes
