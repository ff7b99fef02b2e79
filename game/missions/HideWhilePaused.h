#pragma once
// HideWhilePaused: keeps `target` hidden, and holds `videoPlayer` still,
// while the game is paused: game time stands still (a full-screen ad) or
// the shell's pause panel is open. A full-screen view
// such as the story cutscene then never covers the panel the player just
// opened, and its story does not run on unseen.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class VideoPlayer;
}

namespace game {

class HideWhilePaused : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::VideoPlayer> videoPlayer;

    static bool GamePaused();
    void LateUpdate() override;

private:
    float heldSpeed_ = -1.f;  // the player's speed while held; -1: not held
};

}  // namespace game
