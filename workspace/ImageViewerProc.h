// The window procedure of a stand-alone image viewer: it paints and scrolls
// through an image group and a scroll panel, and on the "calculate points"
// button traces the outline of the black shapes of the active pane's image
// into points.
#pragma once
#include <windows.h>

#include <vector>

#include "PointRecord.h"

class ImageGroup;

extern ImageGroup* viewerGroup;
// Outline points of the traces so far (reordered in place), and the walks.
extern std::vector<PointRecord> outlinePoints;
extern std::vector<PointRecord> orderedOutline;

LRESULT CALLBACK ImageViewerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
