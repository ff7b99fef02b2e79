#pragma once
// CharacterData: one character of a spawner's list and its walking path.
// Waypoint 0 is where it appears, 1 and 2 the walk in, 3 (when present) the
// way out. controller[0] is the arrival animation set, [1] the leaving set.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class AnimatorController;
class Behaviour;
}  // namespace engine

namespace game {

class CollisionHandler;

struct CharacterData {
    std::string name;
    engine::Ref<engine::GameObject> characterObject;
    engine::Ref<engine::Animator> chAnim;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float moveSpeed = 2.f;
    float rotateSpeed = 5.f;
    engine::Ref<CollisionHandler> collisionHandler;
    bool disableColliderOnEnd = false;  // random spawner only; kept for the scene
    std::vector<std::shared_ptr<engine::AnimatorController>> controller;
};

namespace spawning {
// Walks the character to the waypoint one frame at a time: at most
// moveSpeed x frame time per frame, turning towards it as it goes.
engine::Routine WalkTo(engine::Ref<engine::GameObject> character, engine::Ref<engine::Transform> waypoint,
                       float moveSpeed, float rotateSpeed);
// Stops a character's body and locks it in place, or releases the locks.
void Freeze(engine::GameObject& character);
void Release(engine::GameObject& character);
// Gives the animator the entry's set at index, or logs why it cannot.
void GiveSet(const CharacterData& entry, size_t index);
// Binds the bones of every set the entry has, so giving one in play finds them ready.
void BindSets(const CharacterData& entry);
}  // namespace spawning

}  // namespace game
