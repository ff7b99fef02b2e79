#pragma once
// ObjectiveBarController: the animated objective bar of the gameplay scene.
// One entry is on show at a time; completing it shows its "Tick" child with
// a sound, waits completeDelay, slides the entry right while fading it out
// (animationDuration), then raises the next entry from below while fading it
// in. A completion asked for while an animation runs is dropped, not queued.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"

namespace engine {
class AudioClip;
class AudioSource;
class CanvasGroup;
}  // namespace engine

namespace game {

class ObjectiveBarController : public engine::Behaviour {
public:
    static inline engine::SceneInstance<ObjectiveBarController> instance;

    std::vector<engine::Ref<engine::GameObject>> objectives;
    std::vector<glm::vec2> originalPositions;  // filled when the scene starts
    float exitRightDistance = 500.f;
    float enterDownDistance = 100.f;
    float animationDuration = 0.5f;
    float completeDelay = 0.3f;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> objectiveCompleteSound;

    int currentObjective = 0;
    bool isAnimating = false;

    void Awake() override;
    void Start() override;

    void CompleteCurrentObjective();
    void CompleteObjective(int objectiveIndex);
    int GetCurrentObjective() const { return currentObjective; }
    // Back to the first entry; an animation already running carries on.
    void SetupObjectives();

    // Shows or hides the first descendant named "Tick" (depth first, each
    // child tested before its own children); entries without one are left alone.
    static void SetTick(engine::GameObject& entry, bool state);

private:
    engine::Routine CompleteRoutine();
    engine::Routine MoveToNextObjective();
    engine::GameObject* Entry(int index) const;
    static engine::CanvasGroup& FadeGroup(engine::GameObject& entry);

    bool positionsRecorded_ = false;
};

}  // namespace game
