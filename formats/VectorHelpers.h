// Arithmetic on triples of 32-bit floats for the stand-alone .3ds loader's normals.
#pragma once

struct FloatTriple {
    float x;
    float y;
    float z;
};

FloatTriple vectorDifference(FloatTriple a, FloatTriple b);
FloatTriple vectorSum(FloatTriple a, FloatTriple b);
FloatTriple vectorDivide(FloatTriple a, float divisor);
FloatTriple vectorCross(FloatTriple a, FloatTriple b);
// A zero or non-finite vector becomes the zero vector instead of NaNs.
FloatTriple vectorNormalize(FloatTriple a);
