// The options and state that the commands, the dialogs, the mesh code and the
// image pane share for the life of the process.
#pragma once
#include <windows.h>
#include <d3dx9.h>

#include "TextHolder.h"

extern HINSTANCE moduleInstance;
extern BYTE meshReady;        // the pane draws the mesh's edges only while 1
extern BYTE meshOpened;       // the user has opened a mesh file
extern BYTE texCoordsValid;   // the mesh's texture coordinates may be rewritten from the points
extern BYTE autoUpdateMesh;   // "Automatically update mesh when texture coordinates change"
extern int lineColourIndex;   // edge pen: 0 black, 1 red, 2 green, 3 blue; other values keep the pen
extern int repeatHorizontal;  // times the image is tiled across
extern int repeatVertical;    // times the image is tiled down
extern BYTE shiftKeyDown;
extern BYTE controlKeyDown;
extern int planeChoice;  // 0 none, 1033 xy, 1034 yz, 1035 xz
extern BYTE reverseU;
extern BYTE reverseV;
extern float markerScale;
extern D3DXMATERIAL* meshMaterials;
extern TextHolder textureFileName;

// The number of tiles painted for a repeat option: the Options dialog takes
// any number, but painting and scrolling keep within 1 to 64 tiles so that a
// huge count cannot hang the pane.
const int kMaxPaintedRepeat = 64;
int paintedRepeat(int repeat);

// The values the entry point gives the options before the framework starts.
void setOptionDefaults(HINSTANCE instance);
