// Which road a file name takes in the File commands, the folder of a path, and
// how a saved file names its image.
#pragma once
#include <string>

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
// The image's name as a file saved at `savedFile` records it: relative to the
// saved file's folder when the image lies in that folder or below it (as other
// tools write it and read it back), else the name as given.
std::string ImageNameForSavedFile(const char* image, const char* savedFile);
