// A scrollable form: an outer window that clips an inner one holding rows of
// labelled edit fields, buttons and labels, built from four description texts;
// two scroll bars move the inner window inside the outer one.
#pragma once
#include <windows.h>

#include <vector>

#include "BitmapHolder.h"

class NewButton;
class NewTextField;
class Static;

const int kSpecTextSize = 1024;
const int kElementNameSize = 300;

enum class PanelElementKind { Field, Button, Label };

struct PanelElementRecord {
    HWND hwnd;
    BYTE flag;  // 1 while the element's control exists
    int row;
    int column;
    char name[kElementNameSize];
    // x, y, width, height, label width, expand, read-only, hidden
    int geometry[8];
    int value;
    PanelElementKind kind;
    NewTextField* field;
    NewButton* button;
    Static* label;
};

class ScrollPanel {
public:
    ScrollPanel(HWND parent, HINSTANCE instance, int x, int y, int width, int height);
    ScrollPanel(const ScrollPanel&) = delete;
    ScrollPanel& operator=(const ScrollPanel&) = delete;

    void setSpecs(const char* kinds, const char* labels, const char* names, const char* attributes);
    // Builds the next row from the description texts.
    void addRow();
    // Removes every control of the last row.
    void removeMarkedRow();

    // The element at a row and column (both from 1); null or 0 without one.
    const char* elementNameAt(int row, int column);
    // The text of the element's edit field in a new buffer (delete[]); null without one.
    char* elementText(int row, int column);
    void setElementText(int row, int column, const char* text);
    int elementValue(int row, int column);
    void setElementValue(int row, int column, int value);
    HWND elementWindow(int row, int column);

    void computeExtents(int x, int y, int width, int height);
    void resize(int x, int y, int width, int height);

    HWND getOuterHwnd() const { return outerHwnd; }
    HWND getInnerHwnd() const { return innerHwnd; }
    BitmapHolder* getView() { return &view; }
    std::vector<PanelElementRecord>& elements();

    HWND outerHwnd;
    HWND innerHwnd;
    HWND parentHwnd;
    HINSTANCE instance;
    char name[kElementNameSize];
    int panelIndex;
    int extentRight, extentBottom, extentLeft, extentTop;
    int rowCount;
    int elementCount;
    int innerWidth;
    int innerHeight;
    char kinds[kSpecTextSize];
    char labels[kSpecTextSize];
    char names[kSpecTextSize];
    char attributes[kSpecTextSize];
    BitmapHolder view;
    int width;
    int height;

private:
    PanelElementRecord* find(int row, int column);
    void addElement(const char* kind, const char* label, const char* elementName, const char* attributeEntry,
                    int* x);
    void removeElement(size_t index);
    void repaintWindows();
    void setBarRanges();
};

ScrollPanel* createScrollPanel(HWND parent, HINSTANCE instance, int x, int y, int width, int height);
ScrollPanel* findPanelByOuter(HWND hwnd);
ScrollPanel* findPanelByInner(HWND hwnd);
LRESULT CALLBACK ScrollPanelWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

extern std::vector<ScrollPanel*>& panelList;
extern int panelCount;
// The panel made last; null while no panel exists.
extern ScrollPanel* activePanel;
// Each panel's elements and its control windows, by panel index.
extern std::vector<std::vector<PanelElementRecord>>& panelElementTable;
extern std::vector<std::vector<HWND>>& panelWindowTable;
extern BYTE panelPainting;
