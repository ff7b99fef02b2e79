#pragma once
// Collision: what a behaviour is told when one of its object's colliders
// starts or stops touching another solid collider. Everything in it is valid
// for the duration of the callback only; keep a Ref<> to hold on to anything.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point where the two shapes touch.
struct ContactPoint {
    glm::vec3 point{0.f};
    // Points from the other collider towards the receiving one.
    glm::vec3 normal{0.f};
    // Negative while the shapes overlap.
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    // The other body's object when it has a body, else the other collider's object.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // Empty on exit.
    std::vector<ContactPoint> contacts;
    // Velocity of the other side relative to the receiving side just before
    // the step that made the contact.
    glm::vec3 relativeVelocity{0.f};

    int contactCount() const { return int(contacts.size()); }
    ContactPoint GetContact(int i) const { return contacts.at(size_t(i)); }
};

}  // namespace engine
