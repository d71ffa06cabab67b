#pragma once
#include "windows.h"
#include "d3d9types.h"
#include "d3d9caps.h"
