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

    // defines: "#define NAME\n" lines put before both sources.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error,
               const char* defines = "");
    bool built() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    GLint Loc(const char* uniform);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// Mesh vertex layout: position, normal, uv, smoothed normal (outline).
constexpr GLuint kAttrPosition = 0, kAttrNormal = 1, kAttrUv = 2, kAttrSmoothNormal = 3, kAttrColor = 4;
// Per-instance attributes of an instanced lit draw: the model matrix's four
// columns, then the normal matrix's three.
constexpr GLuint kAttrInstanceModel = 5, kAttrInstanceNormal = 9;
constexpr int kInstanceFloats = 16 + 9;

// The lit program's variants: what one draw needs, as bits.
enum LitVariant : unsigned {
    kLitTexture = 1,    // a main texture
    kLitLighting = 2,   // the Lit shader (else colour and emission only)
    kLitTwoSided = 4,   // back faces drawn too (lit from their own side)
    kLitPoints = 8,     // point lights reach it
    kLitFog = 16,
    kLitInstanced = 32,  // many copies of one mesh and material in one draw
    kLitVariants = 64,
};
std::string LitDefines(unsigned variant);

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kStarVertex;
extern const char* const kStarFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;

}  // namespace engine::detail
