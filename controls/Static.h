// A label: a "STATIC" control that is a visible child of its parent.
#pragma once
#include <windows.h>

class Static {
public:
    Static() : hwnd(nullptr), parentHwnd(nullptr), instance(nullptr), font(nullptr) {}

    // The label of the image bar and the labelled fields; entered as "Static6" when asked.
    void create(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text,
                bool registerIt);

    // No text at (0, 0), 40 by 15, with the large font; "Static1".
    void createLarge(HWND parent, HINSTANCE instance);
    // "button" with the underlined font; "Static2" when asked.
    void createUnderlined(HWND parent, HINSTANCE instance, int x, int y, int width, int height, bool registerIt);
    // The text on the shaded class background; "Static3" when asked.
    void createShaded(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text,
                      bool registerIt);
    // No text at (0, 0), 40 by 15, shaded; "Static4".
    void createShadedEmpty(HWND parent, HINSTANCE instance);
    // "button", shaded; "Static5" when asked.
    void createShadedButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height, bool registerIt);
    // Never entered in the registry: no text at (0, 0), 40 by 15; "button"; the text.
    void createUnregistered(HWND parent, HINSTANCE instance);
    void createUnregistered(HWND parent, HINSTANCE instance, int x, int y, int width, int height);
    void createUnregistered(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text);

    // A copy of the text in a new 512-byte buffer (the caller deletes it with delete[]).
    char* getText() const;
    void setText(const char* text);
    // The number's ten significant digits, as _ecvt gives them.
    void setNumber(double value);

    HWND hwnd;
    HWND parentHwnd;
    HINSTANCE instance;
    HFONT font;

private:
    void make(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* text);
};

// The window styles every wrapper starts from.
const DWORD kControlStyle = WS_CHILD | WS_VISIBLE;
// The text of a number as _ecvt gives it: digits only, no sign and no point.
void numberDigits(double value, int digits, char* buffer, int size);
