#pragma once
// SecurityNPC: one passenger of the security-check queue. It walks (per
// frame, horizontally) to the inspection spot or to the cleared / rejected
// point, shows its belongings during the inspection and carries the product
// pictures of the decision panel. At most one walk runs at a time: a new
// walk drops the previous one and its arrival callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class Outline;
class Sprite;
}  // namespace engine

namespace game {

class SecurityMissionManager;

class SecurityNPC : public engine::Behaviour {
public:
    using ReachedCallback = std::function<void(SecurityNPC&)>;

    std::vector<engine::Ref<engine::GameObject>> belongings;
    std::vector<std::shared_ptr<engine::Sprite>> productSprites;
    bool hasPermissionableItems = true;
    engine::Ref<engine::Outline> outline;
    engine::Ref<engine::Animator> animator;
    std::string walkParameter = "Walk";
    std::string angryParameter = "Angry";
    bool rotateTowardsMovement = true;

    bool HasPermissionableItems() const { return hasPermissionableItems; }
    bool isWalking() const { return walking_; }

    void OnDisable() override;

    void Initialize(SecurityMissionManager* manager, engine::Ref<engine::Transform> target,
                    engine::Ref<engine::Transform> accepted, engine::Ref<engine::Transform> rejected);
    void ResetForNewCheck();
    void ShowItems();
    void HideItems();
    void SetOutline(bool value);
    void SetWalking(bool value);
    void TriggerAngry();
    // A walk that counts as arrival at the inspection spot (fires "Angry" on arrival).
    void MoveToTarget(engine::Ref<engine::Transform> target, float speed, float distance,
                      ReachedCallback callback);
    void MoveToPoint(engine::Ref<engine::Transform> destination, float speed, float distance,
                     ReachedCallback callback);

private:
    void StartWalk(engine::Ref<engine::Transform> destination, float speed, float distance,
                   ReachedCallback callback, bool isInspectionTarget);
    void FindMissingParts();
    static void SetItemOutline(engine::GameObject& item, bool value);
    void StopMovement();
    engine::Routine MoveRoutine(engine::Ref<engine::Transform> destination, bool isInspectionTarget);

    engine::Ref<SecurityMissionManager> manager_;
    engine::Ref<engine::Transform> targetPoint_;
    engine::Ref<engine::Transform> acceptedPoint_;
    engine::Ref<engine::Transform> rejectedPoint_;
    float moveSpeed_ = 2.f;
    float reachDistance_ = 0.15f;
    ReachedCallback reachedCallback_;
    engine::RoutineHandle walkRoutine_;
    uint64_t walkId_ = 0;
    bool walking_ = false;
};

}  // namespace game
