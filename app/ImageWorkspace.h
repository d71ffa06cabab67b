// The hook through which the framework creates and lays out the application's
// image workspace.
#pragma once
#include "ImageWorkspaceHook.h"

ImageWorkspaceHook ApplicationImageWorkspace();
