// A push button with images for its states, kept in a process-wide list so
// code can find a button by its name or by its window.
#pragma once
#include <windows.h>

#include <vector>

#include "BitmapHolder.h"

const int kButtonNameSize = 300;

class NewButton {
public:
    NewButton();
    NewButton(const NewButton&) = delete;
    NewButton& operator=(const NewButton&) = delete;

    HWND getHwnd() const { return hwnd; }
    HWND getParent() const { return parentHwnd; }

    // The button's pictures come from bitmap resources of `bitmapInstance`
    // (0: none); from now on its owner draws it.
    void loadBitmaps(int normalId, int pressedId, int unused1, int unused2);
    // The image the paint operations show for the button's flags; null without one.
    HBITMAP currentImage(bool withStates) const;

    // Makes a second button named by its caption,
    // entered as "NewButton1" when asked.
    NewButton* createCompanion(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                               const char* caption, bool registerIt);

    HWND hwnd;
    HWND parentHwnd;
    HINSTANCE instance;
    BitmapHolder normalImage;
    BitmapHolder pressedImage;
    BitmapHolder stateAImage;
    BitmapHolder stateBImage;
    BitmapHolder surface;
    BYTE drawMode;
    BYTE pressed;
    BYTE stateA;
    BYTE stateB;
    char name[kButtonNameSize];
    char secondText[kButtonNameSize];
};

// A button with caption and name, entered as "NewButton3" when asked. Its child
// identifier is 0: the parent tells buttons apart by their window handles.
NewButton* createNewButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                           const char* caption, const char* name, bool registerIt);
// Named by their caption: one entered as "NewButton2" when asked, one never entered.
NewButton* createCaptionButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                               const char* caption, bool registerIt);
NewButton* createUnregisteredCaptionButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                       const char* caption);

NewButton* findButtonByName(const char* name);
NewButton* findButtonByHwnd(HWND hwnd);
void setButtonPressed(HWND hwnd, bool pressed);
void removeButtonByHwnd(HWND hwnd);
void removeButtonByName(const char* name);

// Painting of the buttons whose owner draws them.
void validateButtonsOf(HWND parent);
void paintButtonsOf(HWND parent);
void paintAllButtons();
// An owner-drawn button's draw request: its pressed flag follows the item's
// selected state and its picture is drawn into the item's device context.
// Invalidating the button, or a window above it, from inside this request
// would start its painting over without end. False for no listed button.
bool drawButtonItem(const DRAWITEMSTRUCT* item);

// The name lists "Names2.txt" (written) and "Names3.txt" (read into the
// buttons' second texts), through the name-list text file.
void writeButtonNames();
void readButtonNames();

// Passes every message on; nothing installs it.
LRESULT CALLBACK NewButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

extern std::vector<NewButton*>& buttonList;
extern HINSTANCE lastButtonInstance;
extern HINSTANCE bitmapInstance;
