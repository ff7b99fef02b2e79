#pragma once
// ModeSelector: the row of mode buttons (only modes up to "UnlockedMode" can
// be pressed) and the day/night chapter buttons. A mode is saved and leads
// to the chapter panel; a chapter is saved as "LastSelectedMode" and leads
// to the weather panel, both through the menu's panel switcher.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace game {

class ModeSelector : public engine::Behaviour {
public:
    // Button i selects mode i.
    std::vector<engine::Ref<engine::Button>> modeButtons;

    void Start() override;
    // Bound to the chapter buttons: 0 day, 1 night.
    void ChapterBtnClick(int mode);

private:
    void SelectMode(int index);
};

}  // namespace game
