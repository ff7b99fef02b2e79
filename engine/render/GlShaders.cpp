#include "engine/render/GlShaders.h"

#include <vector>

namespace engine::detail {

namespace {

GLuint Compile(GLenum kind, const char* source, const char* defines, std::string* error) {
    GLuint s = glCreateShader(kind);
    // One source for both contexts: only the version line differs, and ES
    // wants a default float precision in every stage.
    const char* prelude = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
    const char* parts[] = {prelude, defines, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1, 0);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs, std::string* error, const char* defines) {
    std::string err;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, &err);
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, defines, &err) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (error) *error = std::string(name) + " shader: " + err;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glBindAttribLocation(p, kAttrPosition, "aPosition");
    glBindAttribLocation(p, kAttrNormal, "aNormal");
    glBindAttribLocation(p, kAttrUv, "aUv");
    glBindAttribLocation(p, kAttrSmoothNormal, "aSmoothNormal");
    glBindAttribLocation(p, kAttrColor, "aColor");
    for (GLuint k = 0; k < 4; ++k)
        glBindAttribLocation(p, kAttrInstanceModel + k, ("aInstanceModel" + std::to_string(k)).c_str());
    for (GLuint k = 0; k < 3; ++k)
        glBindAttribLocation(p, kAttrInstanceNormal + k, ("aInstanceNormal" + std::to_string(k)).c_str());
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1, 0);
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string(name) + " program: " + log.data();
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

GLint GlProgram::Loc(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint l = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, l);
    return l;
}

std::string LitDefines(unsigned variant) {
    std::string d;
    if (variant & kLitTexture) d += "#define TEXTURE\n";
    if (variant & kLitLighting) {
        d += "#define LIT\n";
        if (variant & kLitTwoSided) d += "#define TWO_SIDED\n";
        if (variant & kLitPoints) d += "#define POINTS\n";
    }
    if (variant & kLitFog) d += "#define FOG\n";
    if (variant & kLitInstanced) d += "#define INSTANCED\n";
    return d;
}

// Meshes: one directional light, a few point lights, ambient with a
// sky/ground tilt (so box interiors read without shadows), exponential fog.
// Lighting is two-sided: scenes are built from boxes seen from inside too.
// Built in variants (see LitVariant) so a draw runs only what it uses: the
// software rasteriser executes both sides of every branch. The directional
// and ambient terms are computed per vertex (exact on the flat faces the
// scenes are built from); point lights and fog need the surface position
// and stay per fragment.
const char* const kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
#ifdef INSTANCED
in vec4 aInstanceModel0, aInstanceModel1, aInstanceModel2, aInstanceModel3;
in vec3 aInstanceNormal0, aInstanceNormal1, aInstanceNormal2;
uniform mat4 uViewProj;
#else
uniform mat4 uModel;
uniform mat4 uModelViewProj;  // the view's projection times uModel, made once per draw
uniform mat3 uNormalMatrix;
#endif
uniform vec4 uUvTransform;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef TEXTURE
out vec2 vUv;
#endif
#ifdef LIT
out vec3 vLight;
#ifdef TWO_SIDED
out vec3 vBackLight;
#endif
#endif
#if defined(POINTS) || defined(FOG)
out vec3 vWorld;
#endif
#ifdef POINTS
out vec3 vNormal;
#endif
void main() {
#ifdef INSTANCED
    // Named as the uniforms they stand for, so the rest reads the same.
    mat4 uModel = mat4(aInstanceModel0, aInstanceModel1, aInstanceModel2, aInstanceModel3);
    mat3 uNormalMatrix = mat3(aInstanceNormal0, aInstanceNormal1, aInstanceNormal2);
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
#else
    gl_Position = uModelViewProj * vec4(aPosition, 1.0);
#endif
#ifdef TEXTURE
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
    float towards = dot(n, uLightDirection);
    vLight = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * max(towards, 0.0);
#ifdef TWO_SIDED
    vBackLight = uAmbient * (0.8 - 0.2 * n.y) + uLightColor * max(-towards, 0.0);
#endif
#endif
#if defined(POINTS) || defined(FOG)
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
#endif
#ifdef POINTS
    vNormal = n;
#endif
}
)";

const char* const kLitFragment = R"(
precision highp float;
#ifdef TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef LIT
in vec3 vLight;
#ifdef TWO_SIDED
in vec3 vBackLight;
#endif
#endif
#if defined(POINTS) || defined(FOG)
in vec3 vWorld;
#endif
#ifdef POINTS
in vec3 vNormal;
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
// A lamp inside a room lights only within its box (world to [-1, 1]; zero
// for a lamp in no room) or where its beams through the openings reach.
uniform mat4 uPointRoom[4];
uniform vec3 uPointBeamMin[4];
uniform vec3 uPointBeamMax[4];
#endif
#ifdef FOG
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
#ifdef TEXTURE
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
#ifdef TWO_SIDED
    vec3 light = gl_FrontFacing ? vLight : vBackLight;
#else
    vec3 light = vLight;
#endif
#ifdef POINTS
    vec3 n = normalize(vNormal);
#ifdef TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosition[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
        vec3 q = (uPointRoom[i] * vec4(vWorld, 1.0)).xyz;
        bool within = all(lessThanEqual(abs(q), vec3(1.0))) ||
                      (all(greaterThanEqual(vWorld, uPointBeamMin[i])) && all(lessThanEqual(vWorld, uPointBeamMax[i])));
        if (within) light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
#endif
    rgb *= light;
