/*
 * Stateless helpers that move, lock and animate a spawned character. WalkTo runs as a routine
 * across frames, while the others act at once on the rigidbody or animator and do nothing when it
 * is absent.
 */
#include "game/pranks/CharacterData.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace game::spawning {

engine::Routine WalkTo(engine::Ref<engine::GameObject> character, engine::Ref<engine::Transform> waypoint,
                       float moveSpeed, float rotateSpeed) {
    // Both references are tested again after each wait, so the walk simply ends if either object
    // goes away.
    while (character && waypoint) {
        engine::Transform& t = character->transform();
        const glm::vec3 target = waypoint->position();
        const glm::vec3 from = t.position();
        if (glm::distance(from, target) <= 0.1f) break;
        const float step = moveSpeed * engine::Time::deltaTime();
        // Lands on the target instead of overshooting: at speed 2 a 0.1 s frame allows 0.2, so
        // from 0.15 away it arrives and the next pass ends the loop.
        const glm::vec3 to = glm::distance(from, target) <= step ? target : from + glm::normalize(target - from) * step;
        t.SetPosition(to);
        // Looking along a zero vector has no answer: keep the rotation then.
        const glm::vec3 look = target - to;
        if (glm::length(look) > 1e-5f) {
            const glm::quat want = glm::quatLookAt(glm::normalize(look), glm::vec3(0, 1, 0));
            // Turns by a share of the remaining angle: speed 5 and a 0.02 s frame give 0.1 of it.
            // The clamp keeps a long frame from turning past the goal.
            t.SetRotation(glm::slerp(t.rotation(), want, std::clamp(rotateSpeed * engine::Time::deltaTime(), 0.f, 1.f)));
        }
        co_await engine::NextFrame();
    }
}

void Freeze(engine::GameObject& character) {
    if (auto* body = character.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
        body->constraints = engine::RigidbodyConstraints::FreezeAll;
    }
}

void Release(engine::GameObject& character) {
    // Clears all constraints, not just those set by Freeze.
    if (auto* body = character.GetComponent<engine::Rigidbody>()) body->constraints = engine::RigidbodyConstraints::None;
}

void GiveSet(const CharacterData& entry, size_t index) {
    if (!entry.chAnim) return;
    if (index >= entry.controller.size() || !entry.controller[index]) {
        engine::Log::Warning("Character {} has no animation set {}", entry.name, index);
        return;
    }
    entry.chAnim->SetRuntimeAnimatorController(entry.controller[index]);
}

void BindSets(const CharacterData& entry) {
    if (!entry.chAnim) return;
    for (auto& set : entry.controller)
        if (set) entry.chAnim->BindBonesOf(*set);
}

}  // namespace game::spawning
