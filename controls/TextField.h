// An edit field: an "EDIT" control that is a visible child of its parent,
// single-line (scrolling sideways) or multi-line.
#pragma once
#include <windows.h>

class TextField {
public:
    TextField() : hwnd(nullptr), parentHwnd(nullptr), instance(nullptr), reserved(0) {}

    // The image bar's edit fields: always entered as "TextField8".
    void create(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text);

    // Single-line fields entered in the registry: empty at (0, 0), 40 by 15
    // ("TextField1"; `second` gives "TextField6"), empty in a rectangle
    // ("TextField2" / "TextField7"), with a text ("TextField4"), with a number
    // shown with 3 significant digits ("TextField5" / "TextField9").
    void createEmpty(HWND parent, HINSTANCE instance, bool second = false);
    void createEmpty(HWND parent, HINSTANCE instance, int x, int y, int width, int height, bool second = false);
    void createWithText(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text);
    void createWithNumber(HWND parent, HINSTANCE instance, int x, int y, int width, int height, double value,
                          bool second = false);
    // Single-line or multi-line fields that are never entered in the registry;
    // a null text leaves the field empty.
    void createUnregistered(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                            const char* text, bool multiline);
    void createUnregistered(HWND parent, HINSTANCE instance, int x, int y, int width, int height, double value,
                            bool multiline);

    HWND hwnd;
    HWND parentHwnd;
    HINSTANCE instance;
    int reserved;

private:
    void make(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text,
              bool multiline);
};
