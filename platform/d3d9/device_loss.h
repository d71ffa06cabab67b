// Device loss on demand, for tests: nothing on this platform takes a device away
// (no display-mode changes, no other full-screen program), so tests make it happen.
#pragma once
#include "d3d9/windows_headers.h"

namespace plat::d3d9 {

// The device becomes lost: TestCooperativeLevel and Present answer D3DERR_DEVICELOST,
// Reset is refused, drawing does nothing.
void loseDevice(IDirect3DDevice9* device);
// The loss has passed: TestCooperativeLevel answers D3DERR_DEVICENOTRESET until Reset succeeds.
void allowDeviceReset(IDirect3DDevice9* device);

}  // namespace plat::d3d9
