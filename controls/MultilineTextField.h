// A list box that shows lines of text, one item per line.
#pragma once
#include <windows.h>

class MultilineTextField {
public:
    MultilineTextField() : hwnd(nullptr), parentHwnd(nullptr), instance(nullptr) {}

    // Empty at (0, 0), 40 by 15 ("MultilineTextField1").
    void create(HWND parent, HINSTANCE instance);
    // Empty in a rectangle ("MultilineTextField2").
    void create(HWND parent, HINSTANCE instance, int x, int y, int width, int height);
    // With a title text ("MultilineTextField3").
    void create(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text);
    // With a number shown with 3 significant digits ("MultilineTextField4").
    void create(HWND parent, HINSTANCE instance, int x, int y, int width, int height, double value);

    // Adds every line of the text that ends with a line feed, in order; a last
    // piece without one is not added. Longer lines are cut to 511 characters.
    void addLines(const char* text);

    HWND hwnd;
    HWND parentHwnd;
    HINSTANCE instance;

private:
    void make(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text,
              const char* registryName);
};
