// A scroll-bar control that scrolls a tiled image inside its parent window:
// horizontal along the bottom edge, vertical along the right edge.
#pragma once
#include <windows.h>

class ScrollBar {
public:
    ScrollBar();

    // Creates the control, or lays out the one that exists.
    void create(bool vertical, HWND parent, HINSTANCE instance);
    void moveScroll(HWND parent);
    void setImageSize(int width, int height);
    void setWindowSize(int width, int height);
    void resetPosition();
    void show();
    void hide();

    int kind;  // 1 horizontal, 0 vertical
    BYTE created;
    BYTE visible;
    BYTE disabled;
    HWND hwnd;
    int thickness;
    int windowWidth;
    int windowHeight;
    int imageWidth;
    int imageHeight;
    int maxscroll;
    int minscroll;
    int reserved[2];
    int position;
    BYTE reservedFlag;

private:
    // Range from the image extent and the window size; `hiddenPosition` is
    // where the bar rests when the image fits.
    void updateRange(int hiddenPosition);
    void applyRange();
};
