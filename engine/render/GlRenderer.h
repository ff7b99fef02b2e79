#pragma once
// Private: the OpenGL 3.3 renderer behind Display. Draws each frame into a
// screen target of its own (colour + depth/stencil) so that frames can be
// read back, then copies it to the window. Keeps GPU copies of meshes,
// textures and render textures keyed by their ids, refreshed when their
// version changes and dropped when the model object goes away.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlShaders.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Camera;
class Light;
class Canvas;
class Mesh;
class Sprite;
class Texture2D;
class RenderTexture;
class Text;
class InputField;
struct UiNode;

namespace detail {

struct GlTarget {
    GLuint fbo = 0, color = 0, depthStencil = 0;
    int width = 0, height = 0;
};

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// A run of triangles of the sprite program with one texture and clip.
struct SpriteBatch {
    GLuint texture = 0;
    bool alphaTexture = false;
    bool softDot = false;      // the built-in soft dot, worked out per pixel (no texture)
    bool smoothColor = false;  // colours blended across each triangle (trails); else one a triangle
    bool clip = false;
    glm::ivec4 scissor{0};
    BlendMode blend = BlendMode::Transparent;
    uint32_t first = 0, count = 0;
    // Drawn with the same state as `o` (its range aside): one draw can take both.
    bool SameState(const SpriteBatch& o) const {
        return texture == o.texture && alphaTexture == o.alphaTexture && softDot == o.softDot &&
               smoothColor == o.smoothColor && clip == o.clip &&
               (!clip || scissor == o.scissor) && blend == o.blend;
    }
};

// Interface geometry of one canvas (or the marker layer) in its drawing space.
struct SpriteList {
    std::vector<SpriteVertex> vertices;
    std::vector<SpriteBatch> batches;
    void Add(const SpriteVertex* v, size_t n, GLuint texture, bool alphaTexture, const SpriteBatch& state);
    void Quad(const glm::vec3 corners[4], Rect uv, const glm::vec4& color, GLuint texture, bool alphaTexture,
              const SpriteBatch& state);
    void Clear() {  // keeps the storage for the next frame
        vertices.clear();
        batches.clear();
    }
};

class GlRenderer final : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;

    bool Init(std::string* error);
    // Plain and unblended interface pieces where they give the same pixels
    // (tests turn it off to compare).
    static inline bool interfaceShortcuts = true;
    // One tiny sky draw, so the driver's set-up for it (shader compilation)
    // happens early (the display's second frame) instead of in the first
    // frame of a scene with a sky.
    void WarmUp();
    // Draws every camera, then waypoint markers and screen canvases, into the
    // screen target sized width x height.
    void DrawFrame(int width, int height);
    // Copies the screen target into the window's framebuffer (0).
    void Present(int windowWidth, int windowHeight);
    // RGB rows bottom-up of the last drawn frame; false before the first.
    bool ReadScreen(std::vector<uint8_t>& rgb, int& width, int& height);
    bool hasFrame() const { return framesDrawn_ > 0; }
    int framesDrawn() const { return framesDrawn_; }
    int drawCalls() const { return lastDrawCalls_; }
    // Mesh triangles submitted in the last frame (every camera).
    int meshTriangles() const { return lastMeshTriangles_; }
    int pointLitDraws() const { return lastPointLitDraws_; }
    // Screen labels the last frame drew from a picture of their glyphs.
    int labelPicturesDrawn() const { return labelPicturesDrawn_; }
    // Interface pieces the last frame left out, hidden whole under later opaque ones.
    int interfacePiecesHidden() const { return interfacePiecesHidden_; }

