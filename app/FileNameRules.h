// Which road a file name takes in the File commands, and the folder of a path.
#pragma once

// A title whose last three characters are "3ds" in any case opens and saves
// as a .3ds model.
bool Is3dsName(const char* title);
// A save name ending in 'x' or 'X' (and not a .3ds name) writes a .x file.
bool IsXSaveName(const char* title);
// The name after the last folder separator ('\' or '/'), or the whole path.
const char* TitleOfPath(const char* path);
// Cuts the path at its last folder separator ('\' or '/'), which becomes the
// terminator; a path without one stays whole.
void CutToFolder(char* path);
