#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Room.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiTree.h"

namespace engine::detail {

namespace {

bool InMask(uint32_t mask, int layer) {
    return (mask & (1u << (uint32_t(layer) & 31u))) != 0;
}

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        const glm::mat4 m = glm::transpose(vp);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Visible(const Bounds& b) const {
        const float r = glm::length(b.extents);
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), b.center) + p.w < -r) return false;
        return true;
    }
};

void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A box in a room's space: taken there from world space (boxes only grow)
// with a margin more, which keeps a wall whose face is the room's (to a
// centimetre or two: walls are built to the same sizes, and rounded) on both
// sides of it, so it is drawn and lit from both.
constexpr float kRoomMargin = 0.02f;  // metres
Bounds InRoomSpace(const Bounds& world, const glm::mat4& toLocal) {
    Bounds b = world.Transformed(toLocal);
    b.extents += glm::vec3(kRoomMargin);
    return b;
}
bool WhollyWithin(const Bounds& b, const Bounds& box) {
    return glm::all(glm::greaterThanEqual(b.min(), box.min())) && glm::all(glm::lessThanEqual(b.max(), box.max()));
}

// A room none of whose openings this camera sees: its walls hide what lies
// wholly on their far side.
struct ClosedRoom {
    glm::mat4 toLocal;
    Bounds box;
    bool cameraInside;
};

struct ClosedRooms {
    static constexpr int kMax = 8;
    ClosedRoom rooms[kMax];
    int count = 0;

    ClosedRooms(const Frustum& frustum, const glm::vec3& camPos) {
        for (const Room* room : ComponentRegistry<Room>::All()) {
            if (!room->isActiveAndEnabled() || count == kMax) continue;
            const glm::mat4 toWorld = room->transform().localToWorldMatrix();
            const bool openingInView = std::any_of(room->openings.begin(), room->openings.end(),
                                                   [&](const Bounds& o) { return frustum.Visible(o.Transformed(toWorld)); });
            if (openingInView) continue;
            const glm::mat4 toLocal = glm::inverse(toWorld);
            rooms[count++] = {toLocal, room->box, room->box.Contains(glm::vec3(toLocal * glm::vec4(camPos, 1.f)))};
        }
    }
    // Bounds in world space.
    bool Hide(const Bounds& world) const {
        for (int k = 0; k < count; ++k) {
            const ClosedRoom& r = rooms[k];
            const Bounds b = InRoomSpace(world, r.toLocal);
            if (r.cameraInside ? !b.Intersects(r.box) : WhollyWithin(b, r.box)) return true;
        }
        return false;
    }
};

// The distance from a point to a box, squared.
float DistanceSquared(const glm::vec3& p, const Bounds& b) {
    const glm::vec3 d = glm::max(glm::abs(p - b.center) - b.extents, glm::vec3(0.f));
    return glm::dot(d, d);
}

