// The folder a file dialog opens in, chosen as the platform documents it for
// OPENFILENAME's lpstrInitialDir, and what the process's dialogs remember for it.
#pragma once
#include <string>

#include "commdlg.h"

namespace plat::comdlg {

// In this order: the folder last chosen, when lpstrInitialDir is the one the process's
// first file dialog was given; the folder named in lpstrFile; lpstrInitialDir; without
// one, the current folder when it holds a file of the filter's types; the user's own
// folder ($HOME); the current folder. A folder that does not exist is passed over.
// "" when none is left (the current folder deleted and no home).
std::string startingFolder(const OPENFILENAMEA& ofn);

// The file a dialog ended with: its folder is the one last chosen.
void rememberChosenFile(const std::string& path);

// As in a fresh process: no dialog used yet, no folder chosen.
void forgetChosenFolders();

}  // namespace plat::comdlg
