#pragma once
// The renderer's own textures (targets, glyph and label pages) and how
// pictures are packed onto a page.
#include <epoxy/gl.h>

#include <algorithm>

namespace engine::detail {

// Filtering and wrapping of the bound 2D texture.
inline void SetSampling(GLint filter, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// A new w x h texture of bytes (`pixels` may be null: left undefined), bound
// and clamped at its edges.
inline GLuint NewTexture(GLint internalFormat, GLenum format, int w, int h, const void* pixels, GLint filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    SetSampling(filter, GL_CLAMP_TO_EDGE);
    return id;
}

// Rows of pictures on a page, left to right, a new row above the tallest of
// the last when one is full; `gap` texels between neighbours.
struct Shelves {
    int x = 0, y = 0, rowHeight = 0;
    // A place for a w x h picture on a width x height page; false when full.
    bool Take(int w, int h, int width, int height, int gap, int& outX, int& outY) {
        if (x + w > width) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (y + h > height) return false;
        outX = x;
        outY = y;
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
};

}  // namespace engine::detail
