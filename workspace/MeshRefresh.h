// The pane hands its points to the application's mesh through this call.
#pragma once

void RefreshApplicationMesh();
