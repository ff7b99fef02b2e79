#pragma once
// Private to engine/physics: the Bullet side of the physics world. Nothing
// outside this folder includes it, so Bullet stays out of the public headers.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {
struct PhysicsCounts;
}

namespace engine::detail {

class PhysicsWorld;
struct PhysObject;

// Routes Bullet's allocations through recycled blocks; called before the
// first Bullet object is made (the first world), and for good.
void UseBulletMemory();

// One live Rigidbody.
struct BodySlot {
    PhysicsWorld* world = nullptr;
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;  // rb's, kept so the step need not go through the component
    uint64_t order = 0;
    PhysObject* object = nullptr;
    // What the Bullet body was last set up with.
    bool applied = false;
    float mass = 0.f, drag = 0.f, angularDrag = 0.f;
    bool kinematic = false, useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 gravity{0.f};
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    glm::vec3 preStepVelocity{0.f};
    uint64_t seenAt = 0;  // transform tick when its transform was last read
    uint32_t owned = 0;   // colliders naming it as owner (its solid ones, triggers, those below it)
    bool dynamic() const { return !kinematic; }
};

// One live collider (or character controller).
struct ColliderSlot {
    // What every step reads (the sync's look at each collider, the pair
    // filter, contact reading) comes first, in one cache line: a large pile
    // reads it for every collider and every contact.
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, kept as for BodySlot
    uint64_t id = 0;
    PhysObject* object = nullptr;
    BodySlot* owner = nullptr;
    // Pose at the last sync: the transform tick it was read at.
    uint64_t seenAt = 0;
    int layer = 0;
    bool trigger = false;
    bool placed = false;
    bool poseDirty = false;
    bool ownerCheck = false;  // a body appeared above it: find its owner again
    PhysicsWorld* world = nullptr;
    CharacterController* controller = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // What the placement was built from.
    ColliderShape desc;
    glm::vec3 scale{0.f};
    // Scaled dimensions, for inside tests.
    glm::vec3 half{0.f};
    float radius = 0.f, halfSegment = 0.f, volume = 0.f;
    int axis = 1;
    glm::vec3 framePos{0.f};
    glm::quat frameRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 relPos{0.f};  // relative to its body's anchor (compound children)
    glm::quat relRot{1.f, 0.f, 0.f, 0.f};
};

enum class ObjectKind : uint8_t { Static, Trigger, Controller, Body };

// One Bullet collision object: a body with its solid colliders, or a single
// static, trigger or controller collider.
struct PhysObject {
    ObjectKind kind = ObjectKind::Static;
    BodySlot* body = nullptr;
    std::vector<ColliderSlot*> children;  // compound child order
    // Only when the object needs one (several colliders, or one placed off
    // the body's frame); otherwise Bullet sees the collider's own shape.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    glm::vec3 com{0.f};  // centre of mass in the anchor's frame
    uint32_t layers = 0;  // a bit per layer its colliders are on
    // Its one collider (null with none or several), kept with the list by
    // PhysicsWorld::AddChild/RemoveChild: contact reading and the write-back
    // take a lone collider without a look at the list's storage.
    ColliderSlot* lone = nullptr;
    bool dirty = true;
    // The world's step count when Bullet last saw this object move (or
    // appear); pairs of objects that have not moved keep their overlap.
    uint64_t movedStep = 0;
    btRigidBody* rigid() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
};

// Hands out recycled objects: passengers and props turn their bodies off and
// on all game long, and that must not reach the allocator each time. What is
// given back is reset by the caller; everything made is freed with the world.
// Made in runs of kRun side by side: the step walks them all, and neighbours
// in memory are cheaper to walk than objects strewn over the heap.
template <typename T>
class Recycler {
public:
    static constexpr size_t kRun = 32;
    T* Take() {
        if (free_.empty()) {
            runs_.push_back(std::make_unique<T[]>(kRun));
            // Room for every object to come back, so Give never allocates.
            free_.reserve(made());
            // Handed out in address order.
            for (size_t i = kRun; i-- > 0;) free_.push_back(&runs_.back()[i]);
        }
        T* t = free_.back();
        free_.pop_back();
        return t;
    }
    void Give(T* t) { free_.push_back(t); }
    size_t made() const { return runs_.size() * kRun; }
    void Clear() {
        free_.clear();
        runs_.clear();
    }

private:
    std::vector<std::unique_ptr<T[]>> runs_;
    std::vector<T*> free_;
};

struct QueryFilter {
    uint32_t mask = ~0u;
    bool hitTriggers = false;
};

struct QueryHit {
    ColliderSlot* slot = nullptr;
    float fraction = 1.f;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- membership (called by the components) ----
    void Register(Collider& c);
    void Unregister(Collider& c);  // delivers exits at once
    void Forget(Collider& c);      // destructor path: no callbacks
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);

