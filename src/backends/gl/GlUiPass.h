#pragma once
// The UI pass of the GL renderer: the engine's canvases as one vertex buffer over the picture and
// glyph atlases, drawn in canvas order over a finished picture, alpha blended and clipped.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "backends/gl/GlApi.h"
#include "backends/gl/GlyphAtlas.h"
#include "backends/gl/PictureAtlas.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Engine;
class TextureCache;

class GlUiPass {
public:
    explicit GlUiPass(TextureCache& textures) : textureCache_(textures) {}
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Builds the program and buffers; false when the program does not build on this GL.
    bool Build(const char* version);
    void Release();

    // Over the picture in `fbo` (w × h), in canvas order, alpha blended, clipped by the scissor test.
    // Items next to each other with the same texture and clip go in one draw.
    void Draw(const Engine& engine, GLuint fbo, int w, int h);
    int lastDraws() const { return lastDraws_; }

private:
    // A UI vertex as the GPU takes it: the draw list's place and picture coordinates (moved into the
    // picture's atlas region) and the graphic's colour, premultiplied.
    struct UiGpuVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    TextureCache& textureCache_;
    UiDrawList list_;
    GlyphAtlas glyphs_;
    std::unique_ptr<PictureAtlas> pictures_; // made once the context is known to work
    std::vector<UiGpuVertex> vertices_;
    // Each item's texture; 0 for one that is not drawn.
    std::vector<GLuint> itemTextures_;
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t capacity_ = 0;
    GLint screenUniform_ = -1;
    GLint textureUniform_ = -1;
    int lastDraws_ = 0;
};

} // namespace engine
