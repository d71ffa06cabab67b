// The formats tests run without windows: ShowErrorBox is replaced by a recorder
// that notes each box's text and returns as if the user had pressed OK.
#pragma once
#include <string>
#include <vector>

std::vector<std::string>& shownErrorBoxes();
// The same for the boxes captioned "Warning".
std::vector<std::string>& shownWarningBoxes();
