// Which file a name leads to, so that names written differently ("a.bmp",
// "./a.bmp", "sub/../A.BMP", a link to it) are taken as the one file they name.
#pragma once
#include <string>

// The volume and index of the file where it opens for reading; otherwise its
// full path, with separators and letter case made alike as the platform takes
// them. Equal for two names exactly when they lead to one file.
std::string FileIdentityOf(const char* name);
