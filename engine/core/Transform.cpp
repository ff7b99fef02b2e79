/*
 * Derives world poses from local values along the parent chain and edits the hierarchy. Setters
 * that take world values convert them through the parent, so the local values stay the source of
 * the pose. World matrices are cached against a global tick that advances when a local value or a
 * parent changes. An object without a parent is listed in its scene's roots instead of a child
 * list, and SetParent keeps both sides in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector, the rightmost factor acts first. EulerFromQuat inverts exactly this
    // order, so the two must change together.
    return qy * qx * qz;
}

namespace {
// fmod keeps the sign, so -90 becomes 270. Values within 0.0005 of a full turn snap to 0, so
// rounding noise such as -0.0001 doesn't read as almost 360.
float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 359.9995f) a = 0.f;
    return a;
}
}  // namespace

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    const float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {  // gimbal lock: fold roll into yaw
        // With roll taken as 0, the first column is (cos y, 0, -sin y), which yields the yaw.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // A tick of 0 means never built; the global tick is already past 0 because constructing the
    // tracked values advances it.
    if (worldAt_ != 0 && worldParent_ == parent_) {
        if (worldAt_ == detail::transformTick) return world_;
        // Something moved, but not this transform or an ancestor. Renewing the tick lets the next
        // call skip the walk up the chain.
        if (!MovedSince(worldAt_)) {
            worldAt_ = detail::transformTick;
            return world_;
        }
    }
    world_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
    worldParent_ = parent_;
    worldAt_ = detail::transformTick;
    return world_;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition.value();
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation.value();
}

void Transform::SetRotation(const glm::quat& world) {
    // World is parent times local, so local is the parent's inverse times world; normalizing
    // limits drift.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

glm::vec3 Transform::lossyScale() const {
    // A product per axis that ignores rotation, so it is only approximate for a rotated child
    // under uneven scale.
    return parent_ ? parent_->lossyScale() * localScale : localScale.value();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat q = QuatFromEuler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        localRotation = glm::normalize(localRotation * q);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector nearly parallel to the view direction defines no sideways axis; looking
    // straight down with the default up uses Z instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtRH(dir, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses self-parenting. A cycle would
    // make the walks up the parent chain endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '{}' under its own descendant '{}'.", name(), newParent->name());
        return;
    }
    // Read before parent_ changes, since these values depend on the old chain.
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    const glm::vec3 scale = lossyScale();

    GameObject& self = gameObject();
    if (parent_)
        std::erase(parent_->children_, this);
    else
        std::erase(self.scene_->roots_, &self);

    parent_ = newParent;
    GameObject::HierarchyChanged();
    // The local values may stay equal while the world pose changes, so the parent change needs its
    // own stamp to outdate cached matrices here and below.
    parentChangedAt_ = ++detail::transformTick;
    if (newParent) {
        newParent->children_.push_back(this);
        Scene& target = *newParent->gameObject().scene_;
        if (&target != self.scene_) {
            // A child always lives in its parent's scene.
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->gameObject().scene_ = &target;
                for (auto* c : t->children_) stack.push_back(c);
            }
        }
    } else {
        self.scene_->roots_.push_back(&self);
    }

    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // Old world scale 2 under a parent of scale 4 gives local 0.5. A parent axis of 0 can't be
        // divided by, so the world scale is used as it is.
        const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.f);
        localScale = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                               ps.z != 0 ? scale.z / ps.z : scale.z);
    }
}

PathHead SplitPathHead(std::string_view path) {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Takes the first child with a matching name at each level and never backtracks: with two children
// "a", "a/b" searches only the first. Empty parts are skipped, so "a//b" equals "a/b".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const auto [part, rest] = SplitPathHead(path);
        path = rest;
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto* c : t->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        t = next;
    }
    // Still being at the start means the path held no names, which counts as not found.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::GetSiblingIndex() const {
    if (parent_)
        return int(std::find(parent_->children_.begin(), parent_->children_.end(), this) -
                   parent_->children_.begin());
    const auto& roots = gameObject().scene_->roots_;
    return int(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        // Removed before clamping, so the index refers to the list without the item: moving A to 2
        // in [A, B, C] gives [B, C, A].
        std::erase(list, item);
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(gameObject().scene_->roots_, &gameObject());
}

void Transform::SetAsLastSibling() {
    // Larger than any real list, so the clamp turns it into the end.
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs a copy.
    auto copy = children_;
    for (auto* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
