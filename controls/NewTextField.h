// A labelled edit field: a label with an edit field to its right, kept in a
// process-wide list so the form panel can find it by name or window.
#pragma once
#include <windows.h>

#include <vector>

#include "Static.h"

const int kFieldNameSize = 300;
// Texts read back from an edit field hold at most this many bytes with the terminator.
const int kFieldTextSize = 512;

class NewTextField {
public:
    NewTextField() : hwnd(nullptr), parentHwnd(nullptr), instance(nullptr), reserved(0), name{} {}

    // The edit's text in a new 512-byte buffer (the caller deletes it with
    // delete[]); null, after "error" on the standard output, without memory.
    char* getText() const;
    void setText(const char* text);
    int getInt() const;
    double getDouble() const;
    void appendText(const char* text);
    // Ten significant digits as _ecvt gives them.
    void setNumber(double value);
    void repaint();

    HWND hwnd;
    HWND parentHwnd;
    HINSTANCE instance;
    int reserved;
    Static label;
    char name[kFieldNameSize];
};

// The factories; each enters the edit in the registry under its own name when asked.
// Label and edit side by side with their own widths, named by the text ("NewTextField1").
NewTextField* createNewTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth, int editWidth,
                                 int height, const char* text, bool registerIt);
// The width shared in halves, named by the text ("NewTextField2").
NewTextField* createHalvedTextField(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                    const char* text, bool registerIt);
// Halves, with a name of its own ("NewTextField4").
NewTextField* createNamedHalvedTextField(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                         const char* text, const char* name, bool registerIt);
// Own widths and a name of its own ("NewTextField5").
NewTextField* createNamedTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth, int editWidth,
                                   int height, const char* text, const char* name, bool registerIt);
// Read-only forms: halves ("NewTextField6"), own widths ("NewTextField7"),
// own widths and name, outside any tab group ("NewTextField8").
NewTextField* createReadOnlyHalvedTextField(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                                            const char* text, bool registerIt);
NewTextField* createReadOnlyTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth,
                                      int editWidth, int height, const char* text, bool registerIt);
NewTextField* createNamedReadOnlyTextField(HWND parent, HINSTANCE instance, int x, int y, int labelWidth,
                                           int editWidth, int height, const char* text, const char* name,
                                           bool registerIt);

NewTextField* findTextFieldByName(const char* name);
NewTextField* findTextFieldByHwnd(HWND hwnd);
void removeTextFieldByName(const char* name);
void removeTextFieldByHwnd(HWND hwnd);

extern std::vector<NewTextField*>& textFieldList;
