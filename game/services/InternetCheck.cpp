#include "game/services/InternetCheck.h"

#include "engine/platform/Application.h"
#include "engine/platform/NativeAlert.h"

namespace game {

void InternetCheck::Start() {
    StartRoutine(NextFrameCheck());
}

engine::Routine InternetCheck::NextFrameCheck() {
    scheduled_ = true;
    co_await engine::NextFrame();
    scheduled_ = false;
    Check();
}

void InternetCheck::Check() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // One alert at a time: a retry press while it is up does not stack a second one.
        if (alert != 0) return;
        engine::Log::Info("No internet connection");
        alert = engine::NativeAlert::Show(
            "No Internet Connection", "Check Your Internet Connection And Try Again.", "OK",
            [this] {
                alert = 0;
                Check();
            },
            engine::Ref<engine::Object>(this));
    } else if (!scheduled_) {
        StartRoutine(NextFrameCheck());
    }
}

void InternetCheck::Retry_Btn_Clicked() {
    Check();
}

}  // namespace game
