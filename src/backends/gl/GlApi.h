#pragma once
// The GL functions the renderer calls: GL 3.3 core through libepoxy on the desktop, GLES 3.0 (WebGL 2)
// in the browser. The renderer keeps to the calls both have.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
