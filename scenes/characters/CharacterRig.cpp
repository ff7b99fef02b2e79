/*
 * Builds characters out of scaled balls, boxes and drums hung on a tree of named bones. The
 * humanoid and monkey builders create a root, then work outward from the hips, collecting one
 * bone's shapes in a Parts builder whose Finish turns them into a single mesh and renderer.
 * BuildFace adds the movable face nodes under the head and hands them to CharacterFace; the free
 * Finish function adds physics, animator and stride matching last. Unit shapes, painted materials
 * and merged meshes sit in static caches, so a change to a shared one shows on its other users
 * too. Bone offsets are relative to the parent, so segment lengths and the next bone's offset must
 * change together.
 */
#include "scenes/characters/CharacterRig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/AssetCache.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/characters/CharacterClips.h"
#include "scenes/characters/CharacterFace.h"
#include "scenes/characters/StrideMatcher.h"

namespace scenes::characters {

using engine::GameObject;
using engine::Material;
using engine::Transform;
using MaterialRef = std::shared_ptr<Material>;

namespace {

// Unit shapes, scaled per part: a sphere of diameter 1 makes every ellipsoid.
// A small part needs fewer facets for the same smooth look (a glint or a
// bead of a smile is a few pixels across even up close), so the ball's
// resolution follows the part's largest size.
using MeshRef = std::shared_ptr<const engine::Mesh>;
// Returns a reference into a static array, not a copy, because Parts::Add keeps the address of
// what it is given until the mesh is built.
const MeshRef& BallFor(glm::vec3 size) {
    static const MeshRef levels[] = {
        engine::MeshFactory::Sphere(0.5f, 20, 14), engine::MeshFactory::Sphere(0.5f, 16, 11),
        engine::MeshFactory::Sphere(0.5f, 12, 8), engine::MeshFactory::Sphere(0.5f, 8, 6)};
    // The largest axis decides, so a long thin part still gets enough facets along its length. A
    // torso of 0.44 x 0.62 x 0.33 takes the 20 by 14 ball, a nose at 0.08 the 12 by 8 one, and a
    // jacket button at 0.035 the 8 by 6 one.
    const float s = std::max({size.x, size.y, size.z});
    return levels[s >= 0.25f ? 0 : s >= 0.12f ? 1 : s >= 0.05f ? 2 : 3];
}
const MeshRef& Cube() {
    static const MeshRef m = engine::MeshFactory::Box(glm::vec3(1.f));
    return m;
}
// Diameter 1 and height 1, so a size of {0.12, 0.1, 0.12} gives a neck 0.12 across and 0.1 tall.
const MeshRef& Drum() {
    static const MeshRef m = engine::MeshFactory::Cylinder(0.5f, 1.f, 20);
    return m;
}

// Materials by colour, shared by every character: a cabin of thirty people
// uses a few dozen materials, not a thousand.
MaterialRef Paint(glm::vec4 c) {
    // Keyed by red, green and blue cut down to whole steps of 255: 0.85 becomes 216, and another
    // value landing on 216 gets the same material. Alpha is not in the key, so of two colours
    // differing only there, the first one asked for sets it.
    static std::map<std::tuple<int, int, int>, MaterialRef> cache;
    const auto key = std::make_tuple(int(c.r * 255.f), int(c.g * 255.f), int(c.b * 255.f));
    // Indexing the map inserts an empty pointer for a new colour, so a null here means first use,
    // and assigning through the reference fills the cache entry itself.
    auto& m = cache[key];
    if (!m) {
        m = Material::Create("rig", c);
        // A little of its own colour, so faces turned from the sun keep their form instead of going grey.
        m->emission = glm::vec3(c) * 0.18f;
    }
    return m;
}
const glm::vec4 kWhite{0.98f, 0.98f, 0.96f, 1.f};
const glm::vec4 kInk{0.06f, 0.05f, 0.07f, 1.f};
const glm::vec4 kMouth{0.45f, 0.08f, 0.1f, 1.f};
const glm::vec4 kGold{0.95f, 0.78f, 0.25f, 1.f};

glm::vec4 Shade(glm::vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The parts of one bone, merged into one mesh with a sub-mesh per material.
class Parts {
public:
    // The list is borrowed from the thread's spares and goes back in the destructor. Copying is
    // disabled because a builder stands for one bone and one borrowed list.
    Parts() : placed_(TakeList()) {}
    ~Parts() { GiveBack(std::move(placed_)); }
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;

    // Places one shape and files it under its material. The shape's address is stored, not the
    // pointer's value, so the argument must be one of the static unit shapes or something else
    // that outlives Finish.
    Parts& Add(const MeshRef& mesh, glm::vec3 at, glm::vec3 size, MaterialRef mat,
               glm::vec3 euler = glm::vec3(0.f)) {
        // Read right to left: scale, then rotate, then move. The size therefore applies along the
        // shape's own axes before the tilt, and the position is not affected by either.
        glm::mat4 m = glm::translate(glm::mat4(1.f), at) * glm::mat4_cast(engine::QuatFromEuler(euler)) *
                      glm::scale(glm::mat4(1.f), size);
        // Materials are compared by pointer, which works because Paint returns the same object for
        // the same colour. On a humanoid head the skin becomes group 0, the shaded nose and ears
        // group 1, and hair, if there is some, group 2.
        uint32_t g = 0;
        while (g < mats_.size() && mats_[g] != mat) ++g;
        if (g == mats_.size()) mats_.push_back(std::move(mat));
        placed_.push_back({&mesh, m, g});
        return *this;
    }
    Parts& Ball(glm::vec3 at, glm::vec3 size, MaterialRef mat, glm::vec3 euler = glm::vec3(0.f)) {
        return Add(BallFor(size), at, size, std::move(mat), euler);
    }
    Parts& Box(glm::vec3 at, glm::vec3 size, MaterialRef mat, glm::vec3 euler = glm::vec3(0.f)) {
        return Add(Cube(), at, size, std::move(mat), euler);
    }
    Parts& Drum(glm::vec3 at, glm::vec3 size, MaterialRef mat, glm::vec3 euler = glm::vec3(0.f)) {
        // The qualifier is needed: inside the class, plain Drum would find this member and not the
        // free function that returns the unit shape.
        return Add(characters::Drum(), at, size, std::move(mat), euler);
    }
    // A limb segment from the bone's origin down by length.
    Parts& Limb(float length, float thickness, MaterialRef mat) {
        // The ball is longer than the segment by half the thickness, so it overhangs both ends and
        // covers the joints. For the upper arm, length 0.27 and thickness 0.13 give a ball 0.335
        // long running from 0.0325 above the origin to 0.3025 below it, past the forearm's joint
        // at 0.27.
        return Ball({0.f, -length * 0.5f, 0.f}, {thickness, length + thickness * 0.5f, thickness}, std::move(mat));
    }
    // Turns the collected parts into a renderer of type R on the bone and returns it, or adds
    // nothing and returns null when no part was added. The builder is empty afterwards. The torso
    // asks for a skinned renderer, which the Rig exposes.
    template <typename R = engine::MeshRenderer>
    R* Finish(GameObject& bone) {
        if (placed_.empty()) return nullptr;
        auto& r = bone.AddComponent<R>();
        // The mesh has to come first: SharedMesh counts its groups from mats_, which the next line
        // moves away.
        r.mesh = SharedMesh(bone.name);
        r.SetSharedMaterials(std::move(mats_));
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly.
        mats_.clear();
        placed_.clear();
        return &r;
    }

private:
    // One of the unit shapes above (kept for the process) and where it sits.
    struct Placed {
        const MeshRef* shape;
        glm::mat4 transform;
        uint32_t group;  // its material's index
    };
    // A scene builds some 1500 bones, each in moments: their lists of parts
    // (and the keys below) are handed on from one bone to the next instead
    // of made and freed for each. Room for a whole bone from the start, so
    // adding a part does not grow the list.
    static std::vector<std::vector<Placed>>& SpareLists() {
        // One pool per thread, so builders on different threads need no lock. It grows to as many
        // lists as there are builders alive at once: three in BuildHumanoid, where the torso's and
        // head's builders last to the end of the function while limbs use temporaries.
        thread_local std::vector<std::vector<Placed>> spare;
        return spare;
    }
    static std::vector<Placed> TakeList() {
        auto& spare = SpareLists();
        if (spare.empty()) {
            std::vector<Placed> v;
            v.reserve(16);
            return v;
        }
        // Moving the list out keeps its reserved memory; the pop then only drops the empty shell.
        std::vector<Placed> v = std::move(spare.back());
        spare.pop_back();
        return v;
    }
    static void GiveBack(std::vector<Placed> list) {
        // Clearing destroys the entries but keeps the capacity, which is what makes the list worth
        // handing on.
        list.clear();
        SpareLists().push_back(std::move(list));
    }
    // Keyed by the shapes and where they sit, group by group (the materials
    // are the renderer's): characters share the bones they have alike, every
    // face's eyes for one, and a scene loaded again finds all of them built
    // and on the GPU.
    MeshRef SharedMesh(const std::string& name) const {
        // The cache is shared by the whole process, while the key is a per-thread buffer that
        // keeps its capacity between calls and must be cleared before use.
        static engine::AssetCache<const engine::Mesh> cache;
        thread_local std::string key;
        key.clear();
        for (uint32_t g = 0; g < mats_.size(); ++g) {
            // The count in front of a group marks where it ends. Without it, two parts in one
            // material and the same two in separate materials would give the same key, although
            // the second mesh needs two sub-meshes.
            engine::AppendKey(key, size_t(std::count_if(placed_.begin(), placed_.end(),
                                                        [&](const Placed& p) { return p.group == g; })));
            // Shapes are identified by address, which is stable because the unit shapes are never
            // rebuilt. Parts go in by the order added, so the same parts added in another order
            // make another key and another mesh.
            for (const Placed& p : placed_)
                if (p.group == g) engine::AppendKey(key, p.shape->get(), p.transform);
        }
        return cache.Get(key, [&] {
            // Sub-mesh g must hold the parts of material g, since the renderer receives mats_ in
            // that same order.
            std::vector<std::vector<engine::MeshPart>> parts(mats_.size());
            for (const Placed& p : placed_) parts[p.group].push_back({*p.shape, p.transform});
            auto mesh = engine::MeshFactory::CombineGroups(parts);
            // The name comes from the bone that first needed this mesh. Later bones with the same
            // key share it, so a right eye can carry a mesh named eyeL.
            mesh->name = name;
            return mesh;
        });
    }
    // In order of first use, which fixes the renderer's material slots: whatever is added first to
    // a bone is its slot 0.
    std::vector<MaterialRef> mats_;
    std::vector<Placed> placed_;  // every part in the order added
};

// Position and angles are local to the parent. The names form the paths the animation clips use,
// so renaming a bone or moving it to another parent cuts it off from them.
GameObject& Bone(const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 euler = glm::vec3(0.f)) {
    auto& go = GameObject::Create(name, parent);
    go.transform().localPosition = at;
    go.transform().SetLocalEulerAngles(euler);
    return go;
}

GameObject& Single(const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 size, MaterialRef mat,
                   glm::vec3 euler = glm::vec3(0.f)) {
    auto& go = Bone(name, parent, at, euler);
    Parts().Ball({0.f, 0.f, 0.f}, size, std::move(mat)).Finish(go);
    return go;
}

// The eyes, brows and mouths, on a "face" node at the front of the head.
CharacterFace& BuildFace(GameObject& root, Transform* head, float headRadius, glm::vec3 centre, glm::vec4 brow,
                         float eyeSize) {
    // The component goes on the root, while the nodes it is given hang under the head and follow
    // its movement.
    auto& face = root.AddComponent<CharacterFace>();
    auto& node = Bone("face", head, centre + glm::vec3(0.f, 0.f, -headRadius));
    Transform* f = &node.transform();
    const float r = headRadius;
    const auto white = Paint(kWhite), ink = Paint(kInk), mouth = Paint(kMouth);
    for (int side = 0; side < 2; ++side) {
        // Distances scale with the head's radius. For the humanoid's 0.25 the eyes land at 0.09 to
        // either side and 0.04 up, which are the very offsets the glasses use in BuildHumanoid;
        // change one and the other must follow.
        const float x = (side == 0 ? -1.f : 1.f) * r * 0.36f;
        const std::string s = side == 0 ? "L" : "R";
        // Big white eyes bulging from the face, pupils in front.
        auto& eye = Bone("eye" + s, f, {x, r * 0.16f, r * 0.1f});
        Parts().Ball({0.f, 0.f, 0.f}, glm::vec3(0.9f, 1.05f, 0.55f) * eyeSize, white).Finish(eye);
        // The pupil hangs off the eye and the glint off the pupil, so moving a pupil takes its
        // glint along. Depths are in eye sizes: the eye's front is at -0.275 and the pupil's at
        // -0.36, so the pupil stands clear of the white.
        auto& pupil = Single("pupil" + s, &eye.transform(), {0.f, -eyeSize * 0.05f, -eyeSize * 0.26f},
                             glm::vec3(0.48f, 0.55f, 0.2f) * eyeSize, ink);
        Single("glint" + s, &pupil.transform(), {eyeSize * 0.08f, eyeSize * 0.1f, -eyeSize * 0.09f},
               glm::vec3(0.14f * eyeSize), white);
        // Out cold: an X where the eye was.
        auto& dead = Bone("dead" + s, f, {x, r * 0.16f, r * 0.02f});
        Parts()
            .Box({0.f, 0.f, 0.f}, {eyeSize * 0.9f, eyeSize * 0.16f, 0.02f}, ink, {0.f, 0.f, 45.f})
            .Box({0.f, 0.f, 0.f}, {eyeSize * 0.9f, eyeSize * 0.16f, 0.02f}, ink, {0.f, 0.f, -45.f})
            .Finish(dead);
        // Hidden from the start. It hangs off the face node beside the eye, not under it, so the
        // two can be switched separately.
        dead.SetActive(false);
        auto& b = Bone("brow" + s, f, {x, r * 0.16f + eyeSize * 0.72f, r * 0.02f});
        Parts().Box({0.f, 0.f, 0.f}, {eyeSize * 0.95f, eyeSize * 0.2f, eyeSize * 0.2f}, Paint(brow)).Finish(b);
        if (side == 0) {
            face.eyeL = &eye.transform();
            face.pupilL = &pupil.transform();
            face.browL = &b.transform();
            face.deadL = &dead;
        } else {
            face.eyeR = &eye.transform();
            face.pupilR = &pupil.transform();
            face.browR = &b.transform();
            face.deadR = &dead;
        }
    }
    auto& m = Bone("mouth", f, {0.f, -r * 0.42f, r * 0.1f});
    Transform* mt = &m.transform();
    const float w = r * 0.8f;
    // The only mouth left active, so a newly built face shows a flat mouth until another shape is
    // switched on.
    auto& flat = Bone("mouthFlat", mt, {0.f, 0.f, 0.f});
    Parts().Box({0.f, 0.f, 0.f}, {w * 0.8f, r * 0.06f, r * 0.06f}, mouth).Finish(flat);
    // Arcs of beads: a grin curving up, a frown curving down.
    for (int up = 0; up < 2; ++up) {
        auto& arc = Bone(up ? "mouthSmile" : "mouthFrown", mt, {0.f, 0.f, 0.f});
        Parts p;
        for (int i = -5; i <= 5; ++i) {
            // Eleven beads with t from -1 to 1. At a head radius of 0.25 the smile's ends sit
            // 0.025 above the mouth's centre and its middle 0.025 below, and the frown is the
            // mirror image. Beads are 0.022 apart and 0.0325 wide, so they overlap into an
            // unbroken line.
            const float t = float(i) / 5.f;
            const float y = (up ? 1.f : -1.f) * (t * t - 0.5f) * r * 0.2f;
            p.Ball({t * w * 0.55f, y, 0.f}, glm::vec3(r * 0.13f, r * 0.1f, r * 0.06f), mouth);
        }
        if (up) p.Ball({0.f, -r * 0.06f, 0.005f}, {w * 0.6f, r * 0.1f, r * 0.03f}, white);  // teeth
        p.Finish(arc);
        arc.SetActive(false);
    }
    auto& o = Bone("mouthO", mt, {0.f, -r * 0.02f, 0.f});
    Parts().Ball({0.f, 0.f, 0.f}, {r * 0.3f, r * 0.36f, r * 0.1f}, mouth).Finish(o);
    o.SetActive(false);
    face.mouthFlat = &flat;
    // The arcs were made inside the loop, so they are fetched again by name. Both are already
    // inactive and the result is used unchecked: Find has to see inactive children, and these
    // names must match those given above.
    face.mouthSmile = &m.transform().Find("mouthSmile")->gameObject();
    face.mouthFrown = &m.transform().Find("mouthFrown")->gameObject();
    face.mouthO = &o;
    return face;
}

// The last step for both builders. The fallback controller is used only when the options bring
// none; height and radius matter only when a collider is wanted.
void Finish(Rig& rig, const RigOptions& options, std::shared_ptr<engine::AnimatorController> fallback,
            float height, float radius) {
    GameObject& root = *rig.root;
    if (options.collider) {
        // Set together with the collider, so a character built without one keeps its default tag.
        root.tag = "HitCharacter";
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        // The root stands at the feet, so the capsule is lifted by half its height: at 1.8 the
        // centre is at 0.9 and the capsule runs from 0 to 1.8.
        capsule.center = {0.f, height * 0.5f, 0.f};
    }
    rig.animator = &root.AddComponent<engine::Animator>();
    rig.animator->SetRuntimeAnimatorController(options.controller ? options.controller : std::move(fallback));
    if (options.matchStride) root.AddComponent<StrideMatcher>();
}

}  // namespace

Rig BuildHumanoid(const std::string& name, Transform* parent, glm::vec3 feet, float yawDegrees,
                  const HumanLook& look, const RigOptions& options) {
    Rig rig;
    auto& root = Bone(name, parent, feet, {0.f, yawDegrees, 0.f});
    // Height scales the whole figure through the root, so the measurements below are for a height
    // of 1. Girth is applied separately, to widths and depths of the trunk and thighs and to where
    // the limbs attach.
    root.transform().localScale = glm::vec3(look.height);
    rig.root = &root;
    const float g = look.girth;
    const auto skin = Paint(look.skin), shirt = Paint(look.shirt), pants = Paint(look.pants),
               shoes = Paint(look.shoes), hair = Paint(look.hair), accent = Paint(look.accent);
    const auto skinShade = Paint(Shade(look.skin, 0.85f));

    // Hip height follows from the legs: two segments of 0.33 leave the ankle at 0.06, and the shoe
    // below it reaches the ground. Longer legs need a higher body.
    auto& body = Bone("body", &root.transform(), {0.f, 0.72f, 0.f});
    Parts().Ball({0.f, 0.03f, 0.f}, {0.36f * g, 0.26f, 0.27f * g}, pants).Finish(body);

    auto& torso = Bone("torso", &body.transform(), {0.f, 0.06f, 0.f});
    Parts tp;
    tp.Ball({0.f, 0.26f, 0.f}, {0.44f * g, 0.62f, 0.33f * g}, shirt);
    if (look.jacket) {
        // Lapels of the shirt underneath, two gold buttons.
        tp.Box({0.f, 0.44f, -0.15f * g}, {0.12f, 0.16f, 0.03f}, Paint(kWhite), {0.f, 0.f, 45.f});
        tp.Ball({0.f, 0.26f, -0.165f * g}, glm::vec3(0.035f), Paint(kGold));
        tp.Ball({0.f, 0.14f, -0.16f * g}, glm::vec3(0.035f), Paint(kGold));
        tp.Box({0.12f * g, 0.42f, -0.14f * g}, {0.06f, 0.03f, 0.02f}, Paint(kGold));  // wings badge
    }
    // The belly's front is at -0.165 times girth, so the tie's centre at -0.168 keeps it just on
    // the surface for slim and stout figures alike.
    if (look.tie) tp.Box({0.f, 0.33f, -0.168f * g}, {0.05f, 0.22f, 0.02f}, accent);
    if (look.bag == Bag::Backpack) {
        tp.Box({0.f, 0.28f, 0.2f * g}, {0.3f, 0.36f, 0.15f}, accent);
        // The straps are deeper than the torso, so they show on the chest. At girth 1 they run
        // from -0.2 in front to 0.16 behind, where the pack, starting at 0.125, hides their ends.
        tp.Box({-0.1f, 0.3f, -0.02f}, {0.035f, 0.5f, 0.36f * g}, Paint(Shade(look.accent, 0.6f)));
        tp.Box({0.1f, 0.3f, -0.02f}, {0.035f, 0.5f, 0.36f * g}, Paint(Shade(look.accent, 0.6f)));
    } else if (look.bag == Bag::Shoulder) {
        tp.Box({0.f, 0.28f, 0.f}, {0.04f, 0.62f, 0.35f * g}, Paint(Shade(look.accent, 0.6f)), {0.f, 0.f, -38.f});
        tp.Box({0.25f * g, -0.02f, 0.f}, {0.08f, 0.2f, 0.26f}, accent);
    }
    rig.bodyRenderer = tp.Finish<engine::SkinnedMeshRenderer>(torso);

    // A short neck, then the big round head: a third of the height.
    auto& head = Bone("head", &torso.transform(), {0.f, 0.55f, 0.f});
    const float hr = 0.25f;
    // The bone's origin is at the neck and the head's centre one radius above it, so a nod turns
    // about the neck and not about the middle of the head.
    const glm::vec3 hc{0.f, hr, 0.f};
    Parts hp;
    hp.Drum({0.f, 0.f, 0.f}, {0.12f, 0.1f, 0.12f}, skin);
    hp.Ball(hc, glm::vec3(hr * 2.f), skin);
    hp.Ball(hc + glm::vec3(0.f, -0.05f, -hr + 0.01f), {0.075f, 0.07f, 0.08f}, skinShade);  // nose
    hp.Ball(hc + glm::vec3(-hr, 0.f, 0.f), {0.06f, 0.1f, 0.06f}, skinShade);
    hp.Ball(hc + glm::vec3(hr, 0.f, 0.f), {0.06f, 0.1f, 0.06f}, skinShade);
    // Hair sits back on the crown, leaving the brows clear.
    switch (look.hairStyle) {
        case HairStyle::Bald:
            break;
        case HairStyle::Short:
            // Wider than the 0.5 head, so it covers the crown, but shifted back: before the tilt
            // its front reaches -0.22 while the face is at -0.25.
            hp.Ball(hc + glm::vec3(0.f, 0.08f, 0.04f), {0.54f, 0.42f, 0.52f}, hair, {-12.f, 0.f, 0.f});
            break;
        case HairStyle::Long:
            hp.Ball(hc + glm::vec3(0.f, 0.08f, 0.04f), {0.55f, 0.42f, 0.53f}, hair, {-12.f, 0.f, 0.f});
            hp.Ball(hc + glm::vec3(0.f, -0.1f, 0.12f), {0.56f, 0.52f, 0.34f}, hair);
            break;
        case HairStyle::Bun:
            hp.Ball(hc + glm::vec3(0.f, 0.08f, 0.04f), {0.54f, 0.42f, 0.52f}, hair, {-12.f, 0.f, 0.f});
            hp.Ball(hc + glm::vec3(0.f, 0.2f, 0.17f), glm::vec3(0.18f), hair);
            break;
        case HairStyle::Spiky:
            hp.Ball(hc + glm::vec3(0.f, 0.06f, 0.05f), {0.52f, 0.4f, 0.5f}, hair, {-12.f, 0.f, 0.f});
            for (int i = 0; i < 7; ++i) {
                // Seven spikes fanned from -60 to 60 degrees. The same angle places a spike and,
                // negated, rolls it, so it leans outward from the crown; the middle one, at 0,
                // stands upright.
                const float a = -60.f + 20.f * float(i);
                const float rad = glm::radians(a);
                hp.Box(hc + glm::vec3(std::sin(rad) * 0.17f, 0.2f + std::cos(rad) * 0.05f, 0.04f),
                       {0.07f, 0.2f, 0.07f}, hair, {0.f, 0.f, -a});
            }
            break;
        case HairStyle::Curly:
            for (int i = 0; i < 9; ++i) {
                const float a = glm::radians(40.f * float(i));
                // Nine balls in a ring, 40 degrees apart. The cosine of three times the angle
                // repeats every third ball, giving heights of 0.2, 0.155 and 0.155, so the outline
                // is uneven without random numbers.
                hp.Ball(hc + glm::vec3(std::sin(a) * 0.17f, 0.17f + 0.03f * std::cos(a * 3.f), std::cos(a) * 0.14f + 0.05f),
                        glm::vec3(0.2f), hair);
            }
            break;
    }
    switch (look.hat) {
        case Hat::None:
            break;
        case Hat::Cap:
            // The hat goes over whatever hair was added. Its ball is slightly larger than short
            // hair, 0.55 against 0.54 across, so that hair does not poke through at the sides.
            hp.Ball(hc + glm::vec3(0.f, 0.14f, 0.02f), {0.55f, 0.34f, 0.55f}, accent);
            hp.Box(hc + glm::vec3(0.f, 0.13f, -0.26f), {0.32f, 0.03f, 0.2f}, accent, {-8.f, 0.f, 0.f});
            break;
        case Hat::Beanie:
            hp.Ball(hc + glm::vec3(0.f, 0.12f, 0.02f), {0.56f, 0.44f, 0.56f}, accent);
            hp.Ball(hc + glm::vec3(0.f, 0.35f, 0.02f), glm::vec3(0.12f), Paint(kWhite));
            break;
        case Hat::Crew:
            hp.Drum(hc + glm::vec3(0.f, 0.24f, 0.02f), {0.34f, 0.09f, 0.3f}, Paint(look.shirt), {-10.f, 0.f, 8.f});
            hp.Drum(hc + glm::vec3(0.f, 0.21f, 0.02f), {0.35f, 0.03f, 0.31f}, accent, {-10.f, 0.f, 8.f});
            break;
        case Hat::Pilot:
            hp.Drum(hc + glm::vec3(0.f, 0.22f, 0.f), {0.5f, 0.1f, 0.5f}, Paint(look.pants));
            hp.Drum(hc + glm::vec3(0.f, 0.29f, 0.f), {0.56f, 0.05f, 0.56f}, Paint(look.pants));
            // The band is 0.51 across against the crown's 0.5; at equal size the two surfaces
            // would coincide and flicker.
            hp.Drum(hc + glm::vec3(0.f, 0.19f, 0.f), {0.51f, 0.035f, 0.51f}, accent);
            hp.Box(hc + glm::vec3(0.f, 0.17f, -0.26f), {0.3f, 0.025f, 0.14f}, Paint(kInk), {-10.f, 0.f, 0.f});
            hp.Ball(hc + glm::vec3(0.f, 0.24f, -0.255f), {0.07f, 0.06f, 0.02f}, Paint(kGold));
            break;
    }
    if (look.glasses) {
        // Frames round each eye and a bridge: reads as glasses from across the cabin.
        const auto frame = Paint(kInk);
        for (float x : {-0.09f, 0.09f}) {
            const glm::vec3 c = hc + glm::vec3(x, 0.04f, -hr - 0.01f);
            hp.Box(c + glm::vec3(0.f, 0.065f, 0.f), {0.15f, 0.02f, 0.02f}, frame);
            hp.Box(c + glm::vec3(0.f, -0.065f, 0.f), {0.15f, 0.02f, 0.02f}, frame);
            hp.Box(c + glm::vec3(-0.075f, 0.f, 0.f), {0.02f, 0.15f, 0.02f}, frame);
            hp.Box(c + glm::vec3(0.075f, 0.f, 0.f), {0.02f, 0.15f, 0.02f}, frame);
        }
        hp.Box(hc + glm::vec3(0.f, 0.05f, -hr - 0.01f), {0.04f, 0.015f, 0.02f}, frame);
    }
    if (look.beard) hp.Ball(hc + glm::vec3(0.f, -0.16f, -0.12f), {0.38f, 0.2f, 0.22f}, hair);
    hp.Finish(head);
    rig.face = &BuildFace(root, &head.transform(), hr, hc, Shade(look.hair, 0.8f), 0.13f);

    const glm::vec4 sleeve = look.shirt;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.f : 1.f;
        const std::string s = side == 0 ? "L" : "R";
        auto& arm = Bone("arm" + s, &torso.transform(), {sx * 0.22f * g, 0.47f, 0.f}, {0.f, 0.f, sx * 8.f});
        Parts().Ball({0.f, 0.f, 0.f}, glm::vec3(0.15f), Paint(sleeve)).Limb(0.27f, 0.13f, Paint(sleeve)).Finish(arm);
        auto& fore = Bone("forearm" + s, &arm.transform(), {0.f, -0.27f, 0.f}, {10.f, 0.f, 0.f});
        // A jacket wins over short sleeves: the forearm shows skin only when shortSleeves is set
        // and jacket is not.
        Parts().Limb(0.24f, 0.11f, look.shortSleeves && !look.jacket ? skin : Paint(sleeve)).Finish(fore);
        auto& hand = Bone("hand" + s, &fore.transform(), {0.f, -0.25f, 0.f});
        Parts()
            .Ball({0.f, -0.05f, 0.f}, {0.12f, 0.13f, 0.09f}, skin)
            .Ball({-sx * 0.05f, -0.03f, -0.04f}, {0.045f, 0.08f, 0.045f}, skin, {35.f, 0.f, -sx * 25.f})
            .Finish(hand);

        // Legs hang from the hips, not the torso, so bending the torso leaves them in place.
        auto& leg = Bone("leg" + s, &body.transform(), {sx * 0.1f * g, 0.f, 0.f});
        Parts().Limb(0.33f, 0.17f * g, pants).Finish(leg);
        auto& shin = Bone("shin" + s, &leg.transform(), {0.f, -0.33f, 0.f});
        Parts().Limb(0.32f, 0.13f, pants).Finish(shin);
        auto& foot = Bone("foot" + s, &shin.transform(), {0.f, -0.33f, 0.f});
        Parts().Ball({0.f, -0.025f, -0.05f}, {0.14f, 0.1f, 0.27f}, shoes).Finish(foot);
    }
    Finish(rig, options, PassengerSet(), 1.8f, 0.3f);
    return rig;
}

Rig BuildMonkey(const std::string& name, Transform* parent, glm::vec3 feet, float yawDegrees, int furIndex,
                const RigOptions& options) {
    Rig rig;
    const auto& looks = MonkeyLooks();
    // A negative or too large index falls back to the first look, so with n looks both -1 and n
    // give look 0. The list itself must not be empty.
    const size_t idx = furIndex >= 0 && size_t(furIndex) < looks.size() ? size_t(furIndex) : 0;
    // Taken from the shared fur list with the same index, so both lists must keep the same order.
    // The darker fur and the brows are separate Paint colours worked out from the look, so a later
    // change to the fur material does not reach them.
    const auto fur = MonkeyFurMaterials()[idx];
    const auto pale = Paint(looks[idx].pale);
    const auto darkFur = Paint(Shade(looks[idx].fur, 0.7f));
    auto& root = Bone(name, parent, feet, {0.f, yawDegrees, 0.f});
    rig.root = &root;

    auto& body = Bone("body", &root.transform(), {0.f, 0.36f, 0.f});
    Parts().Ball({0.f, 0.04f, 0.f}, {0.3f, 0.24f, 0.26f}, fur).Finish(body);
    auto& torso = Bone("torso", &body.transform(), {0.f, 0.05f, 0.f});
    rig.bodyRenderer = Parts()
                           .Ball({0.f, 0.17f, 0.f}, {0.34f, 0.42f, 0.3f}, fur)
                           .Ball({0.f, 0.14f, -0.09f}, {0.24f, 0.3f, 0.15f}, pale)  // belly
                           .Finish<engine::SkinnedMeshRenderer>(torso);

    auto& head = Bone("head", &torso.transform(), {0.f, 0.34f, 0.f});
    const float hr = 0.22f;
    const glm::vec3 hc{0.f, hr * 0.95f, 0.f};
    Parts()
        .Ball(hc, glm::vec3(hr * 2.f), fur)
        // Heart-shaped pale face: two brow lobes and a round muzzle.
        .Ball(hc + glm::vec3(-0.07f, 0.04f, -0.15f), {0.19f, 0.2f, 0.12f}, pale)
        .Ball(hc + glm::vec3(0.07f, 0.04f, -0.15f), {0.19f, 0.2f, 0.12f}, pale)
        .Ball(hc + glm::vec3(0.f, -0.08f, -0.16f), {0.27f, 0.19f, 0.16f}, pale)
        .Ball(hc + glm::vec3(-0.03f, -0.045f, -0.235f), {0.025f, 0.02f, 0.02f}, darkFur)  // nostrils
        .Ball(hc + glm::vec3(0.03f, -0.045f, -0.235f), {0.025f, 0.02f, 0.02f}, darkFur)
        .Ball(hc + glm::vec3(0.f, 0.2f, 0.03f), {0.1f, 0.1f, 0.1f}, darkFur)  // tuft
        .Finish(head);
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.f : 1.f;
        auto& ear = Bone(side == 0 ? "earL" : "earR", &head.transform(), hc + glm::vec3(sx * hr * 0.98f, 0.03f, 0.02f));
        Parts()
            .Ball({sx * 0.04f, 0.f, 0.f}, {0.09f, 0.16f, 0.15f}, fur)
            .Ball({sx * 0.045f, 0.f, -0.025f}, {0.06f, 0.11f, 0.08f}, pale)
            .Finish(ear);
    }
    // The face is built for a radius of 0.176 instead of the head's 0.22, which draws the features
    // closer together, and is moved slightly forward.
    rig.face = &BuildFace(root, &head.transform(), hr * 0.8f, hc + glm::vec3(0.f, 0.f, -0.02f),
                          Shade(looks[idx].fur, 0.55f), 0.11f);
    // The monkey's mouth sits on the muzzle.
    if (auto* m = head.transform().Find("face/mouth")) m->localPosition -= glm::vec3(0.f, 0.f, 0.035f);

    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.f : 1.f;
        const std::string s = side == 0 ? "L" : "R";
        // Long arms that reach the knees.
        auto& arm = Bone("arm" + s, &torso.transform(), {sx * 0.16f, 0.3f, 0.f}, {0.f, 0.f, sx * 12.f});
        Parts().Limb(0.22f, 0.1f, fur).Finish(arm);
        auto& fore = Bone("forearm" + s, &arm.transform(), {0.f, -0.22f, 0.f}, {12.f, 0.f, 0.f});
        Parts().Limb(0.2f, 0.09f, fur).Finish(fore);
        auto& hand = Bone("hand" + s, &fore.transform(), {0.f, -0.21f, 0.f});
        Parts()
            .Ball({0.f, -0.04f, 0.f}, {0.1f, 0.11f, 0.075f}, pale)
            .Ball({-sx * 0.045f, -0.02f, -0.03f}, {0.035f, 0.065f, 0.035f}, pale, {35.f, 0.f, -sx * 25.f})
            .Finish(hand);
        auto& leg = Bone("leg" + s, &body.transform(), {sx * 0.09f, 0.f, 0.f});
        Parts().Limb(0.17f, 0.12f, fur).Finish(leg);
        auto& shin = Bone("shin" + s, &leg.transform(), {0.f, -0.17f, 0.f});
        Parts().Limb(0.15f, 0.1f, fur).Finish(shin);
        auto& foot = Bone("foot" + s, &shin.transform(), {0.f, -0.16f, 0.f});
        Parts().Ball({0.f, -0.02f, -0.04f}, {0.12f, 0.07f, 0.2f}, pale).Finish(foot);
    }
    // A tail curling up behind: three segments, each bent further.
    auto& tail = Bone("tail", &body.transform(), {0.f, 0.f, 0.12f}, {110.f, 0.f, 0.f});
    Parts().Limb(0.2f, 0.06f, fur).Finish(tail);
    // A tail segment starts where the one before ends: the first is 0.2 long, so this offset is
    // -0.2, and the third uses -0.18 in the same way.
    auto& tail2 = Bone("tail2", &tail.transform(), {0.f, -0.2f, 0.f}, {-45.f, 0.f, 0.f});
    Parts().Limb(0.18f, 0.055f, fur).Finish(tail2);
    auto& tail3 = Bone("tail3", &tail2.transform(), {0.f, -0.18f, 0.f}, {-60.f, 0.f, 0.f});
    Parts().Limb(0.14f, 0.05f, fur).Ball({0.f, -0.15f, 0.f}, glm::vec3(0.06f), fur).Finish(tail3);

    // Without a controller in the options a monkey gets the first monkey set, not the passenger
    // set a humanoid falls back on.
    Finish(rig, options, MonkeySets().front(), 1.1f, 0.3f);
    return rig;
}

