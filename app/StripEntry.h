// The strips of one attribute of a mesh: the whole attribute as one strip, and
// as a run of shorter strips with their lengths.
#pragma once
#include <windows.h>
#include <d3d9.h>

struct StripEntry {
    StripEntry();
    StripEntry(const StripEntry&) = delete;
    StripEntry& operator=(const StripEntry&) = delete;

    // Releases both index buffers and frees the lengths; every field ends zero.
    void release();

    IDirect3DIndexBuffer9* singleStrip;
    IDirect3DIndexBuffer9* manyStrips;
    DWORD singleStripIndexCount;  // the single strip draws this count minus 2 triangles
    DWORD* stripLengths;          // triangles per strip of manyStrips; a strip of L takes L + 2 indices
    DWORD stripCount;
};
