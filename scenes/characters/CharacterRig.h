#pragma once
// The one character rig of the game, built from primitives: a humanoid or a
// monkey, both with the same named bones so one set of clips moves every
// character (paths from the rig's root):
//   body                        hips; the whole upper and lower body hang off it
//   body/torso                  chest, belly and clothes
//   body/torso/head             head, hair, hat, glasses; the face below it
//   body/torso/head/face/...    eyeL eyeR (with pupilL pupilR), browL browR, mouth
//   body/torso/armL, .../armL/forearmL, .../forearmL/handL   (and R)
//   body/legL, body/legL/shinL, body/legL/shinL/footL        (and R)
//   body/tail, .../tail/tail2, .../tail2/tail3               monkey only
//   body/torso/head/earL, earR                               monkey only
// The root stands at the feet, faces -Z, and carries the Animator and the
// CharacterFace; each bone has one renderer for all of its parts.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "scenes/characters/CharacterLook.h"

namespace engine {
class Animator;
class AnimatorController;
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

namespace scenes::characters {

class CharacterFace;

struct Rig {
    engine::GameObject* root = nullptr;
    engine::Animator* animator = nullptr;
    CharacterFace* face = nullptr;
    // The torso's renderer; on a monkey its first material is the fur.
    engine::SkinnedMeshRenderer* bodyRenderer = nullptr;
};

struct RigOptions {
    std::shared_ptr<engine::AnimatorController> controller;  // none: the calm passenger set
    bool collider = false;  // a kinematic capsule body on the root, for hits and bumps
    bool matchStride = true;
};

Rig BuildHumanoid(const std::string& name, engine::Transform* parent, glm::vec3 feet, float yawDegrees,
                  const HumanLook& look, const RigOptions& options = {});

Rig BuildMonkey(const std::string& name, engine::Transform* parent, glm::vec3 feet, float yawDegrees,
                int furIndex, const RigOptions& options = {});

// The player's own arm in first person, under `model`, reaching along -Z:
// furry forearm, pale palm, four fingers and a thumb.
void BuildMonkeyArm(engine::Transform& model, int furIndex);

}  // namespace scenes::characters
