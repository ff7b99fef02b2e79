#pragma once
// InternetCheck: the light watcher. Every frame while the platform reports a
// network it checks again; without one it shows the native alert, and each
// dismissal checks again (so a still-missing network shows it at once).
#include "engine/core/Engine.h"

namespace game {

class InternetCheck : public engine::Behaviour {
public:
    void Start() override;
    void Retry_Btn_Clicked();

private:
    void Check();
    int alert = 0;  // id of the alert now shown; 0 when none
    bool scheduled_ = false;
    engine::Routine NextFrameCheck();
};

}  // namespace game
