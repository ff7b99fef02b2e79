#pragma once
// Toggle: an on/off switch flipped by a click. `graphic` (a check mark) is
// shown while on. onValueChanged carries the new state and is raised only
// when the state changes (not by SetIsOnWithoutNotify).
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData&) override;
    void Start() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
