#include "ProcessOptions.h"

HINSTANCE moduleInstance = nullptr;
BYTE meshReady = 1;
BYTE meshOpened = 0;
BYTE texCoordsValid = 0;
BYTE autoUpdateMesh = 0;
int lineColourIndex = 0;
int repeatHorizontal = 2;
int repeatVertical = 2;
BYTE shiftKeyDown = 0;
BYTE controlKeyDown = 0;
int planeChoice = 0;
BYTE reverseU = 0;
BYTE reverseV = 0;
float markerScale = 0.0f;
D3DXMATERIAL* meshMaterials = nullptr;
TextHolder textureFileName;

void setOptionDefaults(HINSTANCE instance) {
    moduleInstance = instance;
    meshReady = 1;
    meshOpened = 0;
    texCoordsValid = 0;
    autoUpdateMesh = 0;
    lineColourIndex = 0;
    repeatHorizontal = 2;
    repeatVertical = 2;
}

int paintedRepeat(int repeat) {
    if (repeat < 1) return 1;
    return repeat > kMaxPaintedRepeat ? kMaxPaintedRepeat : repeat;
}
