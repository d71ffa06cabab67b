/*
 * Stands in for ShowErrorBox and ShowWarningBox by appending each text to its own static list,
 * null text becoming empty, so tests can read what was shown.
 */
#include "error_box_recorder.h"

#include "Diagnostics.h"

std::vector<std::string>& shownErrorBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

void ShowErrorBox(const char* text) { shownErrorBoxes().push_back(text ? text : ""); }

std::vector<std::string>& shownWarningBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

void ShowWarningBox(const char* text) { shownWarningBoxes().push_back(text ? text : ""); }
