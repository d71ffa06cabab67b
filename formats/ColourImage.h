// A colour image as three byte planes, row-major from the top row.
#pragma once
#include <cstdint>

struct ColourImage {
    int32_t rows = 0;
    int32_t cols = 0;
    int32_t maxval = 0;
    unsigned char* red = nullptr;  // each plane rows x cols, owned
    unsigned char* green = nullptr;
    unsigned char* blue = nullptr;
};

int allocColourImage(ColourImage* image, int rows, int cols);
bool tryAllocColourImage(ColourImage* image, int rows, int cols);
void freeColourImage(ColourImage* image);

int getRows(const ColourImage* image);
int getCols(const ColourImage* image);
int getMaxval(const ColourImage* image);
int setMaxval(ColourImage* image, int value);

int setColourPixel(ColourImage* image, int row, int col, unsigned char red, unsigned char green, unsigned char blue);
// Channel 1 red, 2 green, 3 blue; any other channel reads 0.
unsigned char getColourPixel(const ColourImage* image, int row, int col, int channel);
