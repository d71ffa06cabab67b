#include "VectorHelpers.h"

#include <cmath>

FloatTriple vectorDifference(FloatTriple a, FloatTriple b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

FloatTriple vectorSum(FloatTriple a, FloatTriple b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

FloatTriple vectorDivide(FloatTriple a, float divisor) { return {a.x / divisor, a.y / divisor, a.z / divisor}; }

FloatTriple vectorCross(FloatTriple a, FloatTriple b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

FloatTriple vectorNormalize(FloatTriple a) {
    // In double precision, so that large finite vectors do not overflow.
    const double length = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
    if (!(length > 0.0) || !std::isfinite(length)) return {0.0f, 0.0f, 0.0f};
    return {static_cast<float>(a.x / length), static_cast<float>(a.y / length), static_cast<float>(a.z / length)};
}
