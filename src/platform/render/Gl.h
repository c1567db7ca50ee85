// Gl: the GL entry points. The desktop loads GL 3.3 core through a loader; the browser's
// WebGL 2 is GLES 3.0, whose functions are linked in directly.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
