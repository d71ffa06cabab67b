// A glyph atlas as painted, with what it was painted from: a texture font keeps the last
// one, so that making its device resources again (every file opened does) copies the
// texels instead of painting every glyph with GDI anew.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

struct PaintedAtlas {
    // What the painting depends on.
    std::string faceName;
    DWORD height = 0;
    DWORD flags = 0;
    DWORD largestTextureWidth = 0;
    // What it gave.
    DWORD textureWidth = 0;
    DWORD textureHeight = 0;
    float textScale = 1.0f;
    DWORD spacing = 0;
    float textureCoords[128 - 32][4] = {};
    std::vector<WORD> texels;  // A4R4G4B4, rows of textureWidth

    bool paintedFrom(const char* face, DWORD fontHeight, DWORD fontFlags, DWORD largestWidth) const {
        return !texels.empty() && faceName == face && height == fontHeight && flags == fontFlags &&
               largestTextureWidth == largestWidth;
    }
};
