// Binary PGM ("P5") and PPM ("P6") files: 0 on success, -1 on failure.
#pragma once
#include "ColourImage.h"
#include "GreyImage.h"

int readPgm(GreyImage* image, const char* path);
int readPpm(ColourImage* image, const char* path);
int writePgm(const GreyImage* image, const char* path);
int writePpm(const ColourImage* image, const char* path);