// Builds a single bone directly in the model's space: no rig, face or animator, and the fingers
// cannot move on their own. The index falls back to 0 as in BuildMonkey.
void BuildMonkeyArm(Transform& model, int furIndex) {
    const auto& looks = MonkeyLooks();
    const size_t idx = furIndex >= 0 && size_t(furIndex) < looks.size() ? size_t(furIndex) : 0;
    const auto fur = MonkeyFurMaterials()[idx];
    const auto pale = Paint(looks[idx].pale);
    auto& arm = Bone("monkeyArm", &model, {0.f, 0.f, 0.f});
    Parts p;
    // Forearm from behind the view to the wrist, with a ruff of fur at the wrist.
    p.Ball({0.f, 0.f, 0.14f}, {0.11f, 0.1f, 0.46f}, fur);
    p.Ball({0.f, 0.f, -0.07f}, {0.12f, 0.11f, 0.08f}, fur);
    // Palm (pale, facing down and in), four curled fingers, a thumb.
    p.Ball({0.f, -0.005f, -0.13f}, {0.11f, 0.06f, 0.12f}, pale);
    for (int i = 0; i < 4; ++i) {
        // Fingers sit at -0.036, -0.012, 0.012 and 0.036, centred on the palm. The spacing equals
        // a finger's width of 0.024, so neighbours just touch.
        const float x = -0.036f + 0.024f * float(i);
        p.Ball({x, -0.012f, -0.2f}, {0.024f, 0.026f, 0.07f}, pale, {25.f, 0.f, 0.f});
        p.Ball({x, -0.03f, -0.235f}, {0.022f, 0.024f, 0.045f}, pale, {70.f, 0.f, 0.f});
    }
    p.Ball({-0.06f, 0.f, -0.14f}, {0.026f, 0.028f, 0.075f}, pale, {0.f, 40.f, 0.f});
    p.Finish(arm);
    // The arm takes over the model's layer, so that anything choosing objects by layer treats it
    // like the model it belongs to.
    for (auto* t : arm.GetComponentsInChildren<Transform>(true)) t->gameObject().layer = model.gameObject().layer;
}

}  // namespace scenes::characters
