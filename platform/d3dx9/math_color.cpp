// D3DXCOLOR: float channels, 0xAARRGGBB when packed (each channel clamped to [0, 1]).
#include "d3dx9math.h"

namespace {

DWORD channelByte(FLOAT f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 1.0f) return 255;
    return (DWORD)(f * 255.0f + 0.5f);
}

}  // namespace

D3DXCOLOR::operator DWORD() const {
    return (channelByte(a) << 24) | (channelByte(r) << 16) | (channelByte(g) << 8) | channelByte(b);
}

D3DXCOLOR* WINAPI D3DXColorAdd(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) { *out = *a + *b; return out; }
D3DXCOLOR* WINAPI D3DXColorSubtract(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) { *out = *a - *b; return out; }
D3DXCOLOR* WINAPI D3DXColorScale(D3DXCOLOR* out, const D3DXCOLOR* c, FLOAT s) { *out = *c * s; return out; }

D3DXCOLOR* WINAPI D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
    *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
    return out;
}

D3DXCOLOR* WINAPI D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, FLOAT s) {
    *out = *a + (*b - *a) * s;
    return out;
}

// Negates the colour channels; alpha stays.
D3DXCOLOR* WINAPI D3DXColorNegative(D3DXCOLOR* out, const D3DXCOLOR* c) {
    *out = D3DXCOLOR(1.0f - c->r, 1.0f - c->g, 1.0f - c->b, c->a);
    return out;
}