    bool RenderCamera(Camera& camera) override;
    bool ReadPixels(RenderTexture* source, int x, int y, int w, int h, Texture2D& dst, int dx,
                    int dy) override;
    void ForgetTexture(uint64_t id) override;
    void ForgetRenderTexture(uint64_t id) override;
    void ForgetMesh(uint64_t id) override;

private:
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        GLuint smoothVbo = 0;        // the outline's normals, averaged over coincident vertices
        bool smoothNormals = false;  // in smoothVbo for this version
    };
    struct FrameLights;

    void EnsureTarget(GlTarget& t, int w, int h);
    void FreeTarget(GlTarget& t);
    GlTarget* TargetFor(RenderTexture& rt);
    GLuint TextureFor(const Texture2D& t);
    GpuMesh* MeshFor(const Mesh& m);
    void PointInstances(size_t firstInstance);
    // With the smooth normals outlines are widened along, made on first use.
    GpuMesh* OutlineMeshFor(const Mesh& m);
    GLuint SpriteTexture(const Sprite* s);

    // 3D view of one camera into a target.
    void DrawCamera(Camera& camera, GlTarget& target);
    void DrawSky(const Camera& cam, const glm::mat4& viewProj, const GlTarget& target);
    void BuildDome();
    void EnsureStars(float density);
    // pixelsPerUnit: the pixels one metre spans one metre in front of the camera.
    void DrawMeshes(Camera& cam, const glm::mat4& viewProj, float pixelsPerUnit, const FrameLights& lights,
                    bool transparent);
    void DrawOutlines(Camera& cam, const glm::mat4& viewProj, const GlTarget& target);
    void DrawEffects(Camera& cam, const glm::mat4& viewProj);
    void DrawWorldCanvases(Camera& cam, const glm::mat4& viewProj, const GlTarget& target);
    // Screen layer: markers and screen canvases.
    void DrawOverlay(GlTarget& target);
    void DrawMarkers(SpriteList& out, const GlTarget& target);
    void BuildCanvas(Canvas& canvas, float pixelsPerUnit, const glm::ivec2& targetSize, SpriteList& out);
    void BuildText(const UiNode& node, Text& text, float pixelsPerUnit, const glm::mat4& toWorld, float alpha,
                   bool screen, const SpriteBatch& state, SpriteList& out);
    // The glyph quads in labelGlyphs_ as one quad of a picture of them, made
    // once they have stood still for a frame; false: draw the glyphs.
    bool AddLabelPicture(const Text& text, const SpriteBatch& state, SpriteList& out);
    void ForgetUnusedLabels();
    // The first `lists` overlay lists as one list into out, for one upload
    // and as few draws as keep every pixel: leaves out each piece a later
    // opaque rectangle covers whole (returns how many) and draws pieces of
    // one state together where nothing between them overlaps.
    int ArrangeOverlay(size_t lists, SpriteList& out);
    void AddTextGlyphs(const std::vector<PlacedGlyph>& glyphs, int pixelSize, float pixelsPerUnit,
                       glm::vec2 origin, const glm::mat4& toWorld, float alpha, const glm::vec4& tint,
                       const SpriteBatch& state, SpriteList& out);
    void DrawSprites(const SpriteList& list, const glm::mat4& matrix, bool depthTest);
    // The texture an image piece samples over uv: the white texture (drawn
    // plain) when every texel it can read there is white.
    GLuint PieceTexture(const Sprite* sprite, const Rect& uv);
    // Opaque for a plain piece of full opacity: it replaces what is under it.
    SpriteBatch PieceState(const SpriteBatch& state, GLuint texture, const glm::vec4& color) const;

    struct LitLocations {
        GLint modelViewProj = -1, model = -1, normalMatrix = -1, uvTransform = -1, lightDirection = -1,
              lightColor = -1, ambient = -1, pointCount = -1, pointPosition = -1, pointColor = -1, pointRoom = -1,
              pointBeamMin = -1, pointBeamMax = -1, cameraPosition = -1, fogColor = -1, fogDensity = -1, color = -1, emission = -1, viewProj = -1;
    };
    // The lit program of one variant (LitVariant bits), built on first use;
    // null (reported once) when it does not build.
    GlProgram* LitProgram(unsigned variant, std::string* error);

    GlProgram lit_[kLitVariants];
    LitLocations litLoc_[kLitVariants];
    uint64_t litFailed_ = 0;
    // A vertex buffer written anew each frame, its storage kept across
    // frames (fresh storage every frame cost the driver an allocation and
    // page faults): each write goes after the frame's earlier ones, so no
    // range a draw of this frame used is written over (a driver would wait
    // for that draw).
    struct StreamStorage {
        GLuint id = 0;
        GLsizeiptr size = 0, used = 0;  // bytes
        int frame = -1;                 // the frame `used` counts for
    };
    // Puts `bytes` of `data` into `s` (bound to GL_ARRAY_BUFFER) and returns their offset.
    GLsizeiptr Stream(StreamStorage& s, const void* data, GLsizeiptr bytes);
    // The opaque passes' per-instance matrices, and where this pass's begin.
    StreamStorage instanceStorage_;
    GLsizeiptr instanceOffset_ = 0;
    std::vector<float> instanceScratch_;  // kept for its capacity
    std::vector<Rect> keepOutScratch_;    // the edge markers' keep-out rects; kept for its capacity
    SpriteList effects_;                  // particles and trails; kept for its capacity
    std::vector<std::pair<float, const Light*>> pointScratch_;  // kept for its capacity
    GlProgram sky_, sun_, stars_, outline_, sprite_, spriteAlpha_, spritePlain_, spriteSoftDot_, spriteTrail_;
    GlProgram present_;        // copies the screen target into the window
    GlProgram presentScaled_;  // the same, filtered, for a window of another size (built on first use)
    bool presentScaledFailed_ = false;
    struct GlGeometry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    GlGeometry dome_, starField_;
    float starDensity_ = -1.f;
    GLuint emptyVao_ = 0;
    GLuint spriteVao_ = 0;
    StreamStorage spriteStorage_;  // DrawSprites' vertices
    // What each sprite program (colour, glyph coverage, plain) was last given.
    struct SpriteUniforms {
        bool located = false;
        GLint matrix = -1;
        glm::mat4 lastMatrix{0.f};
    };
    SpriteUniforms spriteUniforms_[5];
    GLuint whiteTexture_ = 0;
    GlTarget screen_;
    GlyphAtlas glyphs_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    // Per sprite texture: running counts of its non-white texels (a summed
    // table, one more row and column than the texture), for PieceTexture.
    struct WhiteTexels {
        uint64_t version = 0;
        int width = 0, height = 0;
        std::vector<uint32_t> sums;
    };
    std::unordered_map<uint64_t, WhiteTexels> whiteTexels_;
    // Screen labels drawn from a picture of their glyphs: one quad where
    // there were one or two per glyph (small triangles cost the software
    // rasteriser more than their pixels). Kept while the glyphs' places in
    // whole pixels, atlas places and colours are what it was made from.
    struct LabelPicture {
        std::vector<int> places;      // per glyph: x, y from the picture's corner, width, height, atlas x, y
        std::vector<glm::vec4> colors;
        GLuint atlas = 0;
        uint64_t atlasGeneration = 0;
        int page = -1;  // in labelPages_ once the glyphs stood still for a frame
        glm::ivec2 at{0}, size{0};  // its place there, in texels
        std::vector<glm::ivec4> bands;  // lower x, y, upper x, y from its corner: where glyphs are
        glm::vec3 origin{0.f};          // its corner where it was last drawn
        bool glyphsOverlap = false;  // drawn glyph by glyph: a picture cannot blend one over another
        int lastFrame = 0;
        // What the picture was last drawn from, and where: a label drawn
        // from the same again is that quad again, with no layout.
        struct Source {
            uint32_t slot = 0, generation = 0, content = 0;
            glm::vec4 color{0.f}, tint{0.f};
            Rect rect;
            float pixelsPerUnit = 0.f, alpha = 0.f;
            glm::mat4 toWorld{0.f};
            SpriteBatch state;
            uint64_t atlasGeneration = 0;
            bool operator==(const Source& other) const;
        };
        Source drawnFrom;
        bool drawn = false;  // drawnFrom and origin hold
    };
    // The label pictures are packed into pages, so that labels go out
    // together (a draw each cost more than most labels' pixels).
    struct LabelPage {
        GLuint texture = 0;  // 0: a free entry
        int width = 0, height = 0;
        bool own = false;            // one picture larger than a shared page
        Shelves shelves;             // where the next picture goes
        int pictures = 0;            // the live ones on it
    };
    struct LabelPages {
        std::vector<LabelPage> pages;
        ~LabelPages();
    };
    LabelPages labelPages_;
    bool repackLabelPages_ = false;
    int labelLiveArea_ = 0;  // texels the live pictures take on shared pages, gaps included
    // A place for a w x h picture: its page's index, or -1 (all full: they
    // are packed again from the next frame).
    int PlaceLabelPicture(int w, int h, int& x, int& y);
    void FreeLabelPicture(LabelPicture& picture);
    // The picture's bands as quads at its origin.
    void AddLabelBands(const LabelPicture& picture, const SpriteBatch& state, SpriteList& out);
    std::vector<int> labelOrder_;  // scratch: glyphs by height
    std::unordered_map<const Text*, LabelPicture> labels_;
    SpriteList labelGlyphs_;        // kept for their capacity
    LabelPicture labelScratch_;
    std::vector<uint8_t> labelPixels_;
    int labelPictures_ = 0;  // this frame's, so far
    // The texts of focused input fields (they draw a caret), found once a frame.
    std::vector<std::pair<const Text*, const InputField*>> focusedFields_;
    int focusedFieldsFrame_ = -1;
    int labelPicturesDrawn_ = 0;
    int interfacePiecesHidden_ = 0;
    // The screen layer's lists of a frame (the markers', then each screen
    // canvas's), what ArrangeOverlay makes of them, and its scratch (all kept
    // for their capacity).
    struct Piece {
        uint32_t list = 0, first = 0, count = 0, batch = 0;
        bool rect = false;
        glm::vec4 box{0.f};  // lower x, y, upper x, y
        bool hidden = false;
        int next = -1;  // the next piece of its run
    };
    struct PieceRun {
        SpriteBatch state;
        glm::vec4 box{0.f};  // around all its pieces
        int first = -1, last = -1;
    };
    std::vector<SpriteList> overlayLists_;
    SpriteList overlayArranged_;
    std::vector<Piece> pieceScratch_;
    std::vector<glm::vec4> coverScratch_;
    std::vector<PieceRun> runScratch_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GlTarget> targets_;
    int framesDrawn_ = 0;
    bool checkEachPass_ = false;  // ES contexts
    int drawCalls_ = 0;           // this frame's, so far
    int lastDrawCalls_ = 0;
    int meshTriangles_ = 0;  // this frame's, so far
    int lastMeshTriangles_ = 0;
    int pointLitDraws_ = 0;  // this frame's, so far
    int lastPointLitDraws_ = 0;
    void CheckPass(const char* pass);
    bool initialized_ = false;
};

}  // namespace detail
}  // namespace engine
