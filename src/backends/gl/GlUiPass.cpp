/*
 * Draws the engine's UI over a finished picture in as few draw calls as its order allows. Each
 * frame Draw gathers the items, resolves each one to an atlas texture and region, writes all
 * vertices into one buffer, then walks the items and joins neighbours that share texture and clip.
 * Item i, its entry in itemTextures_ and its vertex range keep the same indices from gathering to
 * drawing, and the joining depends on that. Build must have succeeded first, since it makes the
 * buffer and the picture atlas.
 */
#include "backends/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "backends/gl/GlShader.h"
#include "backends/gl/GlShaderSources.h"
#include "backends/gl/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/ui/FontSource.h"

namespace engine {

using gl::kUiFragment;
using gl::kUiVertex;
using gl::Link;

bool GlUiPass::Build(const char* version) {
    program_ = Link(version, kUiVertex, kUiFragment);
    if (program_ == 0) {
        return false;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    textureUniform_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so the buffer
    // must be bound before them. Draw later resizes the storage under the same buffer name, which
    // keeps these pointers valid.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiGpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiGpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiGpuVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiGpuVertex, color)));
    glBindVertexArray(0);
    // Pictures (and plain colours, from its white block) come from the atlas.
    pictures_ = std::make_unique<PictureAtlas>(textureCache_);
    return true;
}

// Frees only what Build made directly in GL. The glyph pages go with the destructor of glyphs_, so
// the context must still be current when this object is destroyed.
void GlUiPass::Release() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void GlUiPass::Draw(const Engine& engine, GLuint fbo, int w, int h) {
    list_.Gather(engine);
    // Reset before the early return, so an empty UI reports 0 draws and not the last frame's
    // count.
    lastDraws_ = 0;
    if (list_.items().empty()) {
        return;
    }
    // Every vertex takes its place in its picture's or glyph's atlas region and its colour.
    vertices_.resize(list_.vertices().size());
    // Assigned and not just resized: every entry must be 0 again, or a skipped glyph would be
    // drawn with an old frame's texture.
    itemTextures_.assign(list_.items().size(), 0);
    FontSource* font = FontSource::Global();
    // All atlas lookups come before the first draw call, because a glyph met for the first time is
    // uploaded, which changes the texture binding.
    for (size_t i = 0; i < list_.items().size(); ++i) {
        const UiDrawList::Item& item = list_.items()[i];
        PictureAtlas::Region region;
        if (item.kind == UiDrawList::Kind::Image) {
            region = pictures_->Get(item.texture != nullptr ? *item.texture : std::string());
        } else {
            // Without a font every glyph takes the skipping path below, while pictures are still
            // drawn.
            const auto glyph =
                font != nullptr ? glyphs_.Get(*font, item.codepoint, item.font, item.outline) : std::nullopt;
            if (!glyph) {
                continue; // itemTextures_[i] stays 0: not drawn
            }
            region = {glyph->texture, glyph->uvMin, glyph->uvMax};
        }
        itemTextures_[i] = region.texture;
        const Color& c = item.color;
        // Matches the blend function set below, which adds the source as it is: red at half alpha
        // becomes (0.5, 0, 0, 0.5), and over white gives (1, 0.5, 0.5).
        const glm::vec4 colour(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        for (int v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
            const UiVertex& from = list_.vertices()[static_cast<size_t>(v)];
            // Written at the index it has in the draw list, so an item's firstVertex is also its
            // place in the GPU buffer. A skipped glyph leaves its slots as they were, and no draw
            // reaches them.
            vertices_[static_cast<size_t>(v)] = {from.position, region.Map(from.uv), colour};
        }
    }
    pictures_->Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    // At least 1, because the clip scale below divides by these.
    const float screenW = static_cast<float>(std::max(1, engine.screen().width));
    const float screenH = static_cast<float>(std::max(1, engine.screen().height));
    glUniform2f(screenUniform_, screenW, screenH);
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffer is re-made only to grow: the same storage serves frame after frame.
    if (vertices_.size() > capacity_) {
        // Counted in vertices, not bytes. Doubling keeps a slowly growing UI from reallocating
        // each frame: 1500 vertices at first make room for 1500, and 1600 later make room for
        // 3000.
        capacity_ = std::max<size_t>({vertices_.size(), capacity_ * 2, 1024});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiGpuVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiGpuVertex)),
                    vertices_.data());
    // Clips are in the engine's screen units but the scissor takes pixels of the target, and the
    // two sizes may differ.
    const float sx = static_cast<float>(w) / screenW;
    const float sy = static_cast<float>(h) / screenH;
    // The rectangle counts only for clipped items, so two unclipped ones match whatever their clip
    // holds.
    auto sameClip = [](const UiDrawList::Item& a, const UiDrawList::Item& b) {
        return a.clipped == b.clipped &&
               (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.width == b.clip.width &&
                               a.clip.height == b.clip.height));
    };
    // Mirrors GL's scissor switch to save needless calls. It starts as false, so the scissor test
    // must be off when Draw is entered.
    bool scissor = false;
    const auto& items = list_.items();
    for (size_t i = 0; i < items.size();) {
        if (itemTextures_[i] == 0 || items[i].color.a <= 0.0f) {
            ++i;
            continue;
        }
        // The run of drawable items after this one with its texture and clip (vertices of
        // consecutive items are consecutive; hidden items end a run).
        size_t end = i + 1;
        while (end < items.size() && itemTextures_[end] == itemTextures_[i] && items[end].color.a > 0.0f &&
               sameClip(items[end], items[i])) {
            ++end;
        }
        const UiDrawList::Item& item = items[i];
        if (item.clipped != scissor) {
            scissor = item.clipped;
            scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) {
            // Rounded outwards so that a partly covered pixel column or row is kept: x 5 and width
            // 5 at scale 1.5 span 7.5 to 15, giving columns 7 to 15 and a width of 8. GL rejects a
            // negative size and would keep the previous rectangle, hence the lower bound of 0.
            const auto x0 = static_cast<GLint>(std::floor(item.clip.x * sx));
            const auto y0 = static_cast<GLint>(std::floor(item.clip.y * sy));
            const auto x1 = static_cast<GLint>(std::ceil(item.clip.xMax() * sx));
            const auto y1 = static_cast<GLint>(std::ceil(item.clip.yMax() * sy));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        }
        glBindTexture(GL_TEXTURE_2D, itemTextures_[i]);
        const int first = item.firstVertex;
        // From the first item's first vertex to the last item's end: three items of 6 vertices
        // starting at 12 give 24 + 6 - 12 = 18. This needs the run to have no gap in its vertices.
        const int count = items[end - 1].firstVertex + items[end - 1].vertexCount - first;
        glDrawArrays(GL_TRIANGLES, first, count);
        ++lastDraws_;
        // Continues after the run, which keeps the canvas order: an item is never moved past one
        // that lies between it and a match further on.
        i = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace engine
