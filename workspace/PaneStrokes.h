// What one paint of an image pane hands to GDI in bulk, kept with the pane from paint to
// paint: a drag paints thousands of edges and markers at every step, and buffers made
// afresh for each paint would be mapped and cleared by the allocator again every time.
#pragma once
#include <windows.h>

#include <vector>

struct PaneStrokes {
    std::vector<POINT> snapshot;  // the points where they stood before the paint's transforms
    std::vector<POINT> ends;      // both ends of every edge
    std::vector<DWORD> twos;      // a 2 for every edge
    std::vector<POINT> corners;   // the outlines of the markers of one pen
    std::vector<DWORD> counts;    // a 5 for every outline
};