#endif
    rgb += uEmission;
#ifdef FOG
    vec3 v = vWorld - uCameraPosition;
    rgb = mix(uFogColor, rgb, exp(-uFogDensity * uFogDensity * dot(v, v)));
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// The sky: a dome around the camera at the far plane, its gradient worked
// out per vertex (rings packed towards the horizon, where it changes
// fastest), so each sky pixel costs one interpolated colour; drawn where no
// opaque geometry is.
const char* const kSkyVertex = R"(
in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec3 vColor;
void main() {
    float y = aPosition.y;
    vColor = y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(y, 0.6)) : mix(uHorizon.rgb, uBottom.rgb, pow(-y, 0.5));
    gl_Position = (uViewProj * vec4(aPosition, 0.0)).xyww;
}
)";

const char* const kSkyFragment = R"(
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun: a square around its direction, wide enough for the glow, blended
// over the sky; the disc and glow are worked out per pixel inside it only.
const char* const kSunVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uSunDirection;
uniform vec3 uSunRight;
uniform vec3 uSunUp;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vDirection = uSunDirection + uSunRight * corner.x + uSunUp * corner.y;
    gl_Position = (uViewProj * vec4(vDirection, 0.0)).xyww;
}
)";

const char* const kSunFragment = R"(
precision highp float;
in vec3 vDirection;
uniform vec3 uSunDirection;
uniform vec4 uSunColor;
uniform float uCosSize;
out vec4 fragColor;
void main() {
    float d = dot(normalize(vDirection), uSunDirection);
    float disc = smoothstep(uCosSize - 0.0015, uCosSize, d);
    float glow = max(d, 0.0);
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;  // d to the 64th
    fragColor = vec4(uSunColor.rgb, clamp(disc + glow * 0.35, 0.0, 1.0));
}
)";

// Stars: points in fixed directions, added to the night sky; each fades
// from its centre, dimmer towards the horizon.
const char* const kStarVertex = R"(
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uViewProj;
uniform float uPointSize;
out float vBrightness;
void main() {
    vBrightness = aColor.r;
    gl_PointSize = uPointSize;
    gl_Position = (uViewProj * vec4(aPosition, 0.0)).xyww;
}
)";

const char* const kStarFragment = R"(
precision mediump float;
in float vBrightness;
out vec4 fragColor;
void main() {
    float spot = 1.0 - clamp(length(gl_PointCoord * 2.0 - 1.0), 0.0, 1.0);
    fragColor = vec4(vec3(spot * vBrightness), 1.0);
}
)";

// Outlines: the mesh pushed out along its smoothed normals by a fixed
// number of pixels in screen space.
const char* const kOutlineVertex = R"(
in vec3 aPosition;
in vec3 aSmoothNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform float uWidth;
uniform vec2 uViewport;
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPosition, 1.0));
    vec3 n = uNormalMatrix * aSmoothNormal;
    vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-6 && uWidth > 0.0) clip.xy += dir / len * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

const char* const kOutlineFragment = R"(
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Interface quads, particles and trails: coloured, textured triangles.
// Four builds: a colour texture; ALPHA_TEXTURE, coverage in the red
// channel (glyph atlas); PLAIN, the colour alone, for what would sample only
// white texels; SOFT_DOT, the built-in soft dot's coverage worked out from
// the quad's uv (particles without a texture of their own). The software
// rasteriser pays for a texture read on every pixel, and for both sides of a
// branch, so each is a program of its own. Every quad, glyph and fill has
// one colour, so it is flat (not interpolated on every pixel); trails blend
// theirs along their length and build PLAIN with SMOOTH_COLOR.
const char* const kSpriteVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
#ifndef PLAIN
out vec2 vUv;
#endif
#ifdef SMOOTH_COLOR
out vec4 vColor;
#else
flat out vec4 vColor;
#endif
void main() {
#ifndef PLAIN
    vUv = aUv;
#endif
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(
precision mediump float;
#ifdef SMOOTH_COLOR
in vec4 vColor;
#else
flat in vec4 vColor;
#endif
out vec4 fragColor;
#ifdef PLAIN
void main() { fragColor = vColor; }
#else
in vec2 vUv;
#ifndef SOFT_DOT
uniform sampler2D uTexture;
#endif
void main() {
#if defined(SOFT_DOT)
    // The curve Sprite's SoftDot picture is drawn with: smoothstep of the
    // distance in from the rim, zero outside the inscribed circle.
    float a = clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0);
    fragColor = vColor * vec4(1.0, 1.0, 1.0, a * a * (3.0 - 2.0 * a));
#elif defined(ALPHA_TEXTURE)
    fragColor = vColor * vec4(1.0, 1.0, 1.0, texture(uTexture, vUv).r);
#else
    fragColor = vColor * texture(uTexture, vUv);
#endif
}
#endif
)";

// One triangle covering the viewport, from the vertex index alone.
const char* const kPresentVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pixel for pixel when the sizes match (as the blit's nearest copy was);
// the SCALED variant filters, for a window of another size. Two programs,
// not a branch: the software rasteriser runs both sides of a branch, and
// the filtered read doubled the copy's cost every frame.
const char* const kPresentFragment = R"(
uniform sampler2D uTexture;
uniform vec2 uWindowSize;
out vec4 fragColor;
void main() {
#ifdef SCALED
    fragColor = texture(uTexture, gl_FragCoord.xy / uWindowSize);
#else
    fragColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0);
#endif
}
)";

}  // namespace engine::detail