// Where a light at `from` with reach `range` can shine through a hole
// (world space, a point of it `gap` away): every ray through it passes a
// point o of the hole and goes on as from + t (o - from), t >= 1, and t is at
// most range / gap while in reach; so the box of those ends, and of the
// light's reach.
Bounds BeamThrough(const glm::vec3& from, float range, const Bounds& hole, float gap) {
    const float far = range / gap;
    glm::vec3 lo(0.f), hi(0.f);
    for (int a = 0; a < 3; ++a) {
        const float ends[4] = {hole.min()[a], hole.max()[a], from[a] + far * (hole.min()[a] - from[a]),
                               from[a] + far * (hole.max()[a] - from[a])};
        lo[a] = std::max(*std::min_element(ends, ends + 4), from[a] - range);
        hi[a] = std::min(*std::max_element(ends, ends + 4), from[a] + range);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace

struct GlRenderer::FrameLights {
    glm::vec3 direction{0.f, 1.f, 0.f};  // towards the light
    glm::vec3 color{0.f};
    // Point lights whose reach is in view, nearest the camera first; each
    // draw takes the first few of them that reach its bounds.
    static constexpr int kCandidates = 32;
    int candidateCount = 0;
    glm::vec4 position[kCandidates];  // xyz, range
    glm::vec3 pointColor[kCandidates];

    // A room's walls stop a light on one side of them from lighting what is
    // wholly on the other, but what its openings let through.
    enum Side : uint8_t { kAnywhere, kInside, kOutside };
    static constexpr int kRooms = 8, kBeams = 2;
    int roomCount = 0;
    glm::mat4 roomToLocal[kRooms];
    Bounds roomBox[kRooms];
    Side side[kCandidates][kRooms];
    uint8_t beamCount[kCandidates][kRooms];
    Bounds beam[kCandidates][kRooms][kBeams];  // world space, see BeamThrough
    bool walled[kCandidates];                  // some room stops it
    // Per pixel, for a light inside a room: world to the room's box grown by
    // the margin, scaled to [-1, 1] (zero for a light in no room: always
    // within), and the box its beams through the openings can reach.
    glm::mat4 clip[kCandidates];
    glm::vec3 beamLo[kCandidates], beamHi[kCandidates];

    void StopAtWalls() {
        for (int k = 0; k < candidateCount; ++k) {
            walled[k] = false;
            clip[k] = glm::mat4(0.f);
            beamLo[k] = glm::vec3(1.f);
            beamHi[k] = glm::vec3(-1.f);
        }
        for (const Room* room : ComponentRegistry<Room>::All()) {
            if (!room->isActiveAndEnabled() || roomCount == kRooms) continue;
            const int r = roomCount++;
            const glm::mat4 toWorld = room->transform().localToWorldMatrix();
            roomToLocal[r] = glm::inverse(toWorld);
            roomBox[r] = room->box;
            const glm::vec3 m(kRoomMargin);
            const Bounds grown{room->box.center, room->box.extents + m};
            const Bounds shrunk{room->box.center, room->box.extents - m};
            for (int k = 0; k < candidateCount; ++k) {
                const glm::vec3 at(position[k]);
                const float range = position[k].w;
                const glm::vec3 p(roomToLocal[r] * glm::vec4(at, 1.f));
                Side s = kAnywhere;
                if (glm::all(glm::greaterThan(room->box.extents, m)) && shrunk.Contains(p))
                    s = kInside;
                else if (!grown.Contains(p))
                    s = kOutside;
                uint8_t beams = 0;
                for (const Bounds& o : room->openings) {
                    if (s == kAnywhere) break;
                    Bounds hole = o.Transformed(toWorld);
                    hole.extents += m;
                    const float gap = std::sqrt(DistanceSquared(at, hole));
                    if (gap >= range) continue;
                    // In the hole, or more holes than kept: lit as if no walls.
                    if (gap < 1e-3f || beams == kBeams) s = kAnywhere;
                    else beam[k][r][beams++] = BeamThrough(at, range, hole, gap);
                }
                side[k][r] = s;
                beamCount[k][r] = beams;
                if (s == kInside && clip[k] == glm::mat4(0.f)) {
                    clip[k] = glm::scale(glm::mat4(1.f), 1.f / grown.extents) *
                              glm::translate(glm::mat4(1.f), -grown.center) * roomToLocal[r];
                    for (int b = 0; b < beams; ++b) {
                        const glm::vec3 lo = beam[k][r][b].min(), hi = beam[k][r][b].max();
                        beamLo[k] = b == 0 ? lo : glm::min(beamLo[k], lo);
                        beamHi[k] = b == 0 ? hi : glm::max(beamHi[k], hi);
                    }
                }
                walled[k] = walled[k] || s != kAnywhere;
            }
        }
    }
    // Whether light k reaches a box (world space) that is within its range
    // as far as the rooms' walls go. `inRoom` caches the box in each room's
    // space (`haveRoom` bit r set once made) for the draw's other lights.
    bool PastWalls(int k, const Bounds& world, Bounds* inRoom, unsigned& haveRoom) const {
        if (!walled[k]) return true;
        for (int r = 0; r < roomCount; ++r) {
            if (side[k][r] == kAnywhere) continue;
            if (!(haveRoom & (1u << r))) {
                inRoom[r] = InRoomSpace(world, roomToLocal[r]);
                haveRoom |= 1u << r;
            }
            const Bounds& b = inRoom[r];
            const bool farSide = side[k][r] == kInside ? !b.Intersects(roomBox[r]) : WhollyWithin(b, roomBox[r]);
            if (farSide && std::none_of(beam[k][r], beam[k][r] + beamCount[k][r],
                                        [&](const Bounds& through) { return through.Intersects(world); }))
                return false;
        }
        return true;
    }
};

namespace {

// What a material's draw sets: objects given their own copies of one look
// (every box of a level has its own material) still go out together.
bool SameLook(const Material& a, const Material& b) {
    return &a == &b || (a.shader == b.shader && a.blend == b.blend && a.color == b.color && a.emission == b.emission &&
                        a.mainTexture == b.mainTexture && a.textureScale == b.textureScale &&
                        a.textureOffset == b.textureOffset);
}
uint64_t LookKey(const Material& m) {
    const float values[] = {m.color.r, m.color.g, m.color.b, m.color.a, m.emission.r, m.emission.g, m.emission.b,
                            m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y};
    uint64_t h = (uint64_t(m.shader) << 8 | uint64_t(m.blend)) ^ uint64_t(uintptr_t(m.mainTexture.get()));
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    }
    return h;
}

// The point lights (indices into the frame's candidates) that reach a box.
struct DrawLights {
    uint8_t count = 0;
    uint8_t index[4] = {0, 0, 0, 0};
    bool operator==(const DrawLights& o) const {
        return count == o.count && std::equal(index, index + count, o.index);
    }
};

}  // namespace

// ------------------------------------------------------------------ sprite lists

void SpriteList::Add(const SpriteVertex* v, size_t n, GLuint texture, bool alphaTexture,
                     const SpriteBatch& state) {
    if (n == 0) return;
    SpriteBatch b = state;
    b.texture = texture;
    b.alphaTexture = alphaTexture;
    if (batches.empty() || !batches.back().SameState(b)) {
        b.first = uint32_t(vertices.size());
        b.count = 0;
        batches.push_back(b);
    }
    vertices.insert(vertices.end(), v, v + n);
    batches.back().count += uint32_t(n);
}

void SpriteList::Quad(const glm::vec3 c[4], Rect uv, const glm::vec4& color, GLuint texture,
                      bool alphaTexture, const SpriteBatch& state) {
    const glm::vec2 t[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    const SpriteVertex v[6] = {{c[0], t[0], color}, {c[1], t[1], color}, {c[2], t[2], color},
                               {c[0], t[0], color}, {c[2], t[2], color}, {c[3], t[3], color}};
    Add(v, 6, texture, alphaTexture, state);
}

// ------------------------------------------------------------------ set-up

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!initialized_) return;
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.smoothVbo) glDeleteBuffers(1, &m.smoothVbo);
    }
    for (auto& [id, t] : targets_) FreeTarget(t);
    FreeTarget(screen_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (GlGeometry* g : {&dome_, &starField_}) {
        glDeleteVertexArrays(1, &g->vao);
        glDeleteBuffers(1, &g->vbo);
        glDeleteBuffers(1, &g->ibo);
    }
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteStorage_.id);
    glDeleteBuffers(1, &instanceStorage_.id);
    glDeleteTextures(1, &whiteTexture_);
}

