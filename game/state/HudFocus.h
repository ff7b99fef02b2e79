#pragma once
// HudFocus: the gameplay HUD says one thing at a time. The player is either
// on a mission (anywhere off the sandbox's ground) or in the sandbox, and only
// the boxes of where the player is are shown: on a mission its objective, its
// message bar and its buttons; in the sandbox the task line, the guide's line
// and whatever the current step adds. A box whose text is empty says nothing
// and is hidden as well. While a modal panel is open it alone speaks: every
// box stands back behind it.
//
// The boxes' own active flags stay as the game logic sets them (the message
// bar's 2.5 s, a panel a step shows): the rule only fades whole boxes in and
// out through a CanvasGroup of their own, which also stops a hidden button
// from taking taps.
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/ui/Text.h"

namespace engine {
class CanvasGroup;
class WaypointMarker;
}  // namespace engine

namespace game {

class HudFocus : public engine::Behaviour {
public:
    enum class Focus { Mission, Sandbox };

    static inline engine::SceneInstance<HudFocus> instance;

    engine::Ref<engine::Transform> player;
    // The sandbox's ground, on the horizontal plane: centre and half sizes (X, Z).
    glm::vec2 sandboxCentre{0.f};
    glm::vec2 sandboxHalfSize{0.f};
    // Raised when the player steps onto the sandbox's ground.
    engine::Event<> onSandboxEntered;

    void Awake() override;
    void LateUpdate() override;

    // A box of one focus; with a text, it is hidden too while the text is empty.
    void AddBox(Focus focus, engine::GameObject& box, engine::Text* text = nullptr);
    void AddModal(engine::GameObject& panel) { modals_.emplace_back(&panel); }
    // A world marker of one focus: drawn only there (its enabled flag stays the game's).
    void AddMarker(Focus focus, engine::WaypointMarker& marker);
    Focus focus() const { return focus_; }
    bool inSandbox() const { return focus_ == Focus::Sandbox; }
    // Applies the rule now (the scene's first frame, tests).
    void Apply();

private:
    struct Box {
        Focus focus;
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::CanvasGroup> group;
        engine::Ref<engine::Text> text;
    };
    Focus Decide() const;
    bool ModalOpen() const;
    std::vector<Box> boxes_;
    std::vector<engine::Ref<engine::GameObject>> modals_;
    std::vector<std::pair<Focus, engine::Ref<engine::WaypointMarker>>> markers_;
    Focus focus_ = Focus::Mission;
};

}  // namespace game
