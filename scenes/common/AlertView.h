#pragma once
// AlertView: puts the platform's open message box (NativeAlert) on screen,
// its title, message and one button over everything but the debug console,
// and closes it when the button is pressed. Without it an alert such as the
// "Try Later" of a rewarded ad that is not there stayed open unseen, and the
// player's tap on a paid claim seemed to do nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace scenes {

class AlertView : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> buttonLabel;

    void Update() override;
    // The button's press: closes the alert on show.
    void Press();

private:
    int shownId_ = 0;
};

// The persistent canvas with the box, hidden until an alert opens.
AlertView& BuildAlertView();

}  // namespace scenes
