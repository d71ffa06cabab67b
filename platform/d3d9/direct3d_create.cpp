// Entry point of Direct3D 9.
#include <d3d9.h>

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion) {
    (void)sdkVersion;
    return nullptr;
}
