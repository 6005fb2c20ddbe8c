/*
 * Makes and frees the framebuffers the scene is drawn into. A target always gets a single-sample
 * framebuffer with a colour texture and, when samples are asked for and the driver has them, a
 * multisampled one beside it with renderbuffers only. EnsureSceneTarget is cheap to call again
 * with the same values: it compares them with those stored in the target and rebuilds everything
 * on a difference. A failed build leaves the target empty, so the next call tries again.
 */
#include "backends/gl/GlTargets.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine::gl {

// Names that were never made are 0, which GL ignores. The reset at the end clears the sizes with
// the names, so EnsureSceneTarget cannot take a freed target for a usable one.
void GlTarget::Release() {
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteRenderbuffers(1, &msaaColor);
    glDeleteRenderbuffers(1, &msaaDepth);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteTextures(1, &colorTexture);
    glDeleteRenderbuffers(1, &depth);
    *this = GlTarget{};
}

bool EnsureSceneTarget(GlTarget& target, int width, int height, int samples) {
    if (target.fbo != 0 && target.width == width && target.height == height && target.samples == samples) {
        return true;
    }
    target.Release();
    target.width = width;
    target.height = height;
    // This is the count asked for, not the one the driver grants: with 8 asked and 4 possible,
    // storing 4 would make every later call rebuild the target.
    target.samples = samples;
    auto storage = [&](GLuint& rb, int n, GLenum format) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (n > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        }
    };
    // Makes one framebuffer with colour and depth of the same sample count n; GL calls a
    // framebuffer with mixed counts incomplete. A count of 0 means single-sampled.
    auto attach = [&](GLuint& fbo, GLuint& colour, GLuint& depth, int n) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (n > 0) {
            storage(colour, n, GL_RGBA8);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        } else {
            // The resolved picture is a texture the edge smoothing reads.
            glGenTextures(1, &colour);
            glBindTexture(GL_TEXTURE_2D, colour);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Clamped so that a filtered read at the border does not mix in the opposite side of
            // the picture.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        }
        storage(depth, n, GL_DEPTH_COMPONENT24);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool ok = attach(target.fbo, target.colorTexture, target.depth, 0);
    if (ok && samples > 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // With no multisampling on offer, msaaFbo stays 0 and the single-sample framebuffer alone
        // counts as success.
        if (most > 0) {
            ok = attach(target.msaaFbo, target.msaaColor, target.msaaDepth, std::min(samples, most));
        }
    }
    // A rebuild ends with the window's framebuffer bound, while the early return leaves the
    // binding alone, so callers must bind the framebuffer they want after either.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Renderer cannot make its offscreen target " + std::to_string(width) + "x" +
                   std::to_string(height));
        target.Release();
    }
    return ok;
}

} // namespace engine::gl
