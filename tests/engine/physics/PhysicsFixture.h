/*
 * Gives the physics tests a scene to build in and a record of the callbacks they cause. The
 * fixture owns a Runtime and a journal; its helpers create objects with colliders, bodies and
 * logs, and each log it attaches writes into that one journal. Tests then step the simulation and
 * read the journal back, emptying it with Take or leaving it with Count.
 */
#pragma once
// Small scene-building helpers shared by the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace engine;

// Writes every physics callback it receives as "<object>:<Hook>:<other object>".
class ContactLog : public Behaviour {
public:
    // Not owned; while null, callbacks add no lines, but entered collisions are still stored.
    std::vector<std::string>* lines = nullptr;
    // Copies of the enter records, kept so contacts can be examined after the callback; exits are
    // not stored.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Add("CollisionEnter", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

private:
    void Add(const char* what, Collider& o) {
        // Names the object holding the other collider, so a collider on a child appears under the
        // child's name, not its body's.
        if (lines) lines->push_back(name() + ":" + what + ":" + o.name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject& Box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.f),
                    Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().localPosition = pos;
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }
    GameObject& Ball(const std::string& name, glm::vec3 pos, float radius = 0.5f) {
        GameObject& go = GameObject::Create(name);
        go.transform().localPosition = pos;
        go.AddComponent<SphereCollider>().radius = radius;
        return go;
    }
    Rigidbody& Body(GameObject& go, bool kinematic = false) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        return rb;
    }
    ContactLog& Log(GameObject& go) {
        auto& l = go.AddComponent<ContactLog>();
        l.lines = &journal;
        return l;
    }
    // One frame of exactly one physics step.
    void Steps(int n) {
        // Steps the current Runtime rather than rt, so the same helper serves tests that make a
        // local one.
        for (int i = 0; i < n; ++i) Runtime::Current().Step(0.02f);
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // Matches whole lines and leaves the journal as it was.
    size_t Count(const std::string& line) const {
        return size_t(std::count(journal.begin(), journal.end(), line));
    }

    Runtime rt;
    std::vector<std::string> journal;
};

}  // namespace physics_test
