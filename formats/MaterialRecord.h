// One material of a 3DS object as the chunk reader finds it.
#pragma once
#include <cstdint>

struct MaterialRecord {
    char name[255];
    char textureFile[255];
    unsigned char colour[3];  // diffuse red, green, blue
    int32_t reserved[5];
};
