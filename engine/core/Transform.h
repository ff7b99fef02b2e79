#pragma once
// Transform: position, rotation and scale of an object, local to its parent,
// and the ordered list of its children. World values are derived on request.
// Y is up, forward is local -Z, Euler angles are degrees applied yaw (Y),
// then pitch (X), then roll (Z).
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees);

// Splits "a/b/c" into "a" and "b/c" (the rest is empty without a slash).
struct PathHead {
    std::string_view head;
    std::string_view rest;
};
PathHead SplitPathHead(std::string_view path);
glm::vec3 EulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

namespace detail {
// Advances on every change of any transform's local values or parent, so a
// reader (physics) can tell whether anything moved since it last looked, and
// what, without keeping copies of the values to compare.
inline uint64_t transformTick = 0;
}  // namespace detail

// A transform's local position, rotation or scale. It reads as the plain glm
// value and is changed by assigning a whole value (or +=, -=, *=, /=), which
// stamps the change; its components are read-only, so no write goes unseen:
// `glm::vec3 p = t.localPosition; p.y = 1; t.localPosition = p;`.
template <typename T>
class TrackedValue : public T {
public:
    explicit TrackedValue(const T& v) : T(v), changedAt_(++detail::transformTick) {}
    TrackedValue(const TrackedValue& o) : T(o), changedAt_(o.changedAt_) {}
    TrackedValue& operator=(const TrackedValue& o) { return *this = o.value(); }
    TrackedValue& operator=(const T& v) {
        // Writing the value it already has is no change.
        if (v == value()) return *this;
        static_cast<T&>(*this) = v;
        changedAt_ = ++detail::transformTick;
        return *this;
    }
    template <typename U>
    TrackedValue& operator+=(const U& u) {
        return *this = T(value() + u);
    }
    template <typename U>
    TrackedValue& operator-=(const U& u) {
        return *this = T(value() - u);
    }
    template <typename U>
    TrackedValue& operator*=(const U& u) {
        return *this = T(value() * u);
    }
    template <typename U>
    TrackedValue& operator/=(const U& u) {
        return *this = T(value() / u);
    }
    TrackedValue& operator++() = delete;
    TrackedValue& operator--() = delete;
    auto operator[](int i) const { return T::operator[](i); }

    // The plain value (where a glm type is needed as such, as in `c ? a : b`).
    const T& value() const { return *this; }
    // The transform tick of the last change (or of construction).
    uint64_t changedAt() const { return changedAt_; }

    const float& x = T::x;
    const float& y = T::y;
    const float& z = T::z;

private:
    uint64_t changedAt_;
};

// The rotation has a fourth component, read-only as well.
class TrackedRotation : public TrackedValue<glm::quat> {
public:
    using TrackedValue::TrackedValue;
    using TrackedValue::operator=;
    TrackedRotation(const TrackedRotation& o) : TrackedValue(o) {}
    TrackedRotation& operator=(const TrackedRotation& o) {
        TrackedValue::operator=(o.value());
        return *this;
    }
    const float& w = glm::quat::w;
};

// From a pool of blocks: every object has one.
class Transform : public Component, public FromBlockPool<Transform> {
public:
    TrackedValue<glm::vec3> localPosition{glm::vec3(0.f)};
    TrackedRotation localRotation{glm::quat(1.f, 0.f, 0.f, 0.f)};
    TrackedValue<glm::vec3> localScale{glm::vec3(1.f)};

    // The transform tick of the last change of this transform's local values
    // or parent; an object has moved since tick T when this or an ancestor's
    // is later than T.
    uint64_t changedAt() const {
        return std::max(
            {localPosition.changedAt(), localRotation.changedAt(), localScale.changedAt(), parentChangedAt_});
    }
    // True when this transform or an ancestor changed after `tick`.
    bool MovedSince(uint64_t tick) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changedAt() > tick) return true;
        return false;
    }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& deg) { SetRotation(QuatFromEuler(deg)); }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& deg) { localRotation = QuatFromEuler(deg); }
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
        SetPosition(p);
        SetRotation(r);
    }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // A "/"-separated path of child names below this transform (inactive included).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void DetachChildren();

private:
    friend class GameObject;
    friend class Runtime;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t parentChangedAt_ = 0;
    // The world matrix as last made, for the parent it was made under, and
    // the tick it is known good at (0: not made): most objects stand still,
    // and every part of a character asks for its ancestors' matrices.
    mutable glm::mat4 world_{1.f};
    mutable const Transform* worldParent_ = nullptr;
    mutable uint64_t worldAt_ = 0;
};

}  // namespace engine
