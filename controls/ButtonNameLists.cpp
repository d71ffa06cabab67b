// The buttons' name lists, kept through the name-list text file, whose
// operations are switched off: nothing is written and nothing is read.
#include <cstring>

#include "DebugTextFile.h"
#include "NewButton.h"
#include "StringUtilities.h"

void writeButtonNames() {
    nameListFile.SetFileName("Names2.txt");
    nameListFile.Open();
    int position = 0;
    for (NewButton* button : buttonList) nameListFile.WriteEntry("none", position++, button->name);
}

void readButtonNames() {
    for (NewButton* button : buttonList) {
        nameListFile.SetFileName("Names3.txt");
        if (nameListFile.Open() == -1) return;
        char text[kButtonNameSize] = {};
        if (nameListFile.ReadEntry(text, sizeof text) <= 0) continue;  // nothing was read
        text[sizeof text - 1] = '\0';
        if (NewButton* same = findButtonByHwnd(button->hwnd))
            CopyStringChars(same->secondText, text, sizeof same->secondText);
    }
}
