// Finding the program's media (meshes, textures): the name as given, its bare
// file name in the working folder, then the installed media folder.
#pragma once
#include <windows.h>

HRESULT GetSampleMediaFolder(char* destination, int sizeInBytes);
HRESULT ReadSampleMediaFolder(char* destination, int sizeInChars);
HRESULT LocateMediaFile(char* destination, int sizeInBytes, const char* fileName);
HRESULT SearchMediaFile(char* destination, int sizeInChars, const char* fileName);
