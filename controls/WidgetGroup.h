// The registry of named child windows that are shown and hidden by group.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

const int kWidgetNameSize = 200;

struct GroupElementRecord {
    int reserved[2];
    int reservedNumber;
    int groupNumber;
    BYTE hasParent;
    char parentGroup[kWidgetNameSize];
    char group[kWidgetNameSize];
    char extraName[kWidgetNameSize];
    char elementName[kWidgetNameSize];
    BYTE shown;
    BYTE reservedFlag;
    HWND hwnd;
};

class WidgetGroup {
public:
    WidgetGroup();

    void addElement(HWND hwnd, const char* elementName);
    void addElementWithParent(const char* parentGroup, HWND hwnd, const char* elementName);
    void setCurrentName(const char* name);
    const char* currentGroupName() const { return currentGroup; }

    // True when key occurs in text (an empty key occurs in every text).
    static bool contains(const char* text, const char* key);
    bool containsHwnd(HWND hwnd) const;
    // Shows every element whose group name contains the key.
    void showGroup(const char* key);
    // Hides every element whose group name contains the key, and the elements
    // whose parent group is exactly such an element's group.
    void hideGroup(const char* key);

    // The text that stands for a window handle inside group names and keys.
    // It is delimited, so one handle's text never occurs inside another's or
    // inside the rest of a group name: "<16777217>".
    static const char* handleText(HWND hwnd, char (&buffer)[24]);

    int elementCount() const { return count; }
    const GroupElementRecord& element(int i) const { return *elements[i]; }

    BYTE disabled;

private:
    void registerElement(const char* parentGroup, HWND hwnd, const char* elementName);

    std::vector<std::unique_ptr<GroupElementRecord>> elements;
    int count;
    int groupCounter;
    int reservedNumber;
    char currentGroup[kWidgetNameSize];
};

extern WidgetGroup widgetGroup;
