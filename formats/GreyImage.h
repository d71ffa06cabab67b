// A grey image, one byte per pixel, row-major from the top row.
#pragma once
#include <cstdint>

struct GreyImage {
    int32_t rows = 0;
    int32_t cols = 0;
    int32_t maxval = 0;
    unsigned char* pixels = nullptr;  // rows x cols, owned
};

// Replaces the pixels with rows x cols new ones (contents undefined). An image
// that cannot be allocated ends the process; sizes below 1 give no pixels.
int allocGreyImage(GreyImage* image, int rows, int cols);
// As allocGreyImage, but reports failure by returning false and keeps the image.
bool tryAllocGreyImage(GreyImage* image, int rows, int cols);
void freeGreyImage(GreyImage* image);

int getRows(const GreyImage* image);
int getCols(const GreyImage* image);
int getMaxval(const GreyImage* image);
int setMaxval(GreyImage* image, int value);

// Positions outside the image address the nearest edge pixel.
int setGreyPixel(GreyImage* image, int row, int col, unsigned char value);
unsigned char getGreyPixel(const GreyImage* image, int row, int col);

// Sets every pixel of the line from (row1, col1) to (row2, col2), both ends included.
int drawLine(GreyImage* image, int row1, int col1, int row2, int col2, unsigned char value);
