// The outline tracer's geometry: the outline pixels of the black shapes of an
// image, their ordering along the outline, and the corners of that outline.
#pragma once
#include <cstddef>
#include <vector>

#include "PointRecord.h"

// `black` holds width x height flags, the top row first. Appends, in scan
// order, the first pixel of each black run, every black pixel with a
// non-black pixel directly above or below it (the image's border counts as
// not black), and the first pixel after each black run.
void appendOutlinePixels(const std::vector<bool>& black, int width, int height, std::vector<PointRecord>* outline);

// Walks the outline from its first entry, each step to the nearer of the two
// nearest points not yet taken that lies closer to the straight-on prediction;
// `ordered` collects the walk (across runs) and its first entries then replace
// `outline`'s.
void orderOutline(std::vector<PointRecord>* outline, std::vector<PointRecord>* ordered);

// Indices of the corners: entry 0, then each entry whose slope from the last
// corner differs by 1.0 or more from the slope of the step after that corner.
std::vector<size_t> outlineCorners(const std::vector<PointRecord>& outline);

float pointDistance(PointRecord a, PointRecord b);

// The Bezier curve of degree r over control points i to i + r at t.
extern PointRecord* bezierControlPoints;
float bezierX(int r, int i, float t, int unused);
float bezierY(int r, int i, float t, int unused);