bool GlRenderer::Init(std::string* error) {
    checkEachPass_ = !epoxy_is_desktop_gl();
    // The common variant up front, so a shader that does not build fails here;
    // the others are built when a draw first needs them.
    if (!LitProgram(kLitLighting, error) ||
        !sky_.Build("sky", kSkyVertex, kSkyFragment, error) || !sun_.Build("sun", kSunVertex, kSunFragment, error) ||
        !stars_.Build("stars", kStarVertex, kStarFragment, error) ||
        !outline_.Build("outline", kOutlineVertex, kOutlineFragment, error) ||
        !sprite_.Build("sprite", kSpriteVertex, kSpriteFragment, error) ||
        !spriteAlpha_.Build("sprite (alpha)", kSpriteVertex, kSpriteFragment, error, "#define ALPHA_TEXTURE\n") ||
        !spritePlain_.Build("sprite (plain)", kSpriteVertex, kSpriteFragment, error, "#define PLAIN\n") ||
        !spriteSoftDot_.Build("sprite (soft dot)", kSpriteVertex, kSpriteFragment, error, "#define SOFT_DOT\n") ||
        !spriteTrail_.Build("sprite (trail)", kSpriteVertex, kSpriteFragment, error,
                            "#define PLAIN\n#define SMOOTH_COLOR\n") ||
        !present_.Build("present", kPresentVertex, kPresentFragment, error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    BuildDome();
    // Desktop GL takes point sizes from the shader only when asked (ES always does).
    if (epoxy_is_desktop_gl()) glEnable(GL_PROGRAM_POINT_SIZE);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteStorage_.id);
    glGenBuffers(1, &instanceStorage_.id);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteStorage_.id);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = NewTexture(GL_RGBA8, GL_RGBA, 1, 1, white, GL_NEAREST);
    initialized_ = true;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

void GlRenderer::WarmUp() {
    GlTarget t;
    EnsureTarget(t, 4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, 4, 4);
    sky_.Use();
    glBindVertexArray(dome_.vao);
    glDrawElements(GL_TRIANGLES, dome_.count, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    uint8_t px[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // waits for the draw to finish
    FreeTarget(t);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ------------------------------------------------------------------ resources

void GlRenderer::FreeTarget(GlTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depthStencil) glDeleteRenderbuffers(1, &t.depthStencil);
    t = GlTarget{};
}

void GlRenderer::EnsureTarget(GlTarget& t, int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (t.fbo && t.width == w && t.height == h) return;
    FreeTarget(t);
    t.width = w;
    t.height = h;
    t.color = NewTexture(GL_RGBA8, GL_RGBA, w, h, nullptr, GL_LINEAR);
    glGenRenderbuffers(1, &t.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: an off-screen target of {}x{} is incomplete.", w, h);
}

GlTarget* GlRenderer::TargetFor(RenderTexture& rt) {
    GlTarget& t = targets_[rt.id()];
    EnsureTarget(t, rt.width, rt.height);
    return &t;
}

GLuint GlRenderer::TextureFor(const Texture2D& tex) {
    GpuTexture& g = textures_[tex.id()];
    if (g.id && g.version == tex.version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = tex.format() == TextureFormat::RGBA32;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, tex.width(), tex.height(), 0,
                 rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, tex.data().data());
    SetSampling(tex.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR,
                tex.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.version = tex.version();
    return g.id;
}

GLuint GlRenderer::SpriteTexture(const Sprite* s) {
    if (!s || !s->texture) return whiteTexture_;
    return TextureFor(*s->texture);
}

GlRenderer::GpuMesh* GlRenderer::MeshFor(const Mesh& m) {
    if (m.positions.empty() || m.indices.empty()) return nullptr;
    GpuMesh& g = meshes_[m.id()];
    if (g.vao && g.version == m.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const size_t n = m.positions.size();
    const bool hasNormals = m.normals.size() == n;
    std::vector<float> data(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = m.positions[i];
        const glm::vec3 nn = hasNormals ? m.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.f);
        float* v = &data[i * 8];
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z, v[6] = uv.x, v[7] = uv.y;
    }
    // The full list, then the coarser levels' (their ranges are shifted by the full list's size).
    std::vector<uint32_t> indices;
    indices.reserve(m.indices.size() + m.lodIndices().size());
    for (uint32_t i : m.indices) indices.push_back(i < n ? i : 0);
    if (!m.lods().empty()) indices.insert(indices.end(), m.lodIndices().begin(), m.lodIndices().end());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.version = m.version();
    g.smoothNormals = false;
    return &g;
}

GlRenderer::GpuMesh* GlRenderer::OutlineMeshFor(const Mesh& m) {
    GpuMesh* g = MeshFor(m);
    if (!g || g->smoothNormals) return g;
    const size_t n = m.positions.size();
    // Outlines push vertices along normals averaged over coincident
    // positions, so hard-edged meshes (boxes) do not split at corners.
    // Only outlined meshes need them, made when first outlined; coincident
    // vertices are found by sorting them by position to a tenth of a millimetre.
    const bool hasNormals = m.normals.size() == n;
    auto normal = [&](size_t i) { return hasNormals ? m.normals[i] : glm::vec3(0, 1, 0); };
    std::vector<std::pair<glm::ivec3, uint32_t>> byPosition(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = m.positions[i];
        byPosition[i] = {{int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)), int(std::lround(p.z * 1e4f))},
                         uint32_t(i)};
    }
    auto less = [](const glm::ivec3& a, const glm::ivec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    std::sort(byPosition.begin(), byPosition.end(), [&](auto& a, auto& b) { return less(a.first, b.first); });
    std::vector<glm::vec3> smooth(n);
    for (size_t run = 0; run < n;) {
        size_t end = run;
        glm::vec3 sum(0.f);
        for (; end < n && byPosition[end].first == byPosition[run].first; ++end) sum += normal(byPosition[end].second);
        const float len = glm::length(sum);
        for (size_t k = run; k < end; ++k) {
            const uint32_t i = byPosition[k].second;
            smooth[i] = len > 1e-6f ? sum / len : normal(i);
        }
        run = end;
    }
    if (!g->smoothVbo) glGenBuffers(1, &g->smoothVbo);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->smoothVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(glm::vec3)), smooth.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrSmoothNormal);
    glVertexAttribPointer(kAttrSmoothNormal, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
    g->smoothNormals = true;
    return g;
}

void GlRenderer::ForgetTexture(uint64_t id) {
    whiteTexels_.erase(id);
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

void GlRenderer::ForgetRenderTexture(uint64_t id) {
    auto it = targets_.find(id);
    if (it == targets_.end()) return;
    FreeTarget(it->second);
    targets_.erase(it);
}

void GlRenderer::ForgetMesh(uint64_t id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    if (it->second.smoothVbo) glDeleteBuffers(1, &it->second.smoothVbo);
    meshes_.erase(it);
}

// ------------------------------------------------------------------ frame

void GlRenderer::DrawFrame(int width, int height) {
    drawCalls_ = 0;
    meshTriangles_ = 0;
    pointLitDraws_ = 0;
    PrepareInterface();
    EnsureTarget(screen_, width, height);
    bool drewScreen = false;
    for (Camera* cam : Camera::allCameras()) {
        if (cam->targetTexture) {
            RenderCamera(*cam);
            CheckPass("render-texture camera");
        } else {
            DrawCamera(*cam, screen_);
            CheckPass("camera");
            drewScreen = true;
        }
    }
    if (!drewScreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
        glViewport(0, 0, screen_.width, screen_.height);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    DrawOverlay(screen_);
    CheckPass("interface");
    ++framesDrawn_;
    lastDrawCalls_ = drawCalls_;
    lastMeshTriangles_ = meshTriangles_;
    lastPointLitDraws_ = pointLitDraws_;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        static int reported = 0;
        if (reported++ < 3) Log::Error("Renderer: GL error {} during a frame.", e);
    }
}

void GlRenderer::Present(int windowWidth, int windowHeight) {
    if (!screen_.fbo) return;
    // A triangle over the window sampling the target, with a program of our
    // own: the driver's blit uses internal shaders that a software driver
    // compiles anew in every process (tens of ms in the first frame), while
    // ours come from its shader cache.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const bool same = windowWidth == screen_.width && windowHeight == screen_.height;
    if (!same && !presentScaled_.built() && !presentScaledFailed_) {
        std::string why;
        if (!presentScaled_.Build("present (scaled)", kPresentVertex, kPresentFragment, &why, "#define SCALED\n")) {
            presentScaledFailed_ = true;
            Log::Error("Renderer: {}; the window shows the frame unscaled.", why);
        }
    }
    GlProgram& program = same || !presentScaled_.built() ? present_ : presentScaled_;
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, screen_.color);
    glUniform1i(program.Loc("uTexture"), 0);
    glUniform2f(program.Loc("uWindowSize"), float(std::max(windowWidth, 1)), float(std::max(windowHeight, 1)));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Left bound, the target's texture kept its old pixels through a next
    // frame that only clears it (read back and shown stale on llvmpipe).
    glBindTexture(GL_TEXTURE_2D, 0);
    CheckPass("present");
}

// On an ES context every pass is checked, so a call outside the ES 3.0
// subset is reported by the pass that made it (and fails a run that expects
// no errors); desktop runs keep to the one check per frame.
void GlRenderer::CheckPass(const char* pass) {
    if (!checkEachPass_) return;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        Log::Error("Renderer: GL error 0x{:04X} in the {} pass on OpenGL ES.", unsigned(e), pass);
}

bool GlRenderer::ReadScreen(std::vector<uint8_t>& rgb, int& width, int& height) {
    if (!screen_.fbo || framesDrawn_ == 0) return false;
    width = screen_.width;
    height = screen_.height;
    // RGBA is the one read format every GL and GLES context must accept.
    rgb.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i)
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgb[i * 4 + c];
    rgb.resize(size_t(width) * height * 3);
    return true;
}

bool GlRenderer::RenderCamera(Camera& camera) {
    if (RenderTexture* rt = camera.targetTexture) {
        GlTarget* t = TargetFor(*rt);
        DrawCamera(camera, *t);
        return true;
    }
    EnsureTarget(screen_, Screen::width(), Screen::height());
    DrawCamera(camera, screen_);
    return true;
}

bool GlRenderer::ReadPixels(RenderTexture* source, int x, int y, int w, int h, Texture2D& dst, int dx,
                            int dy) {
    GlTarget* t = source ? TargetFor(*source) : &screen_;
    if (!t->fbo) {
        Log::Warning("Texture2D.ReadPixels: nothing has been drawn yet.");
        return false;
    }
    // Keep the copy inside both the source and the destination.
    if (x < 0) w += x, dx -= x, x = 0;
    if (y < 0) h += y, dy -= y, y = 0;
    if (dx < 0) w += dx, x -= dx, dx = 0;
    if (dy < 0) h += dy, y -= dy, dy = 0;
    w = std::min({w, t->width - x, dst.width() - dx});
    h = std::min({h, t->height - y, dst.height() - dy});
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const int c = dst.channels();
    auto& out = dst.data();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t* s = &rgba[(size_t(row) * w + col) * 4];
            uint8_t* d = &out[((size_t(dy) + row) * dst.width() + dx + col) * c];
            std::copy_n(s, c, d);
        }
    return true;
}

// ------------------------------------------------------------------ 3D

void GlRenderer::DrawCamera(Camera& cam, GlTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const glm::vec4 bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    // glClearDepth is desktop-only; ES names it glClearDepthf.
    if (epoxy_is_desktop_gl())
        glClearDepth(1.0);
    else
        glClearDepthf(1.f);
    glClearStencil(0);
    RenderSettings& settings = RenderSettings::active();
    // The sky's dome reaches every pixel no opaque surface covers, so a view
    // with it skips the colour clear: one full-screen fill fewer (about 5 %
    // of the apron's frame on the software rasteriser).
    const bool sky = cam.clearWithSky && settings.skybox && settings.skybox->shader == ShaderKind::Sky;
    glClear((sky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const glm::mat4 viewProj = cam.projectionMatrix() * cam.viewMatrix();

    FrameLights lights;
    const Light* sun = nullptr;
    const glm::vec3 camPos = cam.transform().position();
    const Frustum frustum(viewProj);
    std::vector<std::pair<float, const Light*>>& points = pointScratch_;
    points.clear();
    for (const Light* l : ComponentRegistry<Light>::All()) {
        if (!l->isActiveAndEnabled()) continue;
        if (l->type == LightType::Directional) {
            if (!sun || l->intensity > sun->intensity) sun = l;
        } else {
            const glm::vec3 at = l->transform().position();
            if (frustum.Visible({at, glm::vec3(std::max(l->range, 1e-3f))}))
                points.push_back({glm::distance(at, camPos), l});
        }
    }
    if (sun) {
        lights.direction = -sun->transform().forward();
        lights.color = glm::vec3(sun->color) * sun->intensity;
    } else {
        // No light in the scene: a soft light from above keeps shapes readable.
        lights.direction = glm::normalize(glm::vec3(-0.3f, 0.8f, 0.45f));
        lights.color = glm::vec3(0.65f);
    }
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, l] : points) {
        if (lights.candidateCount == FrameLights::kCandidates) break;
        lights.position[lights.candidateCount] = glm::vec4(l->transform().position(), std::max(l->range, 1e-3f));
        lights.pointColor[lights.candidateCount] = glm::vec3(l->color) * l->intensity;
        ++lights.candidateCount;
    }
    lights.StopAtWalls();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    const float pixelsPerUnit =
        0.5f * float(target.height) / std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.f, 179.f)) * 0.5f);
    DrawMeshes(cam, viewProj, pixelsPerUnit, lights, false);
    // The sky sits at the far plane and is shaded only where no opaque
    // geometry is; before the outlines, which draw over it.
    if (sky) DrawSky(cam, viewProj, target);
    DrawOutlines(cam, viewProj, target);
    DrawMeshes(cam, viewProj, pixelsPerUnit, lights, true);
    DrawWorldCanvases(cam, viewProj, target);
    DrawEffects(cam, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace {

// Unit directions, rings by elevation from straight down to straight up,
// packed towards the horizon (where the gradient changes fastest): a
// colour worked out at the vertices stays within a fraction of a level of
// the exact gradient everywhere.
void DomeMesh(std::vector<float>& positions, std::vector<uint32_t>& indices) {
    constexpr int kRings = 24, kSegments = 32;  // rings per half, segments around
    constexpr float kPi = 3.14159265358979f;
    for (int r = -kRings; r <= kRings; ++r) {
        const float t = float(std::abs(r)) / float(kRings);
        const float elevation = float(r < 0 ? -1 : 1) * 0.5f * kPi * t * t * t;
        for (int sgm = 0; sgm <= kSegments; ++sgm) {
            const float a = 2.f * kPi * float(sgm) / float(kSegments);
            positions.insert(positions.end(), {std::cos(elevation) * std::cos(a), std::sin(elevation),
                                               std::cos(elevation) * std::sin(a)});
        }
    }
    const uint32_t row = kSegments + 1;
    for (uint32_t r = 0; r < uint32_t(2 * kRings); ++r)
        for (uint32_t sgm = 0; sgm < uint32_t(kSegments); ++sgm) {
            const uint32_t i = r * row + sgm;
            indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
}

// The night sky's stars: cells of a fine grid of directions, a few of them
// lit (as many as the density asks), each a point at its cell's centre.
// Brightness varies by star and fades towards the horizon.
void StarField(float density, std::vector<float>& out) {
    constexpr int kCells = 220;
    auto fract = [](float v) { return v - std::floor(v); };
    auto hash = [&](glm::vec3 p) {
        p = glm::vec3(fract(p.x * 443.897f), fract(p.y * 441.423f), fract(p.z * 437.195f));
        p += glm::dot(p, glm::vec3(p.y, p.z, p.x) + 19.19f);
        return fract((p.x + p.y) * p.z);
    };
    const float threshold = 1.f - 0.02f * std::clamp(density, 0.f, 1.f);
    const float cell = 1.f / float(kCells);
    for (int i = -kCells; i < kCells; ++i)
        for (int k = -kCells; k < kCells; ++k) {
            // The heights at which the upper half of the unit sphere crosses this column.
            const float x0 = float(i) * cell, x1 = x0 + cell, z0 = float(k) * cell, z1 = z0 + cell;
            const float nearX = (x0 <= 0 && x1 >= 0) ? 0.f : std::min(x0 * x0, x1 * x1);
            const float nearZ = (z0 <= 0 && z1 >= 0) ? 0.f : std::min(z0 * z0, z1 * z1);
            const float farSq = std::max(x0 * x0, x1 * x1) + std::max(z0 * z0, z1 * z1);
            if (nearX + nearZ > 1.f) continue;
            const float yLow = std::sqrt(std::max(1.f - farSq, 0.f)), yHigh = std::sqrt(1.f - nearX - nearZ);
            for (int j = int(std::floor(yLow * float(kCells))); j <= int(std::floor(yHigh * float(kCells))); ++j) {
                const glm::vec3 c{float(i), float(j), float(k)};
                if (hash(c) <= threshold) continue;
                const glm::vec3 dir = glm::normalize((c + 0.5f) / float(kCells));
                if (dir.y <= 0.f) continue;
                const float fade = glm::smoothstep(0.f, 0.15f, dir.y);
                out.insert(out.end(), {dir.x, dir.y, dir.z, fade * (0.6f + 0.4f * hash(c + 7.f))});
            }
        }
}

}  // namespace

void GlRenderer::BuildDome() {
    std::vector<float> positions;
    std::vector<uint32_t> indices;
    DomeMesh(positions, indices);
    glGenVertexArrays(1, &dome_.vao);
    glGenBuffers(1, &dome_.vbo);
    glGenBuffers(1, &dome_.ibo);
    glBindVertexArray(dome_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dome_.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dome_.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    dome_.count = GLsizei(indices.size());
}

void GlRenderer::EnsureStars(float density) {
    if (starField_.vao && starDensity_ == density) return;
    std::vector<float> stars;
    StarField(density, stars);
    if (!starField_.vao) {
        glGenVertexArrays(1, &starField_.vao);
        glGenBuffers(1, &starField_.vbo);
    }
    glBindVertexArray(starField_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, starField_.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stars.size() * sizeof(float)), stars.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    starField_.count = GLsizei(stars.size() / 4);
    starDensity_ = density;
}

void GlRenderer::DrawSky(const Camera& cam, const glm::mat4& viewProj, const GlTarget& target) {
    const Material& m = *RenderSettings::active().skybox;
    glm::vec3 sunDir = m.sunDirection;
    for (const Light* l : ComponentRegistry<Light>::All())
        if (l->isActiveAndEnabled() && l->type == LightType::Directional) {
            sunDir = -l->transform().forward();
            break;
        }
    // The programs drop the camera's position (directions have w = 0) and
    // put every vertex on the far plane.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.Use();
    glUniformMatrix4fv(sky_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform4fv(sky_.Loc("uTop"), 1, glm::value_ptr(m.skyTop));
    glUniform4fv(sky_.Loc("uHorizon"), 1, glm::value_ptr(m.skyHorizon));
    glUniform4fv(sky_.Loc("uBottom"), 1, glm::value_ptr(m.skyBottom));
    glBindVertexArray(dome_.vao);
    glDrawElements(GL_TRIANGLES, dome_.count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    if (m.sunDisc && glm::length(sunDir) > 1e-6f) {
        // Wide enough for the glow (under half a colour level beyond 23 degrees).
        const glm::vec3 d = glm::normalize(sunDir);
        const glm::vec3 side = std::abs(d.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const float reach = std::tan(glm::radians(25.f));
        const glm::vec3 right = glm::normalize(glm::cross(d, side)) * reach;
        const glm::vec3 up = glm::normalize(glm::cross(right, d)) * reach;
        sun_.Use();
        glUniformMatrix4fv(sun_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(sun_.Loc("uSunDirection"), 1, glm::value_ptr(d));
        glUniform3fv(sun_.Loc("uSunRight"), 1, glm::value_ptr(right));
        glUniform3fv(sun_.Loc("uSunUp"), 1, glm::value_ptr(up));
        glUniform4fv(sun_.Loc("uSunColor"), 1, glm::value_ptr(m.sunColor));
        glUniform1f(sun_.Loc("uCosSize"), std::cos(m.sunSize));
        SetBlend(BlendMode::Transparent);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls_;
    }
    if (m.stars) {
        EnsureStars(m.starDensity);
        // A star spans 1/220 of a radian each side of its centre, as seen by this camera.
        const float pixelsPerRadian =
            0.5f * float(target.height) / std::tan(glm::radians(std::max(cam.fieldOfView, 1.f)) * 0.5f);
        stars_.Use();
        glUniformMatrix4fv(stars_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1f(stars_.Loc("uPointSize"), std::max(2.f * pixelsPerRadian / 220.f, 1.f));
        SetBlend(BlendMode::Additive);
        glBindVertexArray(starField_.vao);
        glDrawArrays(GL_POINTS, 0, starField_.count);
        ++drawCalls_;
    }
    glBindVertexArray(0);
    SetBlend(BlendMode::Opaque);
    glDepthMask(GL_TRUE);
}

GlProgram* GlRenderer::LitProgram(unsigned variant, std::string* error) {
    GlProgram& p = lit_[variant];
    if (p.built()) return &p;
    if (litFailed_ & (uint64_t(1) << variant)) return nullptr;
    std::string why;
    const std::string defines = LitDefines(variant);
    if (!p.Build("lit", kLitVertex, kLitFragment, &why, defines.c_str())) {
        litFailed_ |= uint64_t(1) << variant;
        Log::Error("Renderer: a lit shader variant ({}) does not build: {}", variant, why);
        if (error) *error = why;
        return nullptr;
    }
    LitLocations& l = litLoc_[variant];
    l.modelViewProj = p.Loc("uModelViewProj");
    l.model = p.Loc("uModel");
    l.normalMatrix = p.Loc("uNormalMatrix");
    l.uvTransform = p.Loc("uUvTransform");
    l.lightDirection = p.Loc("uLightDirection");
    l.lightColor = p.Loc("uLightColor");
    l.ambient = p.Loc("uAmbient");
    l.pointCount = p.Loc("uPointCount");
    l.pointPosition = p.Loc("uPointPosition");
    l.pointColor = p.Loc("uPointColor");
    l.pointRoom = p.Loc("uPointRoom");
    l.pointBeamMin = p.Loc("uPointBeamMin");
    l.pointBeamMax = p.Loc("uPointBeamMax");
    l.cameraPosition = p.Loc("uCameraPosition");
    l.fogColor = p.Loc("uFogColor");
    l.fogDensity = p.Loc("uFogDensity");
    l.color = p.Loc("uColor");
    l.emission = p.Loc("uEmission");
    l.viewProj = p.Loc("uViewProj");
    p.Use();
    glUniform1i(p.Loc("uTexture"), 0);
    return &p;
}

// The bound mesh's instance attributes, from the given instance of the pass's copies on.
void GlRenderer::PointInstances(size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceStorage_.id);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const uintptr_t base = uintptr_t(instanceOffset_) + firstInstance * size_t(stride);
    for (GLuint k = 0; k < 7; ++k) {
        const GLuint attr = k < 4 ? kAttrInstanceModel + k : kAttrInstanceNormal + (k - 4);
        const uintptr_t offset = base + (k < 4 ? k * 4 : 16 + (k - 4) * 3) * sizeof(float);
        glEnableVertexAttribArray(attr);
        glVertexAttribPointer(attr, k < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(attr, 1);
    }
}

void GlRenderer::DrawMeshes(Camera& cam, const glm::mat4& viewProj, float pixelsPerUnit,
                            const FrameLights& lights, bool transparent) {
    struct Draw {
        float depth;
        unsigned variant;
        const MeshRenderer* renderer;
        const MeshRenderer::WorldPose* pose;
        const Material* material;
        uint64_t look;  // LookKey of the material
        GpuMesh* mesh;
        SubMesh sub;
        bool cull;  // closed mesh seen from outside
        DrawLights points;
    };
    static const std::shared_ptr<Material> kDefault = Material::Create("Default-Material");
    static const std::vector<MeshRenderer*> kNoRenderers;
    const Frustum frustum(viewProj);
    const glm::vec3 camPos = cam.transform().position();
    const RenderSettings& settings = RenderSettings::active();
    // Both passes' draws are found in the opaque one (one walk over the
    // renderers); the transparent pass takes the ones set aside for it.
    static std::vector<Draw> pool, setAside;  // kept for their capacity
    std::vector<Draw>& draws = transparent ? setAside : pool;
    if (!transparent) {
        draws.clear();
        setAside.clear();
    }
    const ClosedRooms rooms(frustum, camPos);
    for (MeshRenderer* mr : transparent ? kNoRenderers : ComponentRegistry<MeshRenderer>::All()) {
        if (!mr->mesh || !mr->isActiveAndEnabled() || !InMask(cam.cullingMask, mr->gameObject().layer))
            continue;
        const Mesh& mesh = *mr->mesh;
        const MeshRenderer::WorldPose& pose = mr->worldPose();
        const glm::mat4& model = pose.model;
        const Bounds& wb = pose.bounds;
        if (!frustum.Visible(wb) || rooms.Hide(wb)) continue;
        GpuMesh* gm = MeshFor(mesh);
        if (!gm) continue;
        // Small on screen: a coarser level (its ranges follow the full index list).
        int lod = 0;
        if (!mesh.lods().empty()) {
            const glm::mat3 basis(model);
            const float scale = std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])});
            const glm::vec3 gap = glm::max(glm::abs(camPos - wb.center) - wb.extents, glm::vec3(0.f));
            lod = ChooseLod(mesh, scale, glm::length(gap), pixelsPerUnit, mr->lodDrawn);
            mr->lodDrawn = uint8_t(lod);
        }
        const auto& mats = mr->sharedMaterials();
        // From inside a solid (a cabin built as one box) its back faces are
        // what shows; see-through solids keep showing their far side.
        const bool closedOutside = mr->mesh->closed && !wb.Contains(camPos);
        // The nearest lights (to the camera) whose reach touches the bounds.
        DrawLights near;
        Bounds inRoom[FrameLights::kRooms];
        unsigned haveRoom = 0;
        for (int k = 0; k < lights.candidateCount && near.count < 4; ++k) {
            if (DistanceSquared(glm::vec3(lights.position[k]), wb) < lights.position[k].w * lights.position[k].w &&
                lights.PastWalls(k, wb, inRoom, haveRoom))
                near.index[near.count++] = uint8_t(k);
        }
        for (size_t i = 0; i < mr->mesh->subMeshCount(); ++i) {
            const Material* mat = mats.empty() ? kDefault.get() : mats[std::min(i, mats.size() - 1)].get();
            if (!mat) mat = kDefault.get();
            const bool seeThrough = mat->blend != BlendMode::Opaque;
            const bool cull = closedOutside && !seeThrough;
            unsigned variant = (mat->mainTexture ? kLitTexture : 0u) | (settings.fog ? kLitFog : 0u);
            if (mat->shader == ShaderKind::Lit)
                variant |= kLitLighting | (cull ? 0u : kLitTwoSided) | (near.count ? kLitPoints : 0u);
            SubMesh sub = mesh.GetSubMesh(i);
            if (lod > 0) {
                sub = mesh.lods()[size_t(lod) - 1].subMeshes[i];
                sub.indexStart += uint32_t(mesh.indices.size());
            }
            (seeThrough ? setAside : draws)
                .push_back(
                    {glm::distance(wb.center, camPos), variant, mr, &pose, mat, LookKey(*mat), gm, sub, cull, near});
        }
    }
    if (draws.empty()) return;
    if (transparent) {
        std::stable_sort(draws.begin(), draws.end(),
                         [](const Draw& a, const Draw& b) { return a.depth > b.depth; });
    } else {
        // Opaque: by program and look (fewer state changes), then mesh,
        // then front to back so nearer surfaces hide the rest before they are shaded.
        std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
            if (a.variant != b.variant) return a.variant < b.variant;
            if (a.look != b.look) return a.look < b.look;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.sub.indexStart != b.sub.indexStart) return a.sub.indexStart < b.sub.indexStart;
            if (a.cull != b.cull) return a.cull < b.cull;
            if (a.depth != b.depth) return a.depth < b.depth;
            return a.renderer < b.renderer;
        });
    }

    glActiveTexture(GL_TEXTURE0);
    if (transparent)
        glDepthMask(GL_FALSE);
    else
        SetBlend(BlendMode::Opaque);
    // Opaque copies of one mesh range with one look, lights and facing
    // go out as one instanced draw (each draw has a fixed cost in the driver).
    // groupEnds: where each group of draws ends; the copies' matrices go to
    // the instance buffer once for the pass.
    const auto mirrored = [](const Draw& d) { return d.cull && glm::determinant(glm::mat3(d.pose->model)) < 0.f; };
    const auto sameGroup = [&](const Draw& a, const Draw& b) {
        return a.variant == b.variant && SameLook(*a.material, *b.material) && a.mesh == b.mesh &&
               a.sub.indexStart == b.sub.indexStart && a.sub.indexCount == b.sub.indexCount && a.cull == b.cull &&
               a.points == b.points && mirrored(a) == mirrored(b);
    };
    static std::vector<size_t> groupEnds;  // kept for its capacity
    groupEnds.clear();
    std::vector<float>& instances = instanceScratch_;
    instances.clear();
    for (size_t i = 0; i < draws.size();) {
        size_t end = i + 1;
        if (!transparent)
            while (end < draws.size() && sameGroup(draws[i], draws[end])) ++end;
        for (size_t k = i; end - i > 1 && k < end; ++k) {
            const glm::mat4& m = draws[k].pose->model;
            const glm::mat3& n = draws[k].pose->normal;
            instances.insert(instances.end(), glm::value_ptr(m), glm::value_ptr(m) + 16);
            instances.insert(instances.end(), glm::value_ptr(n), glm::value_ptr(n) + 9);
        }
        groupEnds.push_back(end);
        i = end;
    }
    if (!instances.empty())
        instanceOffset_ = Stream(instanceStorage_, instances.data(), GLsizeiptr(instances.size() * sizeof(float)));
    size_t nextInstance = 0;  // the next group's first copy in the instance buffer
    const LitLocations* loc = nullptr;
    unsigned lastVariant = kLitVariants;
    const Material* lastMaterial = nullptr;
    const GpuMesh* lastMesh = nullptr;
    DrawLights lastLights;
    int cullState = -1;  // -1 unknown, 0 off, 1 back faces, 2 back faces of a mirrored model
    for (size_t g = 0, at = 0; g < groupEnds.size(); at = groupEnds[g++]) {
        const Draw& d = draws[at];
        const GLsizei count = GLsizei(groupEnds[g] - at);
        const size_t firstInstance = nextInstance;
        if (count > 1) nextInstance += size_t(count);
        const unsigned variant = d.variant | (count > 1 ? kLitInstanced : 0u);
        if (variant != lastVariant) {
            GlProgram* program = LitProgram(variant, nullptr);
            if (!program) continue;
            program->Use();
            loc = &litLoc_[variant];
            // The frame's values, set for each program as the pass first uses it.
            glUniform3fv(loc->lightDirection, 1, glm::value_ptr(lights.direction));
            glUniform3fv(loc->lightColor, 1, glm::value_ptr(lights.color));
            glUniform3fv(loc->ambient, 1, glm::value_ptr(glm::vec3(settings.ambientLight)));
            glUniform3fv(loc->cameraPosition, 1, glm::value_ptr(camPos));
            glUniform3fv(loc->fogColor, 1, glm::value_ptr(glm::vec3(settings.fogColor)));
            glUniform1f(loc->fogDensity, settings.fogDensity);
            if (count > 1) glUniformMatrix4fv(loc->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            lastVariant = variant;
            lastMaterial = nullptr;
            lastLights = DrawLights{};
            lastLights.count = 255;  // none set yet
        }
        const glm::mat4& model = d.pose->model;
        const glm::mat3 basis(model);
        if (count == 1) {
            glUniformMatrix4fv(loc->modelViewProj, 1, GL_FALSE, glm::value_ptr(viewProj * model));
            if (d.variant & (kLitPoints | kLitFog))
                glUniformMatrix4fv(loc->model, 1, GL_FALSE, glm::value_ptr(model));
            if (d.variant & kLitLighting)
                glUniformMatrix3fv(loc->normalMatrix, 1, GL_FALSE, glm::value_ptr(d.pose->normal));
        }
        if ((d.variant & kLitPoints) && !(d.points == lastLights)) {
            glm::vec4 position[4];
            glm::vec3 color[4], beamLo[4], beamHi[4];
            glm::mat4 clip[4];
            for (int k = 0; k < d.points.count; ++k) {
                const int c = d.points.index[k];
                position[k] = lights.position[c];
                color[k] = lights.pointColor[c];
                clip[k] = lights.clip[c];
                beamLo[k] = lights.beamLo[c];
                beamHi[k] = lights.beamHi[c];
            }
            glUniform1i(loc->pointCount, d.points.count);
            glUniform4fv(loc->pointPosition, d.points.count, glm::value_ptr(position[0]));
            glUniform3fv(loc->pointColor, d.points.count, glm::value_ptr(color[0]));
            glUniformMatrix4fv(loc->pointRoom, d.points.count, GL_FALSE, glm::value_ptr(clip[0]));
            glUniform3fv(loc->pointBeamMin, d.points.count, glm::value_ptr(beamLo[0]));
            glUniform3fv(loc->pointBeamMax, d.points.count, glm::value_ptr(beamHi[0]));
            lastLights = d.points;
        }
        // A negative scale turns the winding inside out.
        const int cull = d.cull ? (glm::determinant(basis) < 0.f ? 2 : 1) : 0;
        if (cull != cullState) {
            if (cull == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                if (cullState <= 0) glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glFrontFace(cull == 2 ? GL_CW : GL_CCW);
            }
            cullState = cull;
        }
        if (!lastMaterial || !SameLook(*d.material, *lastMaterial)) {
            const Material& m = *d.material;
            glUniform4fv(loc->color, 1, glm::value_ptr(m.color));
            glUniform3fv(loc->emission, 1, glm::value_ptr(m.emission));
            if (m.mainTexture) {
                glUniform4f(loc->uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                            m.textureOffset.y);
                glBindTexture(GL_TEXTURE_2D, TextureFor(*m.mainTexture));
            }
            if (transparent) SetBlend(m.blend);
            lastMaterial = d.material;
        }
        if (d.mesh != lastMesh) {
            glBindVertexArray(d.mesh->vao);
            lastMesh = d.mesh;
        }
        const void* first = reinterpret_cast<void*>(uintptr_t(d.sub.indexStart) * sizeof(uint32_t));
        if (count > 1) {
            PointInstances(firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(d.sub.indexCount), GL_UNSIGNED_INT, first, count);
        } else {
            glDrawElements(GL_TRIANGLES, GLsizei(d.sub.indexCount), GL_UNSIGNED_INT, first);
        }
        ++drawCalls_;
        if (d.variant & kLitPoints) ++pointLitDraws_;
        meshTriangles_ += int(d.sub.indexCount / 3) * count;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
}

void GlRenderer::DrawOutlines(Camera& cam, const glm::mat4& viewProj, const GlTarget& target) {
    std::vector<std::pair<const Outline*, std::vector<MeshRenderer*>>> work;
    for (const Outline* o : ComponentRegistry<Outline>::All()) {
        if (!o->isActiveAndEnabled()) continue;
        std::vector<MeshRenderer*> rs;
        for (MeshRenderer* mr : o->gameObject().GetComponentsInChildren<MeshRenderer>())
            if (mr->mesh && mr->isActiveAndEnabled() && InMask(cam.cullingMask, mr->gameObject().layer))
                rs.push_back(mr);
        if (!rs.empty()) work.push_back({o, std::move(rs)});
    }
    if (work.empty()) return;
    outline_.Use();
    glUniformMatrix4fv(outline_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform2f(outline_.Loc("uViewport"), float(target.width), float(target.height));
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    auto drawAll = [&](const std::vector<MeshRenderer*>& rs, float width) {
        glUniform1f(outline_.Loc("uWidth"), width);
        for (MeshRenderer* mr : rs) {
            GpuMesh* gm = OutlineMeshFor(*mr->mesh);
            if (!gm) continue;
            const MeshRenderer::WorldPose& pose = mr->worldPose();
            glUniformMatrix4fv(outline_.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(pose.model));
            glUniformMatrix3fv(outline_.Loc("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(pose.normal));
            glBindVertexArray(gm->vao);
            glDrawElements(GL_TRIANGLES, GLsizei(mr->mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
    };
    // Widths are given for a 1080-pixel-high view and scale with the target.
    const float scale = float(target.height) / 1080.f;
    for (auto& [o, rs] : work) {
        // Mark the silhouette, then draw the widened shape outside it.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glDisable(GL_BLEND);
        drawAll(rs, 0.f);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        SetBlend(BlendMode::Transparent);
        glUniform4fv(outline_.Loc("uColor"), 1, glm::value_ptr(o->outlineColor));
        drawAll(rs, std::max(o->outlineWidth, 0.f) * scale);
    }
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
}

void GlRenderer::DrawEffects(Camera& cam, const glm::mat4& viewProj) {
    SpriteList& list = effects_;
    list.Clear();
    const glm::mat4 invView = glm::inverse(cam.viewMatrix());
    const glm::vec3 right(invView[0]), up(invView[1]);
    const glm::vec3 camPos = cam.transform().position();
    SpriteBatch state;
    for (const ParticleSystem* ps : ComponentRegistry<ParticleSystem>::All()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 ||
            !InMask(cam.cullingMask, ps->gameObject().layer))
            continue;
        state.blend = ps->rendering.blend == BlendMode::Opaque ? BlendMode::Transparent : ps->rendering.blend;
        // Without a texture of its own, the soft dot is worked out per pixel:
        // reading its picture was a quarter of the particles' raster work.
        state.softDot = !ps->rendering.texture;
        state.smoothColor = false;
        const GLuint tex = ps->rendering.texture ? TextureFor(*ps->rendering.texture) : 0;
        const float scale = ps->transform().lossyScale().y;
        for (const auto& p : ps->particles()) {
            const glm::vec3 c = ps->WorldPosition(p);
            const float h = p.size() * 0.5f * scale;
            const glm::vec3 corners[4] = {c - right * h - up * h, c + right * h - up * h,
                                          c + right * h + up * h, c - right * h + up * h};
            list.Quad(corners, {0, 0, 1, 1}, p.color(), tex, false, state);
        }
    }
    const float now = Time::time();
    for (const TrailRenderer* tr : ComponentRegistry<TrailRenderer>::All()) {
        if (!tr->isActiveAndEnabled() || tr->positionCount() < 2 ||
            !InMask(cam.cullingMask, tr->gameObject().layer))
            continue;
        state.blend = tr->blend == BlendMode::Opaque ? BlendMode::Transparent : tr->blend;
        state.softDot = false;
        state.smoothColor = true;  // from the head's colour to the end's
        const auto& pts = tr->points();
        const size_t n = pts.size();
        auto edge = [&](size_t i, glm::vec3& l, glm::vec3& r, glm::vec4& color) {
            const glm::vec3 prev = pts[i > 0 ? i - 1 : i].position,
                            next = pts[i + 1 < n ? i + 1 : i].position;
            glm::vec3 dir = next - prev;
            if (glm::length(dir) < 1e-6f) dir = up;
            glm::vec3 side = glm::cross(dir, camPos - pts[i].position);
            const float len = glm::length(side);
            side = len > 1e-6f ? side / len : right;
            // Age 0 at the head (newest point), 1 at the end of the trail's time.
            const float age = tr->time > 0 ? std::clamp((now - pts[i].time) / tr->time, 0.f, 1.f) : 1.f;
            const float w = glm::mix(tr->startWidth, tr->endWidth, age) * 0.5f;
            l = pts[i].position - side * w;
            r = pts[i].position + side * w;
            color = glm::mix(tr->startColor, tr->endColor, age);
        };
        for (size_t i = 0; i + 1 < n; ++i) {
            glm::vec3 l0, r0, l1, r1;
            glm::vec4 c0, c1;
            edge(i, l0, r0, c0);
            edge(i + 1, l1, r1, c1);
            const SpriteVertex v[6] = {{l0, {0, 0}, c0}, {r0, {1, 0}, c0}, {r1, {1, 1}, c1},
                                       {l0, {0, 0}, c0}, {r1, {1, 1}, c1}, {l1, {0, 1}, c1}};
            list.Add(v, 6, 0, false, state);  // the trail program samples nothing
        }
    }
    if (!list.vertices.empty()) DrawSprites(list, viewProj, true);
}

GLsizeiptr GlRenderer::Stream(StreamStorage& s, const void* data, GLsizeiptr bytes) {
    constexpr GLsizeiptr kMinStorage = 64 * 1024, kMaxGrowth = 4 * 1024 * 1024;
    if (s.frame != framesDrawn_) {
        s.frame = framesDrawn_;
        s.used = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.id);
    if (s.used + bytes > s.size) {
        // Grown while a frame needs more (the old storage stays with the
        // draws made from it); past a few MB, as by many render-texture
        // draws between frames, it starts over from the beginning instead.
        if (bytes > s.size || s.size < kMaxGrowth) {
            s.size = std::max({2 * s.size, 2 * bytes, kMinStorage});
            glBufferData(GL_ARRAY_BUFFER, s.size, nullptr, GL_STREAM_DRAW);
        }
        s.used = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, s.used, bytes, data);
    const GLsizeiptr at = s.used;
    s.used += bytes;
    return at;
}

void GlRenderer::DrawSprites(const SpriteList& list, const glm::mat4& matrix, bool depthTest) {
    if (list.vertices.empty()) return;
    glBindVertexArray(spriteVao_);
    const GLint base = GLint(Stream(spriteStorage_, list.vertices.data(),
                                    GLsizeiptr(list.vertices.size() * sizeof(SpriteVertex))) /
                             GLsizeiptr(sizeof(SpriteVertex)));

    // A program keeps its uniforms: each is set when a batch first needs
    // that program and only when they differ from what it last had.
    GlProgram* const programs[5] = {&sprite_, &spriteAlpha_, &spritePlain_, &spriteSoftDot_, &spriteTrail_};
    GlProgram* current = nullptr;
    const auto use = [&](int k) {
        GlProgram* p = programs[k];
        if (p == current) return;
        p->Use();
        current = p;
        SpriteUniforms& u = spriteUniforms_[k];
        if (!u.located) {
            u.matrix = p->Loc("uMatrix");
            if (k < 2) glUniform1i(p->Loc("uTexture"), 0);
            u.located = true;
        } else if (u.lastMatrix == matrix) {
            return;
        }
        glUniformMatrix4fv(u.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
        u.lastMatrix = matrix;
    };
    glActiveTexture(GL_TEXTURE0);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (const SpriteBatch& b : list.batches) {
        // The white texture multiplies by one: the plain program draws the same pixels.
        const bool plain = !b.alphaTexture && !b.softDot && !b.smoothColor &&
                           (b.texture == 0 || b.texture == whiteTexture_) && interfaceShortcuts;
        const int k = b.smoothColor ? 4 : b.softDot ? 3 : b.alphaTexture ? 1 : plain ? 2 : 0;
        use(k);
        if (k < 2) glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : whiteTexture_);  // the programs that sample
        SetBlend(b.blend);
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.scissor.x, b.scissor.y, std::max(b.scissor.z, 0), std::max(b.scissor.w, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, base + GLint(b.first), GLsizei(b.count));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
}

}  // namespace engine::detail
