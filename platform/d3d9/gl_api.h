// OpenGL declarations for the device: compatibility profile with the 4.x entry points.
#pragma once
#include "d3d9/windows_headers.h"  // first: GL's own APIENTRY then quietly wins
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
