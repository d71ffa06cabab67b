// MinGW's D3DX headers lack the 16-byte aligned matrix that the program uses.
#pragma once
#include_next <d3dx9.h>

struct __attribute__((aligned(16))) D3DXMATRIXA16 : public D3DXMATRIX {
    D3DXMATRIXA16() {}
    D3DXMATRIXA16(const D3DXMATRIX& m) : D3DXMATRIX(m) {}
    D3DXMATRIXA16& operator=(const D3DXMATRIX& m) {
        D3DXMATRIX::operator=(m);
        return *this;
    }
};
typedef D3DXMATRIXA16* LPD3DXMATRIXA16;
