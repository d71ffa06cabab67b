// Benchmarks write their files into a folder of their own, so that two of them can run at once.
#pragma once
#include <string>

// A new folder NAME-XXXXXX under the temporary folder, made at the first call and removed with
// its contents when the program ends; later calls give the same folder. Empty when it cannot be made.
const std::string& scratchFolder(const char* name);

// The file's path in the scratch folder.
std::string scratchPath(const char* name, const char* file);
