#include "GreyImage.h"

#include <cstdlib>

#include "ImagePlanes.h"

bool tryAllocGreyImage(GreyImage* image, int rows, int cols) {
    size_t count = image_planes::pixelCount(rows, cols);
    unsigned char* pixels = nullptr;
    if (count) {
        pixels = image_planes::allocate(count);
        if (!pixels) return false;
    } else if (rows > 0 && cols > 0) {
        return false;  // more pixels than an index can address
    }
    delete[] image->pixels;
    image->pixels = pixels;
    image->rows = count ? rows : 0;
    image->cols = count ? cols : 0;
    return true;
}

int allocGreyImage(GreyImage* image, int rows, int cols) {
    if (!tryAllocGreyImage(image, rows, cols)) {
        image_planes::reportOutOfMemory();
        std::exit(1);
    }
    return 0;
}

void freeGreyImage(GreyImage* image) {
    delete[] image->pixels;
    image->pixels = nullptr;
    image->rows = 0;
    image->cols = 0;
}

int getRows(const GreyImage* image) { return image->rows; }
int getCols(const GreyImage* image) { return image->cols; }
int getMaxval(const GreyImage* image) { return image->maxval; }

int setMaxval(GreyImage* image, int value) {
    image->maxval = value;
    return 0;
}

int setGreyPixel(GreyImage* image, int row, int col, unsigned char value) {
    if (image->pixels) image->pixels[image_planes::clampedIndex(image->rows, image->cols, row, col)] = value;
    return 0;
}

unsigned char getGreyPixel(const GreyImage* image, int row, int col) {
    if (!image->pixels) return 0;
    return image->pixels[image_planes::clampedIndex(image->rows, image->cols, row, col)];
}
