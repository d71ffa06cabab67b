// Presentation parameters of a windowed device with a depth buffer, as the tests
// and the benchmarks of the device make it.
#pragma once
#include <d3d9.h>

#include <cstdint>

namespace d3d9test {

// Any non-null window serves a device whose frames are read back, not shown.
inline HWND fakeWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7F000001)); }

inline D3DPRESENT_PARAMETERS windowedParameters(UINT width, UINT height, HWND window = fakeWindow()) {
    D3DPRESENT_PARAMETERS p = {};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

}  // namespace d3d9test
