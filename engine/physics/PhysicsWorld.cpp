/*
 * Keeps a Bullet simulation in line with the engine's colliders, bodies and transforms, and turns
 * its contacts into callbacks. Registered colliders and bodies get slots; SyncStructure groups the
 * collider slots into PhysObjects, one for each body and one for each trigger, controller or
 * static collider, and Rebuild makes the Bullet object behind each. Step has a fixed order: sync,
 * simulate, write poses back, sync again, collect contacts and triggers, deliver events.
 * Registering something only marks the structure dirty, and the Bullet work waits for the next
 * sync. Pair lists and slots are kept sorted by collider id, which the binary searches and merges
 * rely on.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/core/Transform.h"

namespace engine::detail {

namespace {

constexpr float kTouchDistance = 0.005f;  // manifold points closer than this are contacts
// Longer rays and sweeps are shortened to this by ClampRayEnd, and their hit fractions are
// converted back to the caller's length afterwards.
constexpr float kMaxRayLength = 10000.f;

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// The two libraries order quaternion components differently: Bullet's constructor takes w last,
// glm's takes it first.
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// A layer outside 0 to 31 counts as layer 0, which keeps the shifts by layer and the index into
// layerIgnore_ in range.
int ClampLayer(int l) {
    return l < 0 || l > 31 ? 0 : l;
}

float MaxComponent(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Unity-style drag (per-second slow-down factor 1 / (1 + drag * dt)) as
// Bullet's damping, which scales velocity by (1 - damping)^dt.
float DampingFor(float drag, float dt) {
    // Drag 1 with dt 0.02 gives perStep = 1 / 1.02 = 0.980. Raised to the power 50 that is about
    // 0.37, so the damping is about 0.63, and Bullet's 0.37^0.02 per step is 0.980 again. No drag
    // or no time step means no damping.
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    const float perStep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

// Compound children are filtered pair by pair, so one ignored collider of a
// body does not make the whole body pass through.
bool ChildShapesInteract(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderSlot*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderSlot*>(s1->getUserPointer());
    // A shape without a slot, such as the probe of an overlap query, is let through here, and
    // results are filtered later. Bullet holds this callback in one global pointer, so the world
    // is taken from the slots and not from the callback.
    if (!a || !b || a->world != b->world) return true;
    return a->world->PairAllowed(a, b);
}

// Applies the world's layer and pair rules wherever Bullet asks about two objects: before the
// narrowphase and again before the solver. NearCallback and the contact tests cast the world's
// dispatcher to this type, so no other kind may be installed.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    // How far apart two objects' bounds may be and still hold a contact
    // point: the largest contact breaking distance of anything that moves
    // (a pair's is the smaller of its two), with room for a point that slid
    // sideways as far again. Only grows.
    btScalar reach = 0;
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Overlap queries filter their results themselves and must see
        // sleeping and static objects too.
        if (queryMode) return true;
        // Bullet's own test refuses pairs in which both objects are asleep; a pair has to pass it
        // and the engine's rules.
        return btCollisionDispatcher::needsCollision(a, b) && world_.ObjectsInteract(a, b);
    }
    // True only while ContactTest or ContactPairTest runs. Left on, it would send ignored pairs
    // through the narrowphase in the next step.
    bool queryMode = false;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsResponse(a, b) && world_.ObjectsInteract(a, b);
    }

private:
    const PhysicsWorld& world_;
};

// A broadphase pair stays while the two objects' padded bounds overlap,
// which in a pile is about twice as many pairs as touch. When their actual
// bounds lie further apart than any contact reaches, the narrowphase would
// find no point and drop every one it kept: the pair is skipped, and its
// algorithm and manifold (some 900 bytes, read every step) are given back
// until the two come close again.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    const btScalar r = static_cast<FilteringDispatcher&>(dispatcher).reach;
    const btVector3 pad(r, r, r);
    // Padding one of the two boxes is enough to allow a gap of r on every axis. With a reach of
    // 0.03 and one box ending at x = 1, a box starting at 1.02 goes to the narrowphase and one
    // starting at 1.05 is skipped.
    if (TestAabbAgainstAabb2(a->m_aabbMin - pad, a->m_aabbMax + pad, b->m_aabbMin, b->m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // The memory belongs to the dispatcher, so the destructor is called by hand and the block
    // handed back. The null pointer matters: it makes Bullet's default callback create a fresh
    // algorithm once the two are close again.
    if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
}

bool IsDescendantOf(const Transform& t, const Transform& ancestor) {
    return t.IsChildOf(ancestor);
}

// Contact tests run with the dispatcher letting every pair through (compound
// children ask it too).
void ContactTest(btCollisionWorld& world, btCollisionObject* obj,
                 btCollisionWorld::ContactResultCallback& cb) {
    auto* d = static_cast<FilteringDispatcher*>(world.getDispatcher());
    d->queryMode = true;
    world.contactTest(obj, cb);
    d->queryMode = false;
}
void ContactPairTest(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b,
                     btCollisionWorld::ContactResultCallback& cb) {
    auto* d = static_cast<FilteringDispatcher*>(world.getDispatcher());
    d->queryMode = true;
    world.contactPairTest(a, b, cb);
    d->queryMode = false;
}

}  // namespace

// ------------------------------------------------------------------ setup

PhysicsWorld::PhysicsWorld() {
    UseBulletMemory();
    // One pointer for the whole process, set again to the same function by each world.
    gCompoundChildShapePairCallback = &ChildShapesInteract;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get(), *this);
    // Must be set on this dispatcher only, because NearCallback casts it to FilteringDispatcher to
    // read the reach.
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The Bullet world keeps raw pointers to these parts, so they have to outlive it; the
    // destructor releases them in that order.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static and kinematic objects get their bounds refreshed when we move
    // them, so the step only needs to refresh moving bodies.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and bodies can outlive the world. With their slot pointers cleared, a later
    // Unregister returns at once instead of reaching into freed slots.
    for (ColliderSlot* s : slots_)
        if (s->collider) s->collider->slot_ = nullptr;
    for (BodySlot* b : bodies_)
        if (b->rb) b->rb->slot_ = nullptr;
    // Bullet objects leave the simulation while it and its broadphase still exist; only then are
    // the objects, the slots and the shapes let go.
    for (PhysObject* o : objects_) RemoveFromWorld(*o);
    objects_.clear();
    slots_.clear();
    bodies_.clear();
    objectStore_.Clear();
    slotStore_.Clear();
    bodyStore_.Clear();
    graveyard_.clear();
    // The world goes first because its destructor still uses the broadphase and the dispatcher.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// ------------------------------------------------------------------ membership

namespace {
bool ById(const ColliderSlot* s, uint64_t id) {
    return s->id < id;
}
// Plain < on pointers to unrelated objects has no guaranteed order; std::less has one, and
// bodyByObject_ is sorted by it.
bool ByObject(const std::pair<const GameObject*, BodySlot*>& e, const GameObject* go) {
    return std::less<const GameObject*>()(e.first, go);
}
}  // namespace

// Binary search over slots_, which is sorted by id. Null means the collider is no longer
// registered, and event delivery uses this to notice colliders that went away.
ColliderSlot* PhysicsWorld::FindSlot(uint64_t id) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id, ById);
    return it != slots_.end() && (*it)->id == id ? *it : nullptr;
}

// The result points into the list, so it is good only until the list next changes; code that runs
// callbacks looks the record up again.
PhysicsWorld::PairRecord* PhysicsWorld::FindPair(PairList& pairs, const PairKey& k) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), k,
                               [](const PairEntry& e, const PairKey& key) { return e.key < key; });
    return it != pairs.end() && it->key == k ? &it->record : nullptr;
}

// Gives the collider a slot without shape or Bullet object; the next sync makes both. A collider
// that already has a slot is left alone.
void PhysicsWorld::Register(Collider& c) {
    if (c.slot_) return;
    ColliderSlot* slot = slotStore_.Take();
    slot->world = this;
    slot->collider = &c;
    // Looked up once, so later code can tell a controller from other colliders by a null test.
    slot->controller = dynamic_cast<CharacterController*>(&c);
    slot->transform = &c.transform();
    slot->id = c.colliderId();
    c.slot_ = slot;
    // Ids only grow, so a new collider goes last; one enabled again goes back to its place.
    slots_.insert(std::lower_bound(slots_.begin(), slots_.end(), slot->id, ById), slot);
    structureDirty_ = true;
}

void PhysicsWorld::ReleaseSlot(ColliderSlot* s) {
    // The search uses the slot's id, so this has to come before the slot is reset. The slot must
    // also be detached already, or its object would keep a pointer to it.
    slots_.erase(std::lower_bound(slots_.begin(), slots_.end(), s->id, ById));
    // Bullet may still point at the shape until the next sync rebuilds.
    if (s->shape) graveyard_.push_back(std::move(s->shape));
    *s = ColliderSlot{};
    slotStore_.Give(s);
}

// Takes the collider out without telling anyone: its pairs are dropped and no exit callbacks
// follow, unlike Unregister.
void PhysicsWorld::Forget(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    const uint64_t id = s->id;
    auto names = [id](const PairEntry& p) { return p.key.first == id || p.key.second == id; };
    std::erase_if(contactPairs_, names);
    std::erase_if(triggerPairs_, names);
    // The object is being torn down: its transform may already be gone, so
    // the body is rebuilt at the next sync, and the shape kept alive till then.
    Detach(*s, false);
    // Forces the next sync, even with autoSyncTransforms off, so the body is rebuilt without this
    // collider's shape.
    structureDirty_ = true;
    c.slot_ = nullptr;
    ReleaseSlot(s);
}

// Takes the collider out and then sends the exits it owes. Only sides that had heard the matching
// enter are told, so enters and exits stay balanced for each collider.
void PhysicsWorld::Unregister(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    const uint64_t id = s->id;

    // Gather the exits first; deliver once the collider is fully out, so a
    // callback that re-enables it starts from a clean slate. The list keeps
    // its capacity; a callback that takes out another collider gets a fresh one.
    std::vector<OwedExit> exits;
    exits.swap(owedExits_);
    exits.clear();
    // Removes this collider's pairs in place: the others are shifted down to index kept, which
    // preserves the sorted order that FindPair needs.
    auto gather = [&](PairList& pairs, bool trigger) {
        size_t kept = 0;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const PairKey k = pairs[i].key;
            if (k.first != id && k.second != id) {
                pairs[kept++] = pairs[i];
                continue;
            }
            const uint8_t announced = pairs[i].record.announced;
            const bool selfIsLow = k.first == id;
            ColliderSlot* os = FindSlot(selfIsLow ? k.second : k.first);
            if (os && announced) {
                // Bit 1 of announced stands for the collider with the lower id, bit 2 for the
                // higher one. For ids 4 and 9 with announced = 1 only 4 was told of the enter, so
                // when 9 is removed only the other side gets an exit.
                const uint8_t selfBit = selfIsLow ? 1 : 2, otherBit = selfIsLow ? 2 : 1;
                Rigidbody* ob = os->owner ? os->owner->rb : nullptr;
                exits.push_back({Ref<Collider>(os->collider), Ref<Rigidbody>(ob), trigger,
                                 (announced & selfBit) != 0, (announced & otherBit) != 0});
            }
        }
        pairs.resize(kept);
    };
    gather(triggerPairs_, true);
    gather(contactPairs_, false);
    // Read before Detach, which clears the slot's owner.
    Ref<Rigidbody> selfBody(s->owner ? s->owner->rb : nullptr);

    // The body is rebuilt right away, so callbacks below already see it without this collider.
    Detach(*s, true);
    c.slot_ = nullptr;
    ReleaseSlot(s);

    // A collider that goes away because its scene is being unloaded tells no one.
    if (!c.gameObject().scene().isLoaded()) {
        if (exits.capacity() > owedExits_.capacity()) exits.swap(owedExits_);
        return;
    }
    Ref<Collider> self(&c);
    for (auto& e : exits) {
        // An earlier callback may have destroyed either collider, so both are checked again for
        // each exit.
        if (!e.other || !self) continue;
        if (!e.other->gameObject().scene().isLoaded()) continue;
        // Trigger callbacks receive just the other collider, so the two structures are filled for
        // solid contacts only. Their contact lists stay empty on exit.
        Collision toSelf, toOther;
        if (!e.trigger) {
            toSelf.collider = e.other.get();
            toSelf.rigidbody = e.otherBody.get();
            toSelf.gameObject = toSelf.rigidbody ? &toSelf.rigidbody->gameObject() : &e.other->gameObject();
            toSelf.transform = &toSelf.gameObject->transform();
            toOther.collider = self.get();
            toOther.rigidbody = selfBody.get();
            toOther.gameObject = toOther.rigidbody ? &toOther.rigidbody->gameObject() : &self->gameObject();
            toOther.transform = &toOther.gameObject->transform();
        }
        if (e.tellOther) Notify(EventKind::Exit, e.trigger, *e.other, e.otherBody.get(), *self, &toOther);
        // Tested a second time because the callback just sent to the other side can have destroyed
        // one of the two.
        if (e.tellSelf && self && e.other)
            Notify(EventKind::Exit, e.trigger, *self, selfBody.get(), *e.other, &toSelf);
    }
    // The larger of the two buffers is kept for the next call, as a callback may have put another
    // one into the member meanwhile.
    if (exits.capacity() > owedExits_.capacity()) exits.swap(owedExits_);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.slot_) return;
    BodySlot* b = bodyStore_.Take();
    b->world = this;
    b->rb = &rb;
    b->transform = &rb.transform();
    b->order = nextBodyOrder_++;
    rb.slot_ = b;
    const GameObject* go = &rb.gameObject();
    auto at = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), go, ByObject);
    // The first body registered on an object is the one FindOwner returns; a second on the same
    // object is simulated but gets no colliders through this entry.
    if (at == bodyByObject_.end() || at->first != go) bodyByObject_.insert(at, {go, b});
    bodies_.push_back(b);  // orders only grow
    // Colliders below it may have been static or part of an outer body until now.
    const Transform& top = rb.transform();
    // The transforms have not moved, so the next sync would skip these colliders; the flag makes
    // it look up their owner again.
    for (ColliderSlot* s : slots_)
        if (s->collider->transform().IsChildOf(top)) s->ownerCheck = true;
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    // Keep what the body was doing so it resumes if enabled again.
    if (PhysObject* o = b->object) {
        if (btRigidBody* body = o->rigid()) {
            // Stored on the Rigidbody because the slot and the Bullet body go away. Rebuild
            // applies these values when it makes a new body, then clears them.
            rb.pendingVelocity_ = ToGlm(body->getLinearVelocity());
            rb.pendingAngularVelocity_ = ToGlm(body->getAngularVelocity());
        }
        // Detach edits the list: go over a copy, on reused storage.
        detachScratch_.assign(o->children.begin(), o->children.end());
        // No rebuild for each child, since the whole object is destroyed just below. Detach also
        // clears placed, so the next sync gives these colliders an outer body as owner or makes
        // them static.
        for (ColliderSlot* s : detachScratch_) Detach(*s, false);
        DestroyObject(o);
    }
    // Triggers placed on their own still name this body as owner.
    for (ColliderSlot* s : slots_)
        if (s->owner == b) Detach(*s, true);
    const GameObject* go = &rb.gameObject();
    auto it = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), go, ByObject);
    if (it != bodyByObject_.end() && it->first == go && it->second == b) {
        // Another body on the same object takes its place, else the entry goes.
        BodySlot* next = nullptr;
        // bodies_ is in registration order, so the longest registered of the remaining bodies
        // takes over.
        for (BodySlot* other : bodies_)
            if (other != b && &other->rb->gameObject() == go) {
                next = other;
                break;
            }
        if (next)
            it->second = next;
        else
            bodyByObject_.erase(it);
    }
    rb.slot_ = nullptr;
    std::erase(bodies_, b);
    *b = BodySlot{};
    bodyStore_.Give(b);
    structureDirty_ = true;
}

// ------------------------------------------------------------------ objects

PhysObject& PhysicsWorld::NewObject(ObjectKind kind) {
    PhysObject* o = objectStore_.Take();
    o->kind = kind;
    // Lets CollectTriggers return at once when there are no triggers; DestroyObject counts it down
    // again.
    if (kind == ObjectKind::Trigger) ++triggerObjects_;
    objects_.push_back(o);
    return *o;
}

// Finds neighbours through the manifolds of the last narrowphase. A manifold may hold no point at
// all, so bodies that are merely close are woken as well.
void PhysicsWorld::WakeTouching(const btCollisionObject* obj) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj) other = m->getBody1();
        if (m->getBody1() == obj) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// The counter tells Step whether anything changed in the broadphase after the simulation, and so
// whether the overlapping pairs must be computed once more.
void PhysicsWorld::UpdateBounds(btCollisionObject* obj) {
    world_->updateSingleAabb(obj);
    ++broadphaseChanges_;
}

void PhysicsWorld::RemoveFromWorld(PhysObject& o) {
    // The broadphase handle shows whether the object is in the world, so a second removal does
    // nothing.
    if (!o.object || !o.object->getBroadphaseHandle()) return;
    ++broadphaseChanges_;
    // Bodies resting on this one must not hang in the air once it is gone.
    WakeTouching(o.object.get());
    if (btRigidBody* r = o.rigid())
        world_->removeRigidBody(r);
    else
        world_->removeCollisionObject(o.object.get());
}

// Removes the object and clears the pointers to it held by its colliders and its body. They are
// cleared only where they still name this object, since a slot may already belong to another.
void PhysicsWorld::DestroyObject(PhysObject* o) {
    if (!o) return;
    RemoveFromWorld(*o);
    for (ColliderSlot* s : o->children)
        if (s->object == o) s->object = nullptr;
    if (o->body && o->body->object == o) o->body->object = nullptr;
    if (o->kind == ObjectKind::Trigger) --triggerObjects_;
    std::erase(objects_, o);
    // Back for reuse with its child list's room, the Bullet objects freed.
    std::vector<ColliderSlot*> children = std::move(o->children);
    children.clear();
    *o = PhysObject{};
    o->children = std::move(children);
    objectStore_.Give(o);
}

// Separates a collider from its object and owner. A body's object lives on with the remaining
// colliders; it is rebuilt here if rebuildNow is set, otherwise it stays dirty and a sync must
// follow before the shape may be freed.
void PhysicsWorld::Detach(ColliderSlot& s, bool rebuildNow) {
    PhysObject* o = s.object;
    s.object = nullptr;
    s.placed = false;
    SetOwner(s, nullptr);
    if (!o) return;
    RemoveChild(*o, s);
    // The other kinds hold exactly one collider, so nothing is left to keep.
    if (o->kind != ObjectKind::Body) {
        DestroyObject(o);
        return;
    }
    if (rebuildNow) Rebuild(*o);
}

// Children stay sorted by id. Rebuild adds them to the compound in this order, which is what lets
// SlotOf use Bullet's child index as an index into this list.
void PhysicsWorld::AddChild(PhysObject& o, ColliderSlot& s) {
    auto at = std::lower_bound(o.children.begin(), o.children.end(), &s,
                               [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; });
    o.children.insert(at, &s);
    s.object = &o;
    ChildrenChanged(o);
}

void PhysicsWorld::RemoveChild(PhysObject& o, ColliderSlot& s) {
    std::erase(o.children, &s);
    ChildrenChanged(o);
}

void PhysicsWorld::ChildrenChanged(PhysObject& o) {
    // Set only when there is exactly one collider; contact collection and WriteBack use it as a
    // shortcut past the child list.
    o.lone = o.children.size() == 1 ? o.children.front() : nullptr;
    RefreshLayers(o);
    o.dirty = true;
}

// Walks up from the object itself, so the nearest body wins: with a body on a car and another on
// its wheel, a collider below the wheel belongs to the wheel.
BodySlot* PhysicsWorld::FindOwner(const GameObject& go) const {
    if (bodyByObject_.empty()) return nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject* g = &t->gameObject();
        auto it = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), g, ByObject);
        if (it != bodyByObject_.end() && it->first == g) return it->second;
    }
    return nullptr;
}

// Turns the collider's settings and its world scale into final dimensions. Absolute values make
// mirrored scales and negative sizes harmless, and the lower limit of 1e-4 keeps shapes and
// volumes above zero.
void PhysicsWorld::UpdateDims(ColliderSlot& s) {
    const glm::vec3 sc = glm::abs(s.scale);
    const ColliderShape& d = s.desc;
    s.axis = std::clamp(d.direction, 0, 2);
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            // Size (2, 1, 1) under scale (1, 3, 1) gives half extents (1, 1.5, 0.5) and a volume
            // of 6.
            s.half = glm::max(glm::abs(d.size) * sc * 0.5f, glm::vec3(1e-4f));
            s.volume = 8.f * s.half.x * s.half.y * s.half.z;
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest scale component sets its radius.
            s.radius = std::max(std::abs(d.radius) * MaxComponent(sc), 1e-4f);
            s.volume = 4.f / 3.f * 3.14159265f * s.radius * s.radius * s.radius;
            break;
        case ColliderShape::Kind::Capsule: {
            // Controllers ignore the direction setting and stand along Y, as ComputeFrame also
            // drops their rotation.
            if (s.controller) s.axis = 1;
            const int a = s.axis, b = (a + 1) % 3, c = (a + 2) % 3;
            s.radius = std::max(std::abs(d.radius) * std::max(sc[b], sc[c]), 1e-4f);
            const float h = std::abs(d.height) * sc[a];
            // The height includes both round ends. Height 2 with radius 0.5 leaves a half segment
            // of 0.5; height 0.8 would give a negative one, so it becomes 0 and the capsule is a
            // sphere.
            s.halfSegment = std::max(h * 0.5f - s.radius, 0.f);
            s.volume = 3.14159265f * s.radius * s.radius * (2.f * s.halfSegment + 4.f / 3.f * s.radius);
            break;
        }
    }
}

namespace {
// Reads the dimensions left by UpdateDims, which must run first. Scale is already part of them, so
// the Bullet shape gets no scaling of its own.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderSlot& s) {
    std::unique_ptr<btCollisionShape> shape;
    switch (s.desc.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.half));
            // The margin sits inside the box; keep it small for thin boxes.
            box->setMargin(std::min(0.04f, 0.25f * std::min(s.half.x, std::min(s.half.y, s.half.z))));
            shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            shape = std::make_unique<btSphereShape>(s.radius);
            break;
        case ColliderShape::Kind::Capsule:
            // Bullet has one class for each capsule axis, and its height excludes the round ends,
            // hence twice the half segment.
            if (s.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(s.radius, 2.f * s.halfSegment);
            else if (s.axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(s.radius, 2.f * s.halfSegment);
            else
                shape = std::make_unique<btCapsuleShape>(s.radius, 2.f * s.halfSegment);
            break;
    }
    return shape;
}
}  // namespace

// Computes the collider's centre and rotation in world space. Scale affects the centre only, as
// the shape's dimensions already include it.
void PhysicsWorld::ComputeFrame(ColliderSlot& s, const glm::mat4& m) {
    const Transform& t = s.collider->transform();
    if (s.controller) {
        // Controllers stay upright whatever the object's rotation.
        s.framePos = glm::vec3(m[3]) + s.desc.center * s.scale;
        s.frameRot = glm::quat(1.f, 0.f, 0.f, 0.f);
    } else {
        s.framePos = glm::vec3(m * glm::vec4(s.desc.center, 1.f));
        s.frameRot = t.rotation();
    }
}

// Puts a slot into the simulation structure by its trigger flag and owner, which must be current.
// Solid colliders of a body join the body's single object; each of the rest gets an object of its
// own. AddChild marks the object dirty, and Rebuild does the Bullet part later.
void PhysicsWorld::Place(ColliderSlot& s) {
    if (s.trigger || !s.owner) {
        PhysObject& o = NewObject(s.controller ? ObjectKind::Controller
                                  : s.trigger  ? ObjectKind::Trigger
                                               : ObjectKind::Static);
        o.body = s.owner;  // triggers of a body keep it for the callbacks, not for motion
        AddChild(o, s);
    } else {
        BodySlot& b = *s.owner;
        // A body's object is created by its first solid collider; bodies without any get theirs
        // near the end of SyncStructure.
        if (!b.object) {
            PhysObject& o = NewObject(ObjectKind::Body);
            o.body = &b;
            b.object = &o;
        }
        AddChild(*b.object, s);
    }
    s.placed = true;
}

// One bit for each layer among the children: layers 0 and 3 give 1 | 8 = 9.
void PhysicsWorld::RefreshLayers(PhysObject& o) {
    o.layers = 0;
    for (const ColliderSlot* c : o.children) o.layers |= 1u << c->layer;
    Tag(o);
}

// Copies kind and layers into the Bullet object's user indices, which ObjectsInteract reads. It
// has to be repeated whenever the layers change or Rebuild makes a new Bullet object.
void PhysicsWorld::Tag(PhysObject& o) {
    if (!o.object) return;
    o.object->setUserIndex(int(o.kind));
    o.object->setUserIndex2(int(o.layers));
}

// Compares every slot's stored settings with the collider's current ones, because shape, trigger
// flag and layer can change without any notice. A collider that merely moved gets poseDirty for
// SyncPoses; one whose shape, scale, owner or trigger flag changed is detached and placed again.
// The Bullet objects are rebuilt once at the end.
void PhysicsWorld::SyncStructure(bool afterStep) {
    for (ColliderSlot* sp : slots_) {
        ColliderSlot& s = *sp;
        const Transform& t = *s.transform;
        const bool chainSame = s.placed && !s.ownerCheck && !t.MovedSince(s.seenAt);
        // No game code ran since the sync before the step, so an unmoved collider cannot have new
        // settings either.
        if (chainSame && afterStep) continue;
        Collider& c = *s.collider;
        const bool trigger = !s.controller && c.isTrigger;
        const ColliderShape desc = c.shape();
        const int layer = ClampLayer(c.gameObject().layer);
        // A layer change needs no new Bullet object: the tags are refreshed and the cached
        // contacts dropped so that the filter is asked again.
        if (layer != s.layer) {
            s.layer = layer;
            if (s.object) RefreshLayers(*s.object);
            CleanPairs(s.object);
        }
        s.ownerCheck = false;
        if (chainSame && desc == s.desc && trigger == s.trigger) continue;
        // Stamps the slot as looked at, so the next sync skips it unless something in its parent
        // chain moves after this.
        s.seenAt = engine::detail::transformTick;
        s.poseDirty = true;
        BodySlot* owner = s.controller ? nullptr : FindOwner(c.gameObject());
        const glm::vec3 scale = t.lossyScale();
        const bool shapeChanged = !s.shape || desc != s.desc || scale != s.scale;
        const bool placementChanged = !s.placed || owner != s.owner || trigger != s.trigger;
        if (!shapeChanged && !placementChanged) continue;
        // Comes before the new values are stored, and leaves the rebuild to the loop below, where
        // a body is handled once however many of its colliders changed.
        if (s.object) Detach(s, false);
        s.desc = desc;
        s.scale = scale;
        s.trigger = trigger;
        // Detach has cleared the owner, and Place decides by it.
        SetOwner(s, owner);
        if (shapeChanged) {
            UpdateDims(s);
            // The old compound may still point to this shape until its object is rebuilt, so it is
            // parked rather than freed.
            if (s.shape) graveyard_.push_back(std::move(s.shape));
            s.shape = MakeShape(s);
            // ChildShapesInteract gets from a child shape back to its slot through this pointer.
            s.shape->setUserPointer(&s);
        }
        ComputeFrame(s, t.localToWorldMatrix());
        Place(s);
    }
    // A body without solid colliders still needs an object, or it would neither fall nor keep a
    // velocity.
    for (BodySlot* b : bodies_)
        if (!b->object) {
            PhysObject& o = NewObject(ObjectKind::Body);
            o.body = b;
            b->object = &o;
        }
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->dirty) Rebuild(*objects_[i]);
    // Every dirty object has its new shapes by now, so the old ones are no longer referred to.
    graveyard_.clear();
    structureDirty_ = false;
}

// Replaces an object's Bullet counterpart by a new one built from the current slots and Rigidbody
// fields, and adds it to the world. A dynamic body keeps its velocities across the change.
// Pointers to the old Bullet body are dead afterwards, so callers fetch rigid() again.
void PhysicsWorld::Rebuild(PhysObject& o) {
    glm::vec3 linVel(0.f), angVel(0.f);
    bool hadBody = false, wasDynamic = false;
    if (btRigidBody* r = o.rigid()) {
        hadBody = true;
        // Remembered because only a body that was dynamic before passes its velocity on.
        wasDynamic = !r->isStaticOrKinematicObject();
        linVel = ToGlm(r->getLinearVelocity());
        angVel = ToGlm(r->getAngularVelocity());
    }
    // Out of the world first, then the object, then the compound it points to.
    RemoveFromWorld(o);
    o.object.reset();
    o.compound.reset();
    o.dirty = false;

    if (o.kind != ObjectKind::Body) {
        // A lone collider: its own shape, placed by the object's transform.
        ColliderSlot& s = *o.children.front();
        // Objects added with the static filter mask that same group out, so statics and
        // controllers form no broadphase pairs with one another. A trigger goes in with the full
        // mask and pairs with all of them.
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(s.shape.get());
        obj->setWorldTransform(ToBt(s.framePos, s.frameRot));
        obj->setFriction(0.6f);
        int flags = obj->getCollisionFlags();
        if (o.kind == ObjectKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= o.kind == ObjectKind::Controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                  : btCollisionObject::CF_STATIC_OBJECT;
        obj->setCollisionFlags(flags);
        // Bullet skips a pair when both sides are asleep. A controller stays active, so its pairs
        // with sleeping bodies are still tested; for a static object or trigger it is the other
        // side that decides.
        obj->setActivationState(o.kind == ObjectKind::Controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        obj->setUserPointer(&o);
        if (o.kind == ObjectKind::Controller) WidenReach(*s.shape);
        // Triggers push nothing (the dispatcher refuses their pairs), but the
        // broadphase keeps their pairs: that is where their overlaps come from.
        if (o.kind == ObjectKind::Trigger)
            world_->addCollisionObject(obj.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        else
            world_->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        ++broadphaseChanges_;
        o.object = std::move(obj);
        // Counts as moved in this step, so trigger pairs with it are tested afresh instead of
        // being carried over.
        o.movedStep = stepCount_;
        Tag(o);
        return;
    }

    BodySlot& b = *o.body;
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    const glm::vec3 anchorPos = t.position();
    const glm::quat anchorRot = t.rotation();
    // Child poses are stored relative to the body's transform, not to the centre of mass; the
    // latter is subtracted only where a pose enters the compound.
    const glm::quat inv = glm::inverse(anchorRot);
    float totalVolume = 0.f;
    glm::vec3 weighted(0.f);
    for (ColliderSlot* s : o.children) {
        ComputeFrame(*s, s->collider->transform().localToWorldMatrix());
        s->relPos = inv * (s->framePos - anchorPos);
        s->relRot = glm::normalize(inv * s->frameRot);
        weighted += s->relPos * s->volume;
        totalVolume += s->volume;
    }
    // Average of the child centres weighted by volume: volume 1 at x = 0 and volume 3 at x = 2
    // give 6 / 4 = 1.5. Without colliders it stays at the body's origin.
    o.com = totalVolume > 0.f ? weighted / totalVolume : glm::vec3(0.f);
    // One collider sitting at the centre of mass without a turn needs no
    // compound around it (the common loose box or ball).
    const bool plain = o.children.size() == 1 &&
                       std::abs(glm::dot(o.children.front()->relRot, glm::quat(1.f, 0.f, 0.f, 0.f))) > 1.f - 1e-7f;
    // Never simulated: it only wraps a plain shape so that its inertia is computed the same way as
    // a compound's.
    btCompoundShape inertiaProbe(false, 1);
    if (plain) {
        inertiaProbe.addChildShape(btTransform::getIdentity(), o.children.front()->shape.get());
    } else {
        o.compound = std::make_unique<btCompoundShape>(true, int(o.children.size()));
        // Added in list order, so a child's index in the compound equals its index in children.
        for (ColliderSlot* s : o.children)
            o.compound->addChildShape(ToBt(s->relPos - o.com, s->relRot), s->shape.get());
    }
    btCollisionShape* shape = plain ? o.children.front()->shape.get() : static_cast<btCollisionShape*>(o.compound.get());

    b.kinematic = rb.isKinematic;
    // Bullet takes mass 0 for a static body, so a dynamic one gets at least this much. The copies
    // in the slot let ApplySettings notice later changes.
    b.mass = std::max(rb.mass, 1e-4f);
    // Bullet reads zero inertia as no rotation at all about that axis. A dynamic body without
    // colliders therefore gets a small value in proportion to its mass: mass 10 gives 0.04 on each
    // axis.
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // Inertia as a compound of the collider gives it (its box
        // approximation), so a plain shape moves exactly as before.
        if (plain)
            inertiaProbe.calculateLocalInertia(b.mass, inertia);
        else if (!o.children.empty())
            o.compound->calculateLocalInertia(b.mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.004f * b.mass);
    }
    // No motion state is used; SyncPoses and WriteBack exchange poses through the world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.f : b.mass, nullptr, shape,
                                                  inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.f;
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    auto body = std::make_unique<btRigidBody>(info);
    // Bullet's body origin is the centre of mass. A transform at (0, 1, 0) without rotation and a
    // centre of mass at (0, 0.5, 0) put the body at (0, 1.5, 0); WriteBack undoes the shift.
    const btTransform xf = ToBt(anchorPos + anchorRot * o.com, anchorRot);
    body->setWorldTransform(xf);
    // Bullet derives a kinematic body's velocity from the difference of these two transforms, so
    // they start out equal.
    body->setInterpolationWorldTransform(xf);
    // Needed before addRigidBody, which would otherwise write the world's gravity into the body.
    // ApplySettings sets the gravity of each body instead.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = body->getCollisionFlags();
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // With no collider there is only an empty compound, and nothing should respond to it.
    if (o.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    if (b.kinematic) body->setActivationState(DISABLE_DEACTIVATION);
    body->setUserPointer(&o);
    WidenReach(*shape);
    world_->addRigidBody(body.get());
    ++broadphaseChanges_;
    o.object = std::move(body);
    o.movedStep = stepCount_;
    Tag(o);
    b.seenAt = engine::detail::transformTick;
    // Clearing the flag carries ApplySettings past its early return. It does not come back into
    // Rebuild, because mass and kinematic state have just been copied from the same fields.
    b.applied = false;
    ApplySettings(b);

    btRigidBody* r = o.rigid();
    if (!b.kinematic) {
        // Three cases: a body that was dynamic continues at its old velocity, a body built for the
        // first time takes the pending one, and one that was kinematic starts at rest.
        if (hadBody && wasDynamic) {
            r->setLinearVelocity(ToBt(linVel));
            r->setAngularVelocity(ToBt(angVel));
        } else if (!hadBody) {
            r->setLinearVelocity(ToBt(rb.pendingVelocity_));
            r->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
        }
        r->activate(true);
    }
    // Pending velocities apply once; left in place they would push the body again when it is next
    // created.
    rb.pendingVelocity_ = glm::vec3(0.f);
    rb.pendingAngularVelocity_ = glm::vec3(0.f);
}

void PhysicsWorld::WidenReach(const btCollisionShape& shape) {
    // Bullet keeps a point up to the breaking distance along the normal and
    // as far again sideways: 1.5 covers the diagonal.
    const btScalar breaking =
        std::max(gContactBreakingThreshold, shape.getContactBreakingThreshold(gContactBreakingThreshold));
    auto& d = static_cast<FilteringDispatcher&>(*dispatcher_);
    // A breaking distance of 0.02 gives a reach of 0.03. The maximum means that a smaller shape
    // added later never narrows it for the others.
    d.reach = std::max(d.reach, btScalar(1.5) * breaking);
}

// Carries changed Rigidbody fields over to the Bullet body. The slot holds the values last
// applied, so an unchanged body costs a few comparisons. May replace the Bullet body, after which
// earlier pointers to it are invalid.
void PhysicsWorld::ApplySettings(BodySlot& b) {
    Rigidbody& rb = *b.rb;
    PhysObject* o = b.object;
    if (!o || !o->rigid()) return;
    const float mass = std::max(rb.mass, 1e-4f);
    // Mass and kinematic state decide inertia, flags and activation, which are set up in Rebuild,
    // so the whole body is made anew.
    if (rb.isKinematic != b.kinematic || (!b.kinematic && mass != b.mass)) {
        // Has to be read first, since Rebuild overwrites b.kinematic.
        const bool toKinematic = rb.isKinematic && !b.kinematic;
        Rebuild(*o);  // reads the fields afresh and re-applies the rest
        if (toKinematic) {
            btRigidBody* r = o->rigid();
            r->setLinearVelocity(btVector3(0, 0, 0));
            r->setAngularVelocity(btVector3(0, 0, 0));
        }
        return;
    }
    btRigidBody* r = o->rigid();
    const glm::vec3 g = rb.useGravity && !b.kinematic ? gravity_ : glm::vec3(0.f);
    if (b.applied && rb.drag == b.drag && rb.angularDrag == b.angularDrag && rb.useGravity == b.useGravity &&
        rb.constraints == b.constraints && g == b.gravity)
        return;
    const float dt = Runtime::HasCurrent() ? Time::fixedDeltaTime() : 0.02f;
    r->setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    r->setGravity(ToBt(g));
    const RigidbodyConstraints c = rb.constraints;
    using RC = RigidbodyConstraints;
    // Bullet multiplies velocity changes by these factors, so 0 freezes an axis and 1 leaves it
    // free.
    r->setLinearFactor(btVector3(HasAny(c, RC::FreezePositionX) ? 0 : 1,
                                 HasAny(c, RC::FreezePositionY) ? 0 : 1,
                                 HasAny(c, RC::FreezePositionZ) ? 0 : 1));
    r->setAngularFactor(btVector3(HasAny(c, RC::FreezeRotationX) ? 0 : 1,
                                  HasAny(c, RC::FreezeRotationY) ? 0 : 1,
                                  HasAny(c, RC::FreezeRotationZ) ? 0 : 1));
    // A sleeping body would not notice new gravity. On the first application this is skipped, as
    // Rebuild wakes dynamic bodies itself.
    if (b.applied && g != b.gravity) r->activate(true);
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.constraints = rb.constraints;
    b.gravity = g;
    b.applied = true;
}

void PhysicsWorld::CleanPairs(PhysObject* o) {
    if (!o || !o->object || !o->object->getBroadphaseHandle()) return;
    // Its filtering changed: resting trigger pairs must be tested again.
    o->movedStep = stepCount_;
    // The broadphase pairs remain, but their algorithms and manifolds are freed, so the next step
    // asks the filter again before any contact is made.
    world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(o->object->getBroadphaseHandle(),
                                                                            dispatcher_.get());
}

// Moves the Bullet objects to where the transforms are. It relies on SyncStructure having run just
// before, which sets poseDirty and leaves every object with its colliders. Objects whose colliders
// and body stayed put are not touched.
void PhysicsWorld::SyncPoses() {
    for (PhysObject* op : objects_) {
        PhysObject& o = *op;
        if (!o.object) continue;
        if (o.kind != ObjectKind::Body) {
            ColliderSlot& s = *o.children.front();
            if (!s.poseDirty) continue;
            s.poseDirty = false;
            const glm::mat4 m = s.transform->localToWorldMatrix();
            ComputeFrame(s, m);
            o.object->setWorldTransform(ToBt(s.framePos, s.frameRot));
            UpdateBounds(o.object.get());
            // Lets CollectTriggers test this object's pairs again instead of reusing last step's
            // answer.
            o.movedStep = stepCount_;
            // A door swung by its transform must not leave a sleeping bag floating.
            if (o.kind == ObjectKind::Static) WakeTouching(o.object.get());
            continue;
        }
        BodySlot& b = *o.body;
        const Transform& t = *b.transform;
        bool moved = t.MovedSince(b.seenAt), childDirty = false;
        // A collider may have moved on its own, as a child transform under a body that stands
        // still.
        for (const ColliderSlot* s : o.children) childDirty |= s->poseDirty;
        if (!moved && !childDirty) continue;
        btRigidBody* r = o.rigid();
        const glm::vec3 anchorPos = t.position();
        const glm::quat anchorRot = t.rotation();
        if (moved) {
            b.seenAt = engine::detail::transformTick;
            const btTransform xf = ToBt(anchorPos + anchorRot * o.com, anchorRot);
            r->setWorldTransform(xf);
            // A kinematic body keeps its old interpolation transform, because Bullet works out its
            // velocity from the distance between the two and needs it to push other bodies.
            if (!b.kinematic) {
                // Someone placed a dynamic body by hand: teleport, keep its velocity.
                r->setInterpolationWorldTransform(xf);
                r->activate(true);
            }
        }
        bool childMoved = false, needsRebuild = false;
        const glm::quat inv = glm::inverse(anchorRot);
        for (size_t i = 0; i < o.children.size(); ++i) {
            ColliderSlot& s = *o.children[i];
            if (!s.poseDirty) continue;
            s.poseDirty = false;
            ComputeFrame(s, s.transform->localToWorldMatrix());
            const glm::vec3 relPos = inv * (s.framePos - anchorPos);
            const glm::quat relRot = glm::normalize(inv * s.frameRot);
            // A child that simply rode along with its body has the same relative pose up to
            // rounding and is passed over. The absolute value is there because q and -q are the
            // same rotation.
            if (glm::all(glm::lessThan(glm::abs(relPos - s.relPos), glm::vec3(1e-5f))) &&
                std::abs(glm::dot(relRot, s.relRot)) > 1.f - 1e-7f)
                continue;
            s.relPos = relPos;
            s.relRot = relRot;
            childMoved = true;
            if (!o.compound) {
                // A lone collider moved off its body's frame: it now needs a compound.
                needsRebuild = true;
                continue;
            }
            // The last argument puts off the bounds update, which is then done once for all
            // children.
            o.compound->updateChildTransform(int(i), ToBt(relPos - o.com, relRot), false);
        }
        if (needsRebuild) {
            // Rebuild reads every child's pose anew and adds the body back with fresh bounds, so
            // nothing further is needed for it.
            Rebuild(o);
            continue;
        }
        if (childMoved) o.compound->recalculateLocalAabb();
        if (moved || childMoved) {
            UpdateBounds(r);
            o.movedStep = stepCount_;
        }
    }
}

void PhysicsWorld::Sync() {
    Sync(nullptr);
}

// Brings the Bullet world up to date with the engine. With a null step everything is compared,
// unless InStep finds no change at all; after a step only what the write-back moved is looked at.
void PhysicsWorld::Sync(const StepWrite* step) {
    // A collider or body came or went: everything is looked at.
    const bool afterStep = step && !structureDirty_;
    if (afterStep) {
        // The bodies moved nothing but their own solid colliders, which the
        // write-back placed (a pile of loose boxes), and no game code ran
        // since the sync before the step: nothing else can have changed, and
        // the walk over every collider is skipped.
        if (step->leavesOnly && syncedAt_ == step->from) {
            syncedAt_ = engine::detail::transformTick;
            return;
        }
    } else if (InStep()) {
        return;
    }
    SyncStructure(afterStep);
    SyncPoses();
    // Taken last, so that InStep can tell by one comparison whether a transform has been written
    // since.
    syncedAt_ = engine::detail::transformTick;
}

// True when a full sync would find nothing to do: no collider or body came or went, no transform
// was written since the last sync, and every slot still matches its collider's settings.
bool PhysicsWorld::InStep() const {
    if (structureDirty_ || syncedAt_ != engine::detail::transformTick) return false;
    // Collider settings are plain fields: look at them, not at the transforms.
    for (const ColliderSlot* sp : slots_) {
        const ColliderSlot& s = *sp;
        const Collider& c = *s.collider;
        if (!s.placed || s.ownerCheck || s.layer != ClampLayer(c.gameObject().layer) ||
            s.trigger != (!s.controller && c.isTrigger) || !(c.shape() == s.desc))
            return false;
    }
    return true;
}

// Even with autoSyncTransforms off a changed structure forces a sync, because slots that were just
// registered have no shape or object yet.
void PhysicsWorld::SyncForQuery() {
    if (Physics::autoSyncTransforms || structureDirty_) Sync();
}

// Gives the up-to-date Bullet body for reading or changing, or null when the Rigidbody is not
// registered. The pointer should not be kept, since a later sync or settings change may replace
// the body.
btRigidBody* PhysicsWorld::Prepare(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return nullptr;
    if (!b->object || !b->object->object || b->object->dirty || structureDirty_) Sync();
    if (!b->object || !b->object->object) return nullptr;
    // May rebuild the body, so the pointer is fetched only afterwards.
    ApplySettings(*b);
    return b->object->rigid();
}

// In the body's own axes and relative to its transform; zero until the body has an object.
glm::vec3 PhysicsWorld::BodyCenterOffset(const Rigidbody& rb) const {
    return rb.slot_ && rb.slot_->object ? rb.slot_->object->com : glm::vec3(0.f);
}

// ------------------------------------------------------------------ step

void PhysicsWorld::ApplyMove(BodySlot* b) {
    // Carries out a requested position or rotation just before the simulation. If only one of them
    // was requested, the other keeps its current value.
    if (!b->movePosition && !b->moveRotation) return;
    PhysObject* o = b->object;
    btRigidBody* r = o ? o->rigid() : nullptr;
    if (!r) return;
    const glm::quat rot =
        b->moveRotation ? *b->moveRotation : ToGlm(r->getWorldTransform().getRotation());
    const glm::vec3 pos = b->movePosition ? *b->movePosition : b->rb->position();
    const btTransform xf = ToBt(pos + rot * o->com, rot);
    r->setWorldTransform(xf);
    // A dynamic body jumps to the target without gaining speed. For a kinematic one the
    // interpolation transform stays behind, so Bullet sees the move as velocity.
    if (!b->kinematic) r->setInterpolationWorldTransform(xf);
    r->activate(true);
    UpdateBounds(r);
    o->movedStep = stepCount_;
}

// The only place that writes the owner outside a slot reset, so that owned stays the number of
// colliders naming the body, triggers included. WriteBack compares that count with the body's
// solid children.
void PhysicsWorld::SetOwner(ColliderSlot& s, BodySlot* b) {
    if (s.owner) --s.owner->owned;
    s.owner = b;
    if (b) ++b->owned;
}

PhysicsWorld::StepWrite PhysicsWorld::WriteBack() {
    // Holds the tick from before the first write, for Sync to compare with its own.
    StepWrite write{engine::detail::transformTick, true};
    for (BodySlot* b : bodies_) {
        PhysObject* o = b->object;
        btRigidBody* r = o ? o->rigid() : nullptr;
        // Read before the requests are cleared; they last for one step whether or not the body has
        // an object.
        const bool moved = b->movePosition || b->moveRotation;
        b->movePosition.reset();
        b->moveRotation.reset();
        // A kinematic body moves only on request, and a sleeping dynamic one has not moved, so
        // their transforms are left alone.
        if (!r || (b->kinematic && !moved) || (!b->kinematic && !r->isActive() && !moved)) continue;
        const btTransform& xf = r->getWorldTransform();
        const glm::quat rot = glm::normalize(ToGlm(xf.getRotation()));
        // Takes the centre-of-mass shift out again: a Bullet body at (0, 1.5, 0) with the centre
        // at (0, 0.5, 0) puts the transform at (0, 1, 0).
        const glm::vec3 pos = ToGlm(xf.getOrigin()) - rot * o->com;
        // The body's solid colliders move only by this write: everything was
        // synced before the step and no game code runs during it, so their
        // places on the body still hold. Their frames follow from the write
        // here, and the sync after the step need not look at them again. (A
        // body below this one written earlier moves again with it: its tick
        // is then older than this write's, and the sync sees it.)
        Transform& t = *b->transform;
        t.SetPosition(pos);
        t.SetRotation(rot);
        // Turns false for good once a moved body has child transforms, or owns a collider outside
        // its own object such as a trigger, because those have to follow in the next sync.
        write.leavesOnly = write.leavesOnly && t.children().empty() && b->owned == o->children.size();
        // Read after both writes, so the body's own move does not look like a change made by
        // someone else.
        const uint64_t now = engine::detail::transformTick;
        b->seenAt = now;
        auto follow = [&](ColliderSlot* s) {
            s->seenAt = now;
            s->framePos = pos + rot * s->relPos;
            s->frameRot = rot * s->relRot;
        };
        if (o->lone)
            follow(o->lone);  // the common loose box: no look at the child list
        else
            for (ColliderSlot* s : o->children) follow(s);
        o->movedStep = stepCount_;
    }
    return write;
}

// One fixed step. The world is synced before the simulation whatever autoSyncTransforms says, and
// callbacks come last, when transforms, contacts and overlaps all describe the same moment.
void PhysicsWorld::Step(float dt) {
    Sync();
    for (BodySlot* b : bodies_) {
        ApplyMove(b);
        btRigidBody* r = b->object ? b->object->rigid() : nullptr;
        if (r) ApplySettings(*b);
        // Fetched again because ApplySettings may have replaced the body.
        r = b->object ? b->object->rigid() : nullptr;
        // The solver changes velocities on impact, so the value from before it is kept for
        // Collision::relativeVelocity.
        b->preStepVelocity = r ? ToGlm(r->getLinearVelocity()) : glm::vec3(0.f);
    }
    // With zero substeps Bullet advances once by exactly dt, without a clock or interpolation of
    // its own.
    world_->stepSimulation(dt, 0);
    const StepWrite write = WriteBack();
    // Triggers and colliders hanging off moved bodies follow before overlaps
    // are read, and the broadphase pairs catch up with them (when something
    // did move: the step itself has just brought them up to date).
    const uint64_t changes = broadphaseChanges_;
    Sync(&write);
    if (broadphaseChanges_ != changes) world_->computeOverlappingPairs();
    CollectContacts();
    CollectTriggers();
    DeliverEvents();
    ++stepCount_;
}

// ------------------------------------------------------------------ contacts

ColliderSlot* PhysicsWorld::SlotOf(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    auto* o = static_cast<PhysObject*>(obj->getUserPointer());
    if (!o) return nullptr;
    // Bullet reports the child's index in the compound, which matches the order of children. For a
    // plain shape the index means nothing and the lone collider is the answer; several children
    // without a valid index give null.
    if (childIndex >= 0 && childIndex < int(o->children.size())) return o->children[size_t(childIndex)];
    return o->lone;
}

// The one rule for whether two colliders may affect each other; solid contacts, triggers and
// controller moves all go through it. Colliders of the same body never interact, and that includes
// a body's trigger with its own solid parts.
bool PhysicsWorld::PairAllowed(const ColliderSlot* a, const ColliderSlot* b) const {
    if (!a || !b || a == b) return false;
    if (a->object && a->object == b->object) return false;
    if (a->owner && a->owner == b->owner) return false;
    // The layers as of the last sync: queries and steps sync first.
    if (layerIgnore_[a->layer] & (1u << b->layer)) return false;
    if (!ignoredPairs_.empty() && ignoredPairs_.count(KeyOf(a->id, b->id))) return false;
    return true;
}

// Decides for whole objects whether any of their colliders may meet. A yes is only a first pass
// for compounds, where ChildShapesInteract still sorts out the individual pairs.
bool PhysicsWorld::ObjectsInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    auto* oa = static_cast<const PhysObject*>(a->getUserPointer());
    auto* ob = static_cast<const PhysObject*>(b->getUserPointer());
    // An object without a PhysObject behind it is left to Bullet's own rules.
    if (!oa || !ob) return true;
    // Kind and layers as tagged on the Bullet objects: in a large pile our
    // objects are one more trip to memory per pair.
    const auto kindA = ObjectKind(a->getUserIndex()), kindB = ObjectKind(b->getUserIndex());
    // Triggers never push; their overlaps are found by CollectTriggers.
    if (kindA == ObjectKind::Trigger || kindB == ObjectKind::Trigger) return false;
    if (ignoredPairs_.empty()) {
        // Two solid objects never share an owner (a body's solid colliders are
        // all in its one object), so only their layers can keep them apart:
        // decided without a look at the colliders.
        const auto layersB = uint32_t(b->getUserIndex2());
        // Goes through the set bits of one side: countr_zero gives the lowest layer and la &= la -
        // 1 removes it. With layers 0 and 3 against layer 1, where 0 ignores 1 but 3 does not, the
        // second round finds the match.
        for (auto la = uint32_t(a->getUserIndex2()); la; la &= la - 1)
            if (layersB & ~layerIgnore_[std::countr_zero(la)]) return true;
        return false;
    }
    for (const ColliderSlot* x : oa->children)
        for (const ColliderSlot* y : ob->children)
            if (PairAllowed(x, y)) return true;
    return false;
}

// A controller reports the speed of its last move, a body its velocity before the step, and a
// static collider zero.
glm::vec3 PhysicsWorld::SlotVelocity(const ColliderSlot& s) const {
    if (s.controller) return s.controller->velocity();
    if (s.owner) return s.owner->preStepVelocity;
    return glm::vec3(0.f);
}

void PhysicsWorld::CollectContacts() {
    // The first pass handles one manifold per pair of single colliders quickly. It fails when the
    // same pair shows up twice, and then everything is collected again point by point.
    if (!CollectContacts(false)) CollectContacts(true);
}

// Fills touching_ with one entry per touching pair, sorted by key, each naming a run of points in
// touchPoints_. Returns false if a key occurs twice, in which case the lists must not be used.
bool PhysicsWorld::CollectContacts(bool pointByPoint) {
    rawContacts_.clear();
    touching_.clear();
    touchPoints_.clear();
    // Reports the point halfway between the two surfaces. The normal is stored as seen by the
    // collider with the lower id, which is why it flips when Bullet had the two the other way
    // round.
    auto pointOf = [](const btManifoldPoint& pt, bool swap) {
        ContactPoint cp;
        cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
        // Bullet's normal points from body1 towards body0.
        cp.normal = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.f : 1.f);
        cp.separation = float(pt.getDistance());
        return cp;
    };
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        // Contacts are reported only when something dynamic takes part (only
        // a dynamic body's object is neither static nor kinematic).
        if (m->getBody0()->isStaticOrKinematicObject() && m->getBody1()->isStaticOrKinematicObject()) continue;
        auto* o0 = static_cast<const PhysObject*>(m->getBody0()->getUserPointer());
        auto* o1 = static_cast<const PhysObject*>(m->getBody1()->getUserPointer());
        if (!pointByPoint && o0 && o1 && o0->lone && o1->lone) {
            // One collider on each side: the manifold is that pair's, its
            // points already in order.
            ColliderSlot* s0 = o0->lone;
            ColliderSlot* s1 = o1->lone;
            if (s0->trigger || s1->trigger || !PairAllowed(s0, s1)) continue;
            // The lower id always comes first, whatever order Bullet uses, so a pair has the same
            // key in every step.
            const bool swap = s0->id > s1->id;
            ContactSet set{KeyOf(s0->id, s1->id), swap ? s1 : s0, swap ? s0 : s1, touchPoints_.size(), 0};
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                // Bullet keeps points of shapes that are close but apart. Those beyond the touch
                // distance do not count, and a pair with no other points is not listed.
                if (pt.getDistance() > kTouchDistance) continue;
                touchPoints_.push_back(pointOf(pt, swap));
                ++set.count;
            }
            if (set.count) touching_.push_back(set);
            continue;
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderSlot* s0 = SlotOf(m->getBody0(), pt.m_index0);
            ColliderSlot* s1 = SlotOf(m->getBody1(), pt.m_index1);
            if (!s0 || !s1 || s0->trigger || s1->trigger || !PairAllowed(s0, s1)) continue;
            const bool swap = s0->id > s1->id;
            // The running number preserves the order of discovery, as std::sort does not keep
            // equal keys in place.
            rawContacts_.push_back(
                {KeyOf(s0->id, s1->id), rawContacts_.size(), swap ? s1 : s0, swap ? s0 : s1, pointOf(pt, swap)});
        }
    }
    // Compound children's points grouped by pair; a pair's keep their manifold order.
    std::sort(rawContacts_.begin(), rawContacts_.end(), [](const RawContact& x, const RawContact& y) {
        return x.key != y.key ? x.key < y.key : x.seq < y.seq;
    });
    for (size_t i = 0; i < rawContacts_.size(); ++i) {
        const RawContact& c = rawContacts_[i];
        // A new key opens a new run. Sorted keys (2,5), (2,5), (3,4) give two entries, with counts
        // 2 and 1, and the second starts two points after the first.
        if (i == 0 || rawContacts_[i - 1].key != c.key) touching_.push_back({c.key, c.a, c.b, touchPoints_.size(), 0});
        touchPoints_.push_back(c.point);
        ++touching_.back().count;
    }
    std::sort(touching_.begin(), touching_.end(), [](const ContactSet& x, const ContactSet& y) { return x.key < y.key; });
    // Two manifolds for one pair of lone colliders would need their points
    // merged: then everything goes point by point.
    for (size_t i = 1; i < touching_.size(); ++i)
        if (touching_[i - 1].key == touching_[i].key) return false;
    return true;
}

// Null when the pair is not touching. The entry stays valid until contacts are collected again.
const PhysicsWorld::ContactSet* PhysicsWorld::Touching(const PairKey& k) const {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), k,
                               [](const ContactSet& c, const PairKey& key) { return c.key < key; });
    return it != touching_.end() && it->key == k ? &*it : nullptr;
}

PhysicsCounts PhysicsWorld::Counts() const {
    PhysicsCounts c;
    c.colliders = slots_.size();
    c.bodies = bodies_.size();
    c.objects = objects_.size();
    c.bulletObjects = size_t(world_->getNumCollisionObjects());
    c.contactPairs = contactPairs_.size();
    c.triggerPairs = triggerPairs_.size();
    c.contactPoints = touchPoints_.size();
    c.broadphasePairs = size_t(world_->getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs());
    c.manifolds = size_t(dispatcher_->getNumManifolds());
    c.slotsMade = slotStore_.made();
    c.bodySlotsMade = bodyStore_.made();
    c.objectsMade = objectStore_.made();
    return c;
}

namespace {
// Everything touching or overlapping one collision object.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    using Found = PhysicsWorld::OverlapFound;
    // Gathers the colliders that overlap one object, one entry per contact point, so the same
    // collider may appear several times. The caller's vector is emptied first and filled in place.
    OverlapCollector(std::vector<Found>& into) : found(into) { found.clear(); }
    const btCollisionObject* self = nullptr;
    const PhysicsWorld* world = nullptr;
    std::vector<Found>& found;
    // A controller is itself part of the world and would otherwise be tested against itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance means the two are near but not overlapping.
        if (cp.getDistance() > 0) return 0;
        const bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        if (ColliderSlot* s = world->SlotOf(other, selfIs0 ? index1 : index0)) {
            const glm::vec3 n = ToGlm(cp.m_normalWorldOnB);
            // Bullet's normal points from the second object to the first. Turned this way it
            // points from the other collider towards this one, the direction in which to move out.
            found.push_back({s, selfIs0 ? n : -n, float(cp.getDistance())});
        }
        return 0;
    }
};
}  // namespace

namespace {
// Whether a trigger object and another one overlap, pair by pair of their
// colliders, straight into the step's list.
struct TriggerPairTest : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world = nullptr;
    const btCollisionObject* trigger = nullptr;
    ColliderSlot* triggerSlot = nullptr;
    std::vector<std::pair<uint64_t, uint64_t>>* out = nullptr;
    // Filtering happens for each collider in addSingleResult, since a compound may hold both
    // allowed and ignored ones.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool triggerIs0 = w0->getCollisionObject() == trigger;
        const btCollisionObject* other = triggerIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderSlot* o = world->SlotOf(other, triggerIs0 ? index1 : index0);
        ColliderSlot& t = *triggerSlot;
        if (!o || !world->PairAllowed(&t, o)) return 0;
        // Something has to move for a trigger to notice it.
        if (!t.owner && !o->owner && !o->controller) return 0;
        // Lower id first, so that several points of one pair become equal entries which
        // CollectTriggers can drop as duplicates.
        out->push_back(t.id < o->id ? std::pair{t.id, o->id} : std::pair{o->id, t.id});
        return 0;
    }
};
}  // namespace

// Lists the trigger overlaps of this step in overlapping_, sorted and without duplicates, as
// DeliverEvents needs them. Candidates come from the broadphase pairs, so these must be current.
// Two triggers can overlap each other too; then the first plays the trigger and both still get
// their callbacks.
void PhysicsWorld::CollectTriggers() {
    overlapping_.clear();
    if (triggerObjects_ == 0) return;
    btOverlappingPairCache* cache = world_->getPairCache();
    const int n = cache->getNumOverlappingPairs();
    btBroadphasePair* pairs = n > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
    for (int i = 0; i < n; ++i) {
        auto* c0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* c1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto* o0 = static_cast<PhysObject*>(c0->getUserPointer());
        auto* o1 = static_cast<PhysObject*>(c1->getUserPointer());
        // A body without colliders has nothing to overlap with, and the code below takes the first
        // child for granted.
        if (!o0 || !o1 || o0->children.empty() || o1->children.empty()) continue;
        const bool t0 = o0->kind == ObjectKind::Trigger, t1 = o1->kind == ObjectKind::Trigger;
        if (!t0 && !t1) continue;
        PhysObject& trig = t0 ? *o0 : *o1;
        PhysObject& other = t0 ? *o1 : *o0;
        ColliderSlot& t = *trig.children.front();
        // Neither side can start or stop an overlap unless one of them can move.
        if (!t.owner && !other.body && other.kind != ObjectKind::Controller &&
            !(other.kind == ObjectKind::Trigger && other.children.front()->owner))
            continue;
        if (!MovedSinceLastStep(trig) && !MovedSinceLastStep(other)) {
            // Resting pair: it overlaps exactly as it did.
            for (ColliderSlot* s : other.children) {
                // triggerPairs_ still holds the previous step's pairs here, because DeliverEvents
                // merges the new list only later. That makes it the source for pairs that did not
                // move.
                const PairKey k = KeyOf(t.id, s->id);
                if (FindPair(triggerPairs_, k)) overlapping_.push_back(k);
            }
            continue;
        }
        TriggerPairTest cb;
        cb.world = this;
        cb.trigger = trig.object.get();
        cb.triggerSlot = &t;
        cb.out = &overlapping_;
        ContactPairTest(*world_, trig.object.get(), other.object.get(), cb);
    }
    // The merge walks both lists in key order, and a compound can report the same pair through
    // several points.
    std::sort(overlapping_.begin(), overlapping_.end());
    overlapping_.erase(std::unique(overlapping_.begin(), overlapping_.end()), overlapping_.end());
}

// ------------------------------------------------------------------ callbacks

void PhysicsWorld::MakeCollision(ColliderSlot& self, ColliderSlot& other, const ContactSet* set, bool selfIsA,
                                 Collision& c) const {
    // Describes the contact as self sees it, with the other side in the main fields. Without a
    // set, as on exit, the contact list stays empty.
    c.contacts.clear();  // keeps its room
    c.collider = other.collider;
    c.rigidbody = other.owner ? other.owner->rb : nullptr;
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.collider->gameObject();
    c.transform = &c.gameObject->transform();
    // Self standing still and the other moving at (0, -3, 0) gives (0, -3, 0); the other side is
    // told the opposite.
    c.relativeVelocity = SlotVelocity(other) - SlotVelocity(self);
    if (set) {
        for (size_t i = 0; i < set->count; ++i) {
            ContactPoint p = touchPoints_[set->first + i];
            // Stored normals point towards the lower id, so they are reversed when the collider
            // with the higher id is being told.
            if (!selfIsA) p.normal = -p.normal;
            p.thisCollider = self.collider;
            p.otherCollider = other.collider;
            c.contacts.push_back(p);
        }
    }
}

void PhysicsWorld::Notify(EventKind kind, bool trigger, Collider& self, Rigidbody* selfBody, Collider& other,
                          const Collision* collision) {
    // Physics messages reach every behaviour of the collider's object and of
    // its body's object, enabled or not, as long as the object is active.
    // The member keeps its capacity across steps; a callback that causes
    // another notification gets a fresh list.
    std::vector<Ref<Behaviour>> targets;
    // The targets are listed before the first call, so callbacks can add or remove components
    // without disturbing the loop.
    targets.swap(notifyTargets_);
    targets.clear();
    auto add = [&targets](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (auto& c : go.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    };
    add(self.gameObject());
    // When collider and body share an object its behaviours are listed once, so each gets a single
    // call.
    if (selfBody && &selfBody->gameObject() != &self.gameObject()) add(selfBody->gameObject());
    Ref<Collider> otherRef(&other);
    for (auto& r : targets) {
        Behaviour* b = r.get();
        // Checked before each call, because an earlier callback may have destroyed the behaviour
        // or the other collider, or deactivated the object.
        if (!b || !b->gameObject().activeInHierarchy() || !otherRef) continue;
        if (trigger) {
            switch (kind) {
                case EventKind::Enter:
                    b->OnTriggerEnter(other);
                    break;
                case EventKind::Stay:
                    b->OnTriggerStay(other);
                    break;
                case EventKind::Exit:
                    b->OnTriggerExit(other);
                    break;
            }
        } else if (collision) {
            // Solid contacts have an enter and an exit but no stay; DeliverEvents queues stays for
            // triggers only.
            if (kind == EventKind::Enter) b->OnCollisionEnter(*collision);
            if (kind == EventKind::Exit) b->OnCollisionExit(*collision);
        }
    }
    if (targets.capacity() > notifyTargets_.capacity()) targets.swap(notifyTargets_);
}

// Compares this step's overlaps and contacts with the pairs known before, then sends exits, enters
// and stays in that order, triggers ahead of contacts within each. Both lists follow the ids, so
// the order does not depend on Bullet. The pair lists are final before the first callback runs, so
// one that removes a collider edits the current state.
void PhysicsWorld::DeliverEvents() {
    // Lists kept for their capacity; swapped out so a nested step (there is
    // none today) could not disturb them.
    std::vector<PendingEvent> exits, enters, stays;
    exits.swap(exits_);
    enters.swap(enters_);
    stays.swap(stays_);
    exits.clear();
    enters.clear();
    stays.clear();
    // Last step's pairs against this step's findings, both sorted by key: a
    // pair only in the old list ends, one only in the new list begins.
    auto merge = [&](PairList& pairs, bool trigger, size_t found, auto keyAt) {
        // With old keys (1,2), (1,4) and new keys (1,4), (3,5), the walk ends (1,2), keeps (1,4)
        // and begins (3,5).
        pairScratch_.clear();
        size_t i = 0, j = 0;
        while (i < pairs.size() || j < found) {
            if (j == found || (i < pairs.size() && pairs[i].key < keyAt(j))) {
                // A pair that neither side was ever told about ends silently.
                if (pairs[i].record.announced) exits.push_back({EventKind::Exit, trigger, pairs[i].key});
                ++i;
            } else if (i == pairs.size() || keyAt(j) < pairs[i].key) {
                // A new pair starts with nothing announced; the bits are set one by one as the
                // enters go out.
                pairScratch_.push_back({keyAt(j), PairRecord{}});
                enters.push_back({EventKind::Enter, trigger, keyAt(j)});
                ++j;
            } else {
                if (trigger) stays.push_back({EventKind::Stay, true, pairs[i].key});
                pairScratch_.push_back(pairs[i]);
                ++i;
                ++j;
            }
        }
        pairs.swap(pairScratch_);
    };
    merge(triggerPairs_, true, overlapping_.size(), [this](size_t j) { return overlapping_[j]; });
    merge(contactPairs_, false, touching_.size(), [this](size_t j) { return touching_[j].key; });

    auto slot = [this](uint64_t id) { return FindSlot(id); };
    auto bodyOf = [](ColliderSlot* s) -> Rigidbody* { return s && s->owner ? s->owner->rb : nullptr; };

    // Exits of pairs that simply drifted apart: both colliders still exist.
    for (const PendingEvent& e : exits) {
        ColliderSlot* a = slot(e.key.first);
        ColliderSlot* b = slot(e.key.second);
        // If either collider is gone, Unregister has already dealt with its exits or it was
        // dropped without any.
        if (!a || !b) continue;
        Ref<Collider> ca(a->collider), cb(b->collider);
        Ref<Rigidbody> ra(bodyOf(a)), rb(bodyOf(b));
        Collision toA, toB;
        if (!e.trigger) {
            MakeCollision(*a, *b, nullptr, true, toA);
            MakeCollision(*b, *a, nullptr, false, toB);
        }
        // The bodies are held in Refs taken before the first call, since that call may destroy
        // them or take the slots away.
        if (ca && cb) Notify(EventKind::Exit, e.trigger, *ca, ra.get(), *cb, &toA);
        if (ca && cb) Notify(EventKind::Exit, e.trigger, *cb, rb.get(), *ca, &toB);
    }
    auto deliver = [&](const std::vector<PendingEvent>& list) {
        for (const PendingEvent& e : list) {
            PairList& pairs = e.trigger ? triggerPairs_ : contactPairs_;
            // The two sides are told one after the other, and record and slots are looked up anew
            // for each, as pointers from the first round may be stale after its callback.
            for (int side = 0; side < 2; ++side) {
                // A callback may have taken either collider out in the meantime.
                PairRecord* record = FindPair(pairs, e.key);
                if (!record) break;
                ColliderSlot* a = slot(e.key.first);
                ColliderSlot* b = slot(e.key.second);
                if (!a || !b) break;
                ColliderSlot* self = side == 0 ? a : b;
                ColliderSlot* other = side == 0 ? b : a;
                // Set before the call: if the callback disables the collider, Unregister then
                // knows that this side is owed an exit.
                if (e.kind == EventKind::Enter) record->announced |= uint8_t(side == 0 ? 1 : 2);
                // What the callback is told is valid during it only: one
                // kept Collision serves them all (a nested step would get
                // its own).
                Collision c;
                c.contacts.swap(collisionScratch_);
                if (!e.trigger) MakeCollision(*self, *other, Touching(e.key), side == 0, c);
                Notify(e.kind, e.trigger, *self->collider, bodyOf(self), *other->collider, &c);
                if (c.contacts.capacity() > collisionScratch_.capacity()) c.contacts.swap(collisionScratch_);
            }
        }
    };
    deliver(enters);
    deliver(stays);
    // Hands the buffers back to the members so the next step can reuse their room.
    exits_.swap(exits);
    enters_.swap(enters);
    stays_.swap(stays);
}

// ------------------------------------------------------------------ queries

bool PhysicsWorld::Accepts(const ColliderSlot* s, const QueryFilter& f) const {
    if (!s) return false;
    if (s->trigger && !f.hitTriggers) return false;
    // Reads the layer from the object itself, so a change shows even without a sync. A mask of ~(1
    // << 2) shifted by layer 2 ends in 0, and the collider is rejected.
    return (f.mask >> ClampLayer(s->collider->gameObject().layer)) & 1u;
}

// Brings the point into the collider's own axes and tests it there against the final dimensions;
// points on the surface count as inside.
bool PhysicsWorld::InsideShape(const ColliderSlot& s, const glm::vec3& p) const {
    const glm::vec3 l = glm::inverse(s.frameRot) * (p - s.framePos);
    switch (s.desc.kind) {
        case ColliderShape::Kind::Box:
            return std::abs(l.x) <= s.half.x && std::abs(l.y) <= s.half.y && std::abs(l.z) <= s.half.z;
        case ColliderShape::Kind::Sphere:
            return glm::dot(l, l) <= s.radius * s.radius;
        case ColliderShape::Kind::Capsule: {
            glm::vec3 c(0.f);
            // Nearest point on the capsule's middle line. With half segment 0.5 and radius 0.5 a
            // point 0.9 up the axis is 0.4 from it and therefore inside.
            c[s.axis] = std::clamp(l[s.axis], -s.halfSegment, s.halfSegment);
            const glm::vec3 d = l - c;
            return glm::dot(d, d) <= s.radius * s.radius;
        }
    }
    return false;
}

namespace {

// Brings the normal to world space at unit length. One too short to have a direction becomes zero
// rather than a division by almost nothing.
glm::vec3 WorldNormal(const btCollisionObject* obj, const btVector3& n, bool inWorld) {
    const btVector3 w = inWorld ? n : obj->getWorldTransform().getBasis() * n;
    const btScalar len = w.length();
    return len > btScalar(1e-6) ? ToGlm(w / len) : glm::vec3(0.f);
}

// Receives Bullet's ray hits and keeps either the nearest or all of them. The value returned from
// addSingleResult is the fraction beyond which Bullet need not look, so returning the old one
// ignores a hit without cutting the ray short.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world = nullptr;
    QueryFilter filter;
    glm::vec3 from{0.f}, to{0.f};
    std::vector<QueryHit>* hits = nullptr;  // every hit; null: the nearest into `best`
    QueryHit best;
    bool haveBest = false;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet puts the child's index into this field; without shape info -1
        // makes SlotOf use the lone collider.
        const int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = world->SlotOf(r.m_collisionObject, idx);
        // A ray that starts inside a collider does not report it.
        if (!world->Accepts(s, filter) || world->InsideShape(*s, from)) return m_closestHitFraction;
        QueryHit h;
        h.slot = s;
        h.fraction = float(r.m_hitFraction);
        h.point = from + (to - from) * h.fraction;
        h.normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld);
        m_collisionObject = r.m_collisionObject;
        if (hits) {
            hits->push_back(h);
            // The limit is not shortened here, so colliders further along the ray are still
            // reported.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        haveBest = true;
        return r.m_hitFraction;
    }
};

// Keeps the nearest accepted hit of a shape sweep. Who counts is decided by accept, which sphere
// casts and controller moves set differently; hit.slot stays null when nothing was met.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world = nullptr;
    const btCollisionObject* skip = nullptr;
    std::function<bool(const ColliderSlot*)> accept;
    bool rejectStartOverlap = false;
    // Controller sweeps: a surface the shape is moving away from does not block.
    bool rejectSeparating = false;
    glm::vec3 castDir{0.f};
    QueryHit hit;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != skip; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = world->SlotOf(r.m_hitCollisionObject, idx);
        if (!s || !accept(s)) return m_closestHitFraction;
        // A hit at practically zero distance means the shape already overlapped there at the
        // start.
        if (rejectStartOverlap && r.m_hitFraction <= btScalar(1e-5)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const glm::vec3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
        // The dot product is -1 for a head-on hit and 0 for a surface the shape glides along. Only
        // a clearly opposing surface blocks, so a character standing on the ground can still move
        // sideways.
        if (rejectSeparating && glm::dot(n, castDir) > -1e-3f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.slot = s;
        hit.fraction = float(r.m_hitFraction);
        hit.point = ToGlm(r.m_hitPointLocal);
        hit.normal = n;
        return r.m_hitFraction;
    }
};

// Only the length is cut, the direction stays: a ray of 40000 keeps a quarter of its length.
glm::vec3 ClampRayEnd(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    return len > kMaxRayLength ? from + d * (kMaxRayLength / len) : to;
}

}  // namespace

// Shared by both ray queries: a null hits asks for the nearest into best, otherwise every hit is
// collected and best is not used. A ray without length returns false before any sync.
bool PhysicsWorld::CastRay(const glm::vec3& from, const glm::vec3& toIn, const QueryFilter& f, QueryHit* best,
                           std::vector<QueryHit>* hits) {
    const glm::vec3 to = ClampRayEnd(from, toIn);
    if (from == to) return false;
    SyncForQuery();
    RayCollector cb;
    cb.world = this;
    cb.filter = f;
    cb.from = from;
    cb.to = to;
    cb.hits = hits;
    world_->rayTest(ToBt(from), ToBt(to), cb);
    // Fractions are of the clamped ray; callers want them of theirs.
    const float full = std::max(glm::length(toIn - from), 1e-20f);
    if (hits) {
        for (QueryHit& h : *hits) h.fraction = glm::length(h.point - from) / full;
        return !hits->empty();
    }
    if (!cb.haveBest) return false;
    *best = cb.best;
    best->fraction = glm::length(best->point - from) / full;
    return true;
}

bool PhysicsWorld::RayClosest(const glm::vec3& from, const glm::vec3& toIn, const QueryFilter& f,
                              QueryHit& out) {
    return CastRay(from, toIn, f, &out, nullptr);
}

std::vector<QueryHit> PhysicsWorld::RayAll(const glm::vec3& from, const glm::vec3& toIn,
                                           const QueryFilter& f) {
    std::vector<QueryHit> hits;
    CastRay(from, toIn, f, nullptr, &hits);
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        // Equal distances are ordered by id, so the result does not depend on the order in which
        // Bullet visits the objects.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot->id < b.slot->id;
    });
    return hits;
}

// Moves a sphere from one point to the other and reports the first accepted collider. Colliders it
// overlaps at the start are passed over, so one behind them can still be found.
bool PhysicsWorld::SphereSweep(const glm::vec3& from, const glm::vec3& toIn, float radius,
                               const QueryFilter& f, QueryHit& out) {
    const glm::vec3 to = ClampRayEnd(from, toIn);
    if (from == to || radius <= 0.f) return false;
    SyncForQuery();
    btSphereShape sphere(radius);
    SweepCollector cb;
    cb.world = this;
    cb.accept = [this, &f](const ColliderSlot* s) { return Accepts(s, f); };
    cb.rejectStartOverlap = true;
    const btQuaternion id(0, 0, 0, 1);
    world_->convexSweepTest(&sphere, btTransform(id, ToBt(from)), btTransform(id, ToBt(to)), cb);
    if (!cb.hit.slot) return false;
    out = cb.hit;
    // Converts the fraction to the caller's length: 0.5 of a sweep cut from 40000 to 10000 becomes
    // 0.125.
    out.fraction = cb.hit.fraction * glm::length(to - from) / std::max(glm::length(toIn - from), 1e-20f);
    return true;
}

// The probe is a temporary object that never joins the world; Bullet only tests it against what is
// there. Filtering is done on the results, since the contact test lets every pair through.
std::vector<ColliderSlot*> PhysicsWorld::Overlap(btConvexShape& shape, const glm::vec3& pos,
                                                 const QueryFilter& f, const glm::quat& rot) {
    SyncForQuery();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(pos, rot));
    std::vector<OverlapFound> found;
    OverlapCollector cb(found);
    cb.self = &probe;
    cb.world = this;
    ContactTest(*world_, &probe, cb);
    std::vector<ColliderSlot*> out;
    for (auto& found : cb.found)
        if (Accepts(found.slot, f)) out.push_back(found.slot);
    std::sort(out.begin(), out.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
    // A collider can be reported once for each contact point. Sorting by id has put equal slots
    // side by side, which unique needs.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// ------------------------------------------------------------------ controller

bool PhysicsWorld::BlocksController(const ColliderSlot& self, const ColliderSlot* other) const {
    // Triggers never stop a character, and ignored pairs and layers apply to controller moves as
    // they do to contacts.
    if (!other || other == &self || other->trigger) return false;
    if (!PairAllowed(&self, other)) return false;
    // What the character carries (held items, weapons) never blocks it.
    return !IsDescendantOf(other->collider->transform(), self.collider->transform());
}

// Takes the capsule's centre, not the object's position. The slot's frame is updated along with
// the Bullet object, because InsideShape reads it.
void PhysicsWorld::PlaceController(ColliderSlot& s, const glm::vec3& center) {
    if (!s.object || !s.object->object) return;
    s.object->object->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), ToBt(center)));
    UpdateBounds(s.object->object.get());
    s.framePos = center;
    s.object->movedStep = stepCount_;
}

float PhysicsWorld::SweepController(ColliderSlot& s, const glm::vec3& from, const glm::vec3& dir, float dist,
                                    float skin, SweepHit& hit) {
    hit = SweepHit{};
    if (dist <= 0.f) return 0.f;
    const float len = dist + skin;
    SweepCollector cb;
    cb.world = this;
    cb.skip = s.object ? s.object->object.get() : nullptr;
    cb.accept = [this, &s](const ColliderSlot* o) { return BlocksController(s, o); };
    cb.rejectSeparating = true;
    cb.castDir = dir;
    const btQuaternion id(0, 0, 0, 1);
    world_->convexSweepTest(static_cast<btConvexShape*>(s.shape.get()), btTransform(id, ToBt(from)),
                            btTransform(id, ToBt(from + dir * len)), cb);
    if (!cb.hit.slot) return dist;
    hit.hit = true;
    hit.distance = cb.hit.fraction * len;
    hit.normal = cb.hit.normal;
    // Closer than the skin: back off to it, so the gap is kept.
    return std::clamp(hit.distance - skin, -skin, dist);
}

// Pushes the capsule out of what it overlaps, deepest collider first, in at most four rounds,
// since leaving one may press it into another. The extra 1e-4 ends each push just outside the
// surface. The result may still overlap if four rounds were not enough.
glm::vec3 PhysicsWorld::Depenetrate(ColliderSlot& s, glm::vec3 pos) {
    for (int i = 0; i < 4; ++i) {
        PlaceController(s, pos);
        OverlapCollector cb(overlapScratch_);
        cb.self = s.object->object.get();
        cb.world = this;
        ContactTest(*world_, s.object->object.get(), cb);
        const OverlapFound* deepest = nullptr;
        for (auto& f : cb.found)
            if (BlocksController(s, f.slot) && f.depth < -1e-4f && (!deepest || f.depth < deepest->depth))
                deepest = &f;
        if (!deepest) break;
        pos += deepest->normal * (-deepest->depth + 1e-4f);
    }
    return pos;
}

// Moves along the surfaces it meets, for at most four hits. After each one the part of the motion
// that points into the surface is removed and the rest is tried. The kinds of surface met are
// added to flags.
glm::vec3 PhysicsWorld::SlideController(ColliderSlot& s, glm::vec3 pos, glm::vec3 move, float slopeCos,
                                        float skin, bool horizontal, CollisionFlags& flags) {
    const glm::vec3 original = move;
    glm::vec3 remaining = move;
    glm::vec3 lastNormal(0.f);
    bool havePlane = false;
    for (int i = 0; i < 4; ++i) {
        const float dist = glm::length(remaining);
        if (dist < 1e-6f) break;
        const glm::vec3 dir = remaining / dist;
        SweepHit h;
        const float moved = SweepController(s, pos, dir, dist, skin, h);
        pos += dir * moved;
        if (!h.hit) break;
        glm::vec3 n = h.normal;
        // Sorts the surface by the upward part of its normal. At a slope limit of 45 degrees
        // slopeCos is 0.707, so a normal with y = 0.8 is ground and one with y = 0.6 is a side.
        if (n.y >= slopeCos - 1e-4f) {
            flags |= CollisionFlags::Below;
        } else if (n.y <= -0.5f) {
            flags |= CollisionFlags::Above;
        } else {
            flags |= CollisionFlags::Sides;
            // Too steep to walk: treat it as an upright wall so sliding never climbs it.
            if (horizontal) {
                // A steep normal (0.8, 0.6, 0) becomes (1, 0, 0), so the remaining motion gets no
                // upward part from it.
                n.y = 0.f;
                const float l = glm::length(n);
                if (l < 1e-4f) break;
                n /= l;
            }
        }
        // When the sweep backed off by a negative distance, that is not added to what is left to
        // travel.
        remaining = dir * (dist - std::max(moved, 0.f));
        // With (1, 0, 0) left and a wall normal of (-0.6, 0, 0.8) the dot product is -0.6, and
        // (0.64, 0, 0.48) remains, which runs along the wall.
        remaining -= glm::dot(remaining, n) * n;
        if (havePlane) {
            // Into a corner: follow the crease between the two surfaces.
            glm::vec3 crease = glm::cross(lastNormal, n);
            const float cl = glm::length(crease);
            if (cl > 1e-4f && glm::dot(remaining, lastNormal) < 0.f) {
                crease /= cl;
                remaining = crease * glm::dot(remaining, crease);
            }
        }
        lastNormal = n;
        havePlane = true;
        // Stops once sliding would lead back against the requested motion, which prevents jitter
        // in tight corners.
        if (glm::dot(remaining, original) <= 0.f) break;
    }
    return pos;
}

// Moves a controller in four stages: out of any overlap, up, sideways with an optional step-up,
// then down. Returns what was touched on the way and sets the velocity from the distance covered.
// previous should hold the flags of the last move, since stepping up requires having stood on
// something.
CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const glm::vec3& motion,
                                            CollisionFlags previous, glm::vec3& velocity) {
    velocity = glm::vec3(0.f);
    ColliderSlot* s = cc.slot_;
    if (!s) return CollisionFlags::None;
    SyncForQuery();
    if (!s->object || !s->object->object) return CollisionFlags::None;
    Transform& t = cc.transform();
    // The same offset as in ComputeFrame: scaled but not rotated. The whole move works with the
    // capsule's centre, and the offset comes off again at the end.
    const glm::vec3 offset = cc.center * s->scale;
    const glm::vec3 start = t.position() + offset;
    const float skin = std::max(cc.skinWidth, 0.001f);
    const float slopeCos = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.f, 90.f)));
    const glm::vec3 up(0.f, 1.f, 0.f);
    CollisionFlags flags = CollisionFlags::None;

    glm::vec3 pos = Depenetrate(*s, start);
    const glm::vec3 horizontal(motion.x, 0.f, motion.z);
    const float vertical = motion.y;

    // Up: the jump part of the motion.
    if (vertical > 0.f) {
        SweepHit h;
        const float moved = SweepController(*s, pos, up, vertical, skin, h);
        // A negative result would push the controller down while it jumps, so it counts as no
        // movement.
        pos += up * std::max(moved, 0.f);
        if (h.hit) flags |= CollisionFlags::Above;
    }

    // Sideways: slide at the current height; when that is blocked and the
    // controller stands on something, also try lifted by the step offset and
    // keep whichever got further (a low ledge is climbed, a low ceiling is
    // still walked under).
    const float wanted = glm::length(horizontal);
    CollisionFlags slideFlags = CollisionFlags::None;
    const glm::vec3 flatStart = pos;
    glm::vec3 flat = SlideController(*s, pos, horizontal, slopeCos, skin, true, slideFlags);
    float climbed = 0.f;
    auto across = [](const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
    };
    const float flatDistance = across(flatStart, flat);
    // A step can be no higher than the whole capsule, which is twice the half segment plus the
    // radius.
    const float stepUp = std::clamp(cc.stepOffset, 0.f, 2.f * (s->halfSegment + s->radius));
    if (HasFlag(previous, CollisionFlags::Below) && stepUp > 0.f && flatDistance < wanted - 1e-4f) {
        SweepHit h;
        // There may be less room overhead than the step needs; the lift is then whatever fits.
        const float lift = std::max(SweepController(*s, pos, up, stepUp, skin, h), 0.f);
        if (lift > 1e-4f) {
            CollisionFlags stepFlags = CollisionFlags::None;
            const glm::vec3 lifted = pos + up * lift;
            const glm::vec3 stepped =
                SlideController(*s, lifted, horizontal, slopeCos, skin, true, stepFlags);
            // The stepped path has to get measurably further. On a tie the flat one stays, so a
            // plain wall does not make the controller hop.
            if (across(lifted, stepped) > flatDistance + 1e-4f) {
                flat = stepped;
                slideFlags = stepFlags;
                climbed = lift;
            }
        }
    }
    pos = flat;
    flags |= slideFlags;

    // Down: undo the step-up, then the falling part.
    const float downAmount = climbed + std::max(-vertical, 0.f);
    // climbed is part of the way down, so a controller that stepped up comes to rest on the ledge
    // instead of floating above it.
    if (downAmount > 0.f) {
        SweepHit h;
        const float moved = SweepController(*s, pos, -up, downAmount, skin, h);
        pos -= up * moved;
        if (h.hit) {
            // Coming down after a step-up onto an edge counts as standing on it:
            // the edge's slanted normal says nothing about the top we step onto.
            const bool onStepEdge = climbed > 0.f && h.normal.y > 0.05f;
            if (h.normal.y >= slopeCos - 1e-4f || onStepEdge) {
                flags |= CollisionFlags::Below;
            } else {
                flags |= CollisionFlags::Sides;
                // What is left of the fall slides along the steep surface. The slide is called
                // with horizontal off, which keeps the downward slope of the normal.
                const float rest = downAmount - moved;
                if (rest > 1e-5f) pos = SlideController(*s, pos, -up * rest, slopeCos, skin, false, flags);
            }
        }
    }

    t.SetPosition(pos - offset);
    PlaceController(*s, pos);
    // Marks the slot as seen after its own SetPosition, so the next sync does not take this move
    // for an outside change.
    s->seenAt = engine::detail::transformTick;
    s->poseDirty = false;
    const float dt = Runtime::HasCurrent() ? Time::deltaTime() : 0.f;
    // Measured from the position before the overlap was resolved, so being pushed out counts as
    // speed too. Zero when no time has passed.
    velocity = dt > 0.f ? (pos - start) / dt : glm::vec3(0.f);
    return flags;
}

// ------------------------------------------------------------------ settings

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // The bodies do not follow the world's gravity, so each one has to be given the new value;
    // ApplySettings also wakes those it affects.
    for (BodySlot* b : bodies_) ApplySettings(*b);
}

void PhysicsWorld::IgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layer numbers must be between 0 and 31 (got {} and {}).", a, b);
        return;
    }
    if (ignore) {
        // Both directions are stored, so a lookup gives the same answer whichever layer comes
        // first.
        layerIgnore_[a] |= 1u << b;
        layerIgnore_[b] |= 1u << a;
    } else {
        layerIgnore_[a] &= ~(1u << b);
        layerIgnore_[b] &= ~(1u << a);
    }
    // Any object may have colliders on these layers, so the cached contacts of all are dropped and
    // filtered again in the next step.
    for (PhysObject* o : objects_) CleanPairs(o);
}

bool PhysicsWorld::LayersIgnored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerIgnore_[a] >> b) & 1u;
}

void PhysicsWorld::IgnorePair(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Stored by collider id and not by slot, so it works for colliders that are not registered at
    // the moment and lasts while one is disabled.
    const PairKey k = KeyOf(a.colliderId(), b.colliderId());
    if (ignore)
        ignoredPairs_.insert(k);
    else
        ignoredPairs_.erase(k);
    // Contacts already cached between the two are dropped so the change holds at once.
    if (a.slot_) CleanPairs(a.slot_->object);
    if (b.slot_) CleanPairs(b.slot_->object);
}

bool PhysicsWorld::PairIgnored(const Collider& a, const Collider& b) const {
    return ignoredPairs_.count(KeyOf(a.colliderId(), b.colliderId())) != 0;
}

// Removes every ignore that names this id. Unregister and Forget leave them in place, so a
// collider that is enabled again still has them.
void PhysicsWorld::DropIgnores(uint64_t id) {
    std::erase_if(ignoredPairs_, [id](const PairKey& k) { return k.first == id || k.second == id; });
}

}  // namespace engine::detail
