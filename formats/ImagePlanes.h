// Allocation and clamped addressing shared by the grey and colour images.
#pragma once
#include <cstddef>

namespace image_planes {

// Number of pixels of a rows x cols plane, or 0 when either is below 1 or the
// product does not fit an int (pixel indices are int).
size_t pixelCount(int rows, int cols);
// A new plane of `count` bytes, or null when it cannot be allocated.
unsigned char* allocate(size_t count);
// Index of the pixel nearest to (row, col) in a non-empty rows x cols plane.
size_t clampedIndex(int rows, int cols, int row, int col);
void reportOutOfMemory();

}  // namespace image_planes
