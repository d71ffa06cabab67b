// Integer Bresenham in eight octants over the longer axis.
#include <utility>

#include "GreyImage.h"

namespace {

// Steps the major coordinate from `major` to `majorEnd` (majorEnd >= major).
template <class Plot>
void walkLine(long long major, long long minor, long long majorEnd, long long dMajor, long long dMinor, Plot plot) {
    bool down = dMinor < 0;
    long long d = down ? dMajor + 2 * dMinor : 2 * dMinor - dMajor;
    long long a = 2 * (dMinor - dMajor);
    long long b = 2 * dMinor;
    long long c = 2 * (dMinor + dMajor);
    for (;;) {
        plot(major, minor);
        if (major >= majorEnd) break;
        ++major;
        if (!down) {
            if (d > 0) {
                d += a;
                ++minor;
            } else {
                d += b;
            }
        } else {
            if (d > 0) {
                d += b;
            } else {
                d += c;
                --minor;
            }
        }
    }
}

}  // namespace

int drawLine(GreyImage* image, int row1, int col1, int row2, int col2, unsigned char value) {
    long long dr = static_cast<long long>(row2) - row1;
    long long dc = static_cast<long long>(col2) - col1;
    if (dc * dc >= dr * dr) {
        if (col2 < col1) {
            std::swap(row1, row2);
            std::swap(col1, col2);
        }
        walkLine(col1, row1, col2, static_cast<long long>(col2) - col1, static_cast<long long>(row2) - row1,
                 [&](long long col, long long row) { setGreyPixel(image, static_cast<int>(row), static_cast<int>(col), value); });
    } else {
        if (row2 < row1) {
            std::swap(row1, row2);
            std::swap(col1, col2);
        }
        walkLine(row1, col1, row2, static_cast<long long>(row2) - row1, static_cast<long long>(col2) - col1,
                 [&](long long row, long long col) { setGreyPixel(image, static_cast<int>(row), static_cast<int>(col), value); });
    }
    return 0;
}
