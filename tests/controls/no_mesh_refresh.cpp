// The control tests hold no mesh: the image pane's refresh does nothing.
#include "MeshRefresh.h"

void RefreshApplicationMesh() {}
