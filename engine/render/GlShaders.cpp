#include "engine/render/GlShaders.h"

#include <vector>

namespace engine::detail {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    // One source for both contexts: only the version line differs, and ES
    // wants a default float precision in every stage.
    const char* prelude = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
    const char* parts[] = {prelude, source};
    glShaderSource(s, 2, parts, nullptr);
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

bool GlProgram::Build(const char* name, const char* vs, const char* fs, std::string* error) {
    std::string err;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, &err);
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, &err) : 0;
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

// Meshes: one directional light, a few point lights, ambient with a
// sky/ground tilt (so box interiors read without shadows), exponential fog.
// Lighting is two-sided: scenes are built from boxes seen from inside too.
const char* const kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uLit;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient * (0.8 + 0.2 * n.y);
        light += uLightColor * max(dot(n, uLightDirection), 0.0);
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPosition[i].xyz - vWorld;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
        }
        rgb = base.rgb * light;
    }
    rgb += uEmission;
    if (uFog != 0) {
        float f = uFogDensity * length(vWorld - uCameraPosition);
        rgb = mix(uFogColor, rgb, clamp(exp(-f * f), 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// The sky: a full-screen triangle at the far plane; the view ray picks a
// gradient colour, the sun disc by day, hashed stars by night.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform int uSun;
uniform vec3 uSunDirection;
uniform vec4 uSunColor;
uniform float uSunSize;
uniform int uStars;
uniform float uStarDensity;
out vec4 fragColor;
float Hash(vec3 p) {
    p = fract(p * vec3(443.897, 441.423, 437.195));
    p += dot(p, p.yzx + 19.19);
    return fract((p.x + p.y) * p.z);
}
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(y, 0.6)) : mix(uHorizon.rgb, uBottom.rgb, pow(-y, 0.5));
    if (uSun != 0) {
        float d = dot(dir, normalize(uSunDirection));
        float cosSize = cos(uSunSize);
        float disc = smoothstep(cosSize - 0.0015, cosSize, d);
        float glow = pow(max(d, 0.0), 64.0) * 0.35;
        c = mix(c, uSunColor.rgb, clamp(disc + glow, 0.0, 1.0));
    }
    if (uStars != 0 && y > 0.0) {
        vec3 cell = floor(dir * 220.0);
        float h = Hash(cell);
        float threshold = 1.0 - 0.02 * clamp(uStarDensity, 0.0, 1.0);
        if (h > threshold) {
            vec3 centre = (cell + 0.5) / 220.0;
            float spot = 1.0 - clamp(length(dir - normalize(centre)) * 220.0, 0.0, 1.0);
            c += vec3(spot * smoothstep(0.0, 0.15, y) * (0.6 + 0.4 * Hash(cell + 7.0)));
        }
    }
    fragColor = vec4(c, 1.0);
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
// uAlphaTexture reads coverage from the red channel (glyph atlas).
const char* const kSpriteVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaTexture != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

}  // namespace engine::detail
