#pragma once
// The clips and animator controllers of the character rig, written in code.
// Clips address the rig's bones (see CharacterRig.h) and set the face with
// clip events at their start. Every controller here is built once and shared.
//
// Humanoid clips: "Idle", "Walk", "WalkAway", "Wave", "Talk", "Angry",
// "Sit", "SitTalk", "SitAngry", "Hit1", "Hit2", "Hit3", "FallDead", "Dead",
// "Dance". Monkey clips: "MonkeyIdle", "MonkeyDance", "MonkeyCheer",
// "MonkeyLaugh". Walking clips run at the float "WalkPace" (cycles per second,
// set by StrideMatcher) so their feet keep up with the ground.
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AnimationClip;
class AnimatorController;
}  // namespace engine

namespace scenes::characters {

std::shared_ptr<engine::AnimationClip> Clip(std::string_view name);

// Standing passengers: "Idle", "Walk" on the bool "Walk", "Angry" on the trigger "Angry".
std::shared_ptr<engine::AnimatorController> PassengerSet();
// Seated passengers: "Sit" (or "SitTalk" when chatty), "SitAngry" on the trigger "Angry".
std::shared_ptr<engine::AnimatorController> SeatedSet(bool chatty = false);
// Sandbox walkers, with the hit and death bools: the arrival set greets with
// a wave, the leaving set walks off looking back.
std::shared_ptr<engine::AnimatorController> WalkerSet(bool leaving);
// The monkey's animation sets, for MonkeyAnimatorController to pick from.
const std::vector<std::shared_ptr<engine::AnimatorController>>& MonkeySets();

}  // namespace scenes::characters
