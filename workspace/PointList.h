// The points of one pane in vertex order: a list, so that a point stays in
// place while others come and go, its nodes drawn from a pool.
#pragma once
#include <list>

#include "NodePool.h"
#include "PointRecord.h"

using PointList = std::list<PointRecord, PooledAllocator<PointRecord>>;
