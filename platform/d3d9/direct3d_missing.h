// A machine without Direct3D 9, on demand, for tests: here Direct3DCreate9 always
// finds the runtime, so tests that check the program's start-up failure switch it off.
#pragma once

namespace plat::d3d9 {

// While set, Direct3DCreate9 answers null, as it does where the runtime is missing.
void setDirect3DMissing(bool missing);

}  // namespace plat::d3d9
