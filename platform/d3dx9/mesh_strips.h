// The strip conversions keep the last subset's strips, so that asking for both forms of one
// subset in a row builds them once.
#pragma once

namespace d3dx {

// Lets the kept strips go: the next conversion builds its strips afresh, as the first
// conversion of a mesh does (benchmarks measure that one).
void forgetKeptStrips();

}  // namespace d3dx
