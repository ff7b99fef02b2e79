#pragma once
// Private: the renderer's GLSL programs. Written in the subset shared by
// desktop GLSL 3.30 and GLSL ES 3.00 (only the version line differs).
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine::detail {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Loc(const char* uniform);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// Mesh vertex layout: position, normal, uv, smoothed normal (outline).
constexpr GLuint kAttrPosition = 0, kAttrNormal = 1, kAttrUv = 2, kAttrSmoothNormal = 3, kAttrColor = 4;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::detail
