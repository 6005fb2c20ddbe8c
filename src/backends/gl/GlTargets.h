#pragma once
// The GL renderer's offscreen pictures: the scene's target (multisampled where the quality level
// asks, resolved into a texture the edge pass reads). The UI is drawn on the window's own back
// buffer.

#include "backends/gl/GlApi.h"

namespace engine::gl {

struct GlTarget {
    int width = 0;
    int height = 0;
    int samples = 0;
    GLuint msaaFbo = 0;
    GLuint msaaColor = 0;
    GLuint msaaDepth = 0;
    GLuint fbo = 0; // the resolved picture
    GLuint color = 0;
    GLuint depth = 0;
    // The resolved picture's colour as a texture (the scene's target), which the edge smoothing
    // pass reads; else `color` is a renderbuffer.
    GLuint colorTexture = 0;

    void Release();
};

// (Re)makes the offscreen target when the window, the render scale or the samples change.
bool EnsureSceneTarget(GlTarget& target, int width, int height, int samples);

} // namespace engine::gl
