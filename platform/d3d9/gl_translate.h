// Direct3D 9 enumerations as their OpenGL counterparts, for the draw path.
#pragma once
#include "d3d9/gl_api.h"

namespace plat::d3d9 {

void colourToFloats(D3DCOLOR colour, float out[4]);
// Vertices (or indices) a draw of this many primitives reads.
UINT vertexCountFor(D3DPRIMITIVETYPE type, UINT primitives);
GLenum glMode(D3DPRIMITIVETYPE type);
bool validPrimitive(D3DPRIMITIVETYPE type);
GLenum glCompare(DWORD func);
// Both factors of a blend, with the two "both" modes that set the destination too.
void blendPair(DWORD source, DWORD destination, GLenum* glSource, GLenum* glDestination);
GLenum glBlendOp(DWORD op);
GLenum stencilOperation(DWORD op);
GLenum glAddress(DWORD address);
GLenum glMinFilter(DWORD min, DWORD mip);

}  // namespace plat::d3d9