    // ---- keeping Bullet in step with the transforms ----
    // Brings Bullet up to date with every collider, body and transform that
    // changed since the last call.
    void Sync();
    void SyncForQuery();
    void Step(float dt);

    // ---- bodies ----
    // The Bullet body of a live Rigidbody with its settings applied, or null.
    btRigidBody* Prepare(Rigidbody& rb);
    glm::vec3 BodyCenterOffset(const Rigidbody& rb) const;

    // ---- queries ----
    bool RayClosest(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f, QueryHit& out);
    std::vector<QueryHit> RayAll(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f);
    bool SphereSweep(const glm::vec3& from, const glm::vec3& to, float radius, const QueryFilter& f,
                     QueryHit& out);
    std::vector<ColliderSlot*> Overlap(btConvexShape& shape, const glm::vec3& pos, const QueryFilter& f,
                                       const glm::quat& rot = glm::quat(1.f, 0.f, 0.f, 0.f));

    // ---- controller ----
    CollisionFlags MoveController(CharacterController& cc, const glm::vec3& motion, CollisionFlags previous,
                                  glm::vec3& velocity);

    // ---- settings ----
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    void IgnoreLayers(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const;
    void IgnorePair(Collider& a, Collider& b, bool ignore);
    bool PairIgnored(const Collider& a, const Collider& b) const;
    void DropIgnores(uint64_t colliderId);

    // ---- filtering (also used from Bullet callbacks) ----
    bool PairAllowed(const ColliderSlot* a, const ColliderSlot* b) const;
    bool ObjectsInteract(const btCollisionObject* a, const btCollisionObject* b) const;
    ColliderSlot* SlotOf(const btCollisionObject* obj, int childIndex) const;
    bool Accepts(const ColliderSlot* s, const QueryFilter& f) const;

    PhysicsCounts Counts() const;

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct PairRecord {
        uint8_t announced = 0;  // bit 1: lower id side told of the enter, bit 2: the other
    };
    struct PairEntry {
        PairKey key;
        PairRecord record;
    };
    // Pairs sorted by key: found by binary search, walked in key order, and
    // rebuilt each step by one merge with the step's sorted findings.
    using PairList = std::vector<PairEntry>;
    static PairRecord* FindPair(PairList& pairs, const PairKey& k);
    struct ContactSet {
        PairKey key;
        ColliderSlot* a = nullptr;  // lower id
        ColliderSlot* b = nullptr;
        size_t first = 0, count = 0;  // into touchPoints_; normals point from b towards a
    };
    // A contact point as read from a manifold, before grouping by pair.
    struct RawContact {
        PairKey key;
        size_t seq;  // manifold order, kept within a pair
        ColliderSlot* a;
        ColliderSlot* b;
        ContactPoint point;
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };

    static PairKey KeyOf(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

    PhysObject& NewObject(ObjectKind kind);
    ColliderSlot* FindSlot(uint64_t id) const;
    // Out of the live list and back to the store (its shape to the graveyard).
    void ReleaseSlot(ColliderSlot* s);
    void DestroyObject(PhysObject* o);
    void Detach(ColliderSlot& s, bool rebuildNow);
    // The child list changes only through these two, so `lone`, the layers
    // and the rebuild mark always follow it.
    void AddChild(PhysObject& o, ColliderSlot& s);
    void RemoveChild(PhysObject& o, ColliderSlot& s);
    void ChildrenChanged(PhysObject& o);
    void Place(ColliderSlot& s);
    void Rebuild(PhysObject& o);
    void RemoveFromWorld(PhysObject& o);
    // updateSingleAabb, counted: the step knows whether the broadphase has
    // anything new to pair up after it.
    void UpdateBounds(btCollisionObject* obj);
    void WakeTouching(const btCollisionObject* obj);
    void ApplySettings(BodySlot& b);
    // Takes in a moving object's shape: how far apart pairs of bounds can be
    // and still touch (see NearCallback).
    void WidenReach(const btCollisionShape& shape);
    void CleanPairs(PhysObject* o);
    BodySlot* FindOwner(const GameObject& go) const;
    // After a step only transforms can have changed (no game code ran):
    // collider settings are not looked at again.
    void SyncStructure(bool afterStep);
    void SyncPoses();
    // What a step's write-back did, for the sync after it.
    struct StepWrite {
        uint64_t from = 0;        // the transform tick before the write
        bool leavesOnly = false;  // see WriteBack
    };
    // Null: before a step or a query, anything may have changed since the
    // last sync. Otherwise right after a step, when only its write did.
    void Sync(const StepWrite* step);
    void RefreshLayers(PhysObject& o);
    // Copies the object's kind and layers onto its Bullet object, where the
    // pair filter reads them (it has that object in hand already).
    static void Tag(PhysObject& o);
    // True when no transform moved and no collider's shape, trigger flag,
    // layer or owner changed since the last sync: a sync would do nothing.
    bool InStep() const;
    void ComputeFrame(ColliderSlot& s, const glm::mat4& m);
    void UpdateDims(ColliderSlot& s);
    // leavesOnly when every transform it wrote is a leaf whose colliders are
    // all its body's solid ones (which it moves itself): then nothing else moved.
    StepWrite WriteBack();
    static void SetOwner(ColliderSlot& s, BodySlot* b);
    void ApplyMove(BodySlot* b);

    // Both fill reused members: touching_ (sorted by key) and overlapping_
    // (sorted, unique), so a steady step allocates nothing.
    void CollectContacts();
    // False when it met two manifolds of one pair taken as a whole (then it
    // is run again point by point).
    bool CollectContacts(bool pointByPoint);
    void CollectTriggers();
    void DeliverEvents();
    const ContactSet* Touching(const PairKey& k) const;
    bool MovedSinceLastStep(const PhysObject& o) const { return o.movedStep >= stepCount_; }
    void Notify(EventKind kind, bool trigger, Collider& self, Rigidbody* selfBody, Collider& other,
                const Collision* collision);
    // Fills `c`, reusing its contact list's room.
    void MakeCollision(ColliderSlot& self, ColliderSlot& other, const ContactSet* set, bool selfIsA,
                       Collision& c) const;
    // One ray test: the nearest hit into `best` (hits null) or every hit into `hits`.
    bool CastRay(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f, QueryHit* best,
                 std::vector<QueryHit>* hits);
    glm::vec3 SlotVelocity(const ColliderSlot& s) const;

    // controller helpers
    struct SweepHit {
        bool hit = false;
        float distance = 0.f;
        glm::vec3 normal{0.f};
    };
    float SweepController(ColliderSlot& s, const glm::vec3& from, const glm::vec3& dir, float dist,
                          float skin, SweepHit& hit);
    glm::vec3 Depenetrate(ColliderSlot& s, glm::vec3 pos);
    glm::vec3 SlideController(ColliderSlot& s, glm::vec3 pos, glm::vec3 move, float slopeCos, float skin,
                              bool horizontal, CollisionFlags& flags);
    void PlaceController(ColliderSlot& s, const glm::vec3& center);
    bool BlocksController(const ColliderSlot& self, const ColliderSlot* other) const;

public:
    bool InsideShape(const ColliderSlot& s, const glm::vec3& p) const;

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    // Live slots and objects; their storage comes from the recyclers.
    std::vector<ColliderSlot*> slots_;  // sorted by collider id
    std::vector<BodySlot*> bodies_;     // by registration order
    // The first live body registered on each object, sorted by object.
    std::vector<std::pair<const GameObject*, BodySlot*>> bodyByObject_;
    std::vector<PhysObject*> objects_;
    Recycler<ColliderSlot> slotStore_;
    Recycler<BodySlot> bodyStore_;
    Recycler<PhysObject> objectStore_;
    std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
    uint64_t nextBodyOrder_ = 1;
    bool structureDirty_ = true;
    uint64_t syncedAt_ = 0;  // transform tick at the end of the last sync

    PairList contactPairs_;
    PairList triggerPairs_;
    PairList pairScratch_;  // the merge's output, swapped in
    uint64_t stepCount_ = 1;
    uint64_t broadphaseChanges_ = 0;  // objects added, moved by us or removed
    size_t triggerObjects_ = 0;

    // Per-step scratch, kept for its capacity.
    std::vector<RawContact> rawContacts_;
    std::vector<ContactSet> touching_;
    std::vector<ContactPoint> touchPoints_;
    std::vector<PairKey> overlapping_;
    struct PendingEvent {
        EventKind kind;
        bool trigger;
        PairKey key;
    };
    std::vector<PendingEvent> exits_, enters_, stays_;
    std::vector<Ref<Behaviour>> notifyTargets_;
    std::vector<ContactPoint> collisionScratch_;  // room for a Collision's contacts
public:
    // Scratch for overlap tests (controller depenetration), reused.
    struct OverlapFound {
        ColliderSlot* slot;
        glm::vec3 normal;  // from the other towards the tested object
        float depth;       // negative inside
    };

private:
    std::vector<OverlapFound> overlapScratch_;

    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    uint32_t layerIgnore_[32] = {};
    std::set<PairKey> ignoredPairs_;
    std::vector<ColliderSlot*> detachScratch_;  // Unregister's reused copy of a body's colliders
    // Exits an Unregister owes, gathered before they are told.
    struct OwedExit {
        Ref<Collider> other;
        Ref<Rigidbody> otherBody;
        bool trigger;
        bool tellSelf, tellOther;
    };
    std::vector<OwedExit> owedExits_;
};

}  // namespace engine::detail
