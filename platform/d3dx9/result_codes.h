// Direct3D result codes the D3DX layer returns, for builds whose d3d9.h lacks them.
#pragma once
#include "d3d9.h"

#ifndef D3DERR_INVALIDCALL
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086CL)
#endif
#ifndef D3DERR_NOTAVAILABLE
#define D3DERR_NOTAVAILABLE ((HRESULT)0x8876086AL)
#endif
