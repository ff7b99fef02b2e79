#pragma once
// MonkeyCarouselSelector: one monkey on show at a time, with left and right
// arrows that stop at both ends. Monkey 0 is always available; the others
// unlock one by one through a rewarded ad. Selecting an unlocked monkey
// saves it and starts loading the gameplay scene.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace game {

class MonkeyCarouselSelector : public engine::Behaviour {
public:
    struct Monkey {
        engine::Ref<engine::GameObject> parent;    // the monkey's display group
        engine::Ref<engine::GameObject> model;     // its 3D model
        engine::Ref<engine::GameObject> lockedUI;  // the lock overlay
        engine::Ref<engine::Button> unlockButton;
        engine::Ref<engine::Button> selectButton;
    };

    std::vector<Monkey> monkeys;
    engine::Ref<engine::Button> leftBtn, rightBtn;

    void Start() override;
    // The monkey on show; starts at 0 each time the menu loads.
    int currentIndex() const { return currentIndex_; }

private:
    void AssignListeners();
    void UpdateUI();
    void PreviousMonkey();
    void NextMonkey();
    void UnlockMonkey(int index);
    void SelectMonkey(int index);

    int currentIndex_ = 0;
};

}  // namespace game
