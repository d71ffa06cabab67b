#include "MeshRefresh.h"
#include "MyD3DApplication.h"

void RefreshApplicationMesh() { theApp.RefreshMeshFromPoints(); }
