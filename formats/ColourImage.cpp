#include "ColourImage.h"

#include <cstdlib>

#include "ImagePlanes.h"

bool tryAllocColourImage(ColourImage* image, int rows, int cols) {
    size_t count = image_planes::pixelCount(rows, cols);
    unsigned char* planes[3] = {};
    if (count) {
        for (auto& plane : planes) {
            plane = image_planes::allocate(count);
            if (!plane) {
                for (auto& made : planes) delete[] made;
                return false;
            }
        }
    } else if (rows > 0 && cols > 0) {
        return false;  // more pixels than an index can address
    }
    freeColourImage(image);
    image->red = planes[0];
    image->green = planes[1];
    image->blue = planes[2];
    image->rows = count ? rows : 0;
    image->cols = count ? cols : 0;
    return true;
}

int allocColourImage(ColourImage* image, int rows, int cols) {
    if (!tryAllocColourImage(image, rows, cols)) {
        image_planes::reportOutOfMemory();
        std::exit(1);
    }
    return 0;
}

void freeColourImage(ColourImage* image) {
    delete[] image->red;
    delete[] image->green;
    delete[] image->blue;
    image->red = image->green = image->blue = nullptr;
    image->rows = 0;
    image->cols = 0;
}

int getRows(const ColourImage* image) { return image->rows; }
int getCols(const ColourImage* image) { return image->cols; }
int getMaxval(const ColourImage* image) { return image->maxval; }

int setMaxval(ColourImage* image, int value) {
    image->maxval = value;
    return 0;
}

int setColourPixel(ColourImage* image, int row, int col, unsigned char red, unsigned char green, unsigned char blue) {
    if (!image->red) return 0;
    size_t at = image_planes::clampedIndex(image->rows, image->cols, row, col);
    image->red[at] = red;
    image->green[at] = green;
    image->blue[at] = blue;
    return 0;
}

unsigned char getColourPixel(const ColourImage* image, int row, int col, int channel) {
    if (!image->red || channel < 1 || channel > 3) return 0;
    size_t at = image_planes::clampedIndex(image->rows, image->cols, row, col);
    const unsigned char* plane = channel == 1 ? image->red : channel == 2 ? image->green : image->blue;
    return plane[at];
}
