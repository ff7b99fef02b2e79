/*
 * Counts play time in Update, opens a star prompt when it is due, and turns the clicked star into
 * an outcome. StarClick lights the stars and starts the Rate routine, which either thanks the
 * player and restarts the count or stores the rated flag and destroys the object. The two stored
 * flags outlast the scene, while timerCount lives only in this component.
 */
#include "game/menus/RateUsPopup.h"

#include <fmt/format.h>

#include "engine/prefs/Prefs.h"
#include "game/ads/AdController.h"
#include "game/ads/InappReviewManager.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/ZuAnalysisManager.h"

namespace game {

using engine::Prefs;

namespace {
constexpr const char* kIsRatedKey = "RateUsPopup_IsRated";
constexpr const char* kFirstShownKey = "IsFirstTimeRateUsDisplayed";
constexpr float kFirstShowSeconds = 60.f;

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void Send(const std::string& name) {
    if (ZuAnalysisManager::Instance) ZuAnalysisManager::Instance->CustomEvent(name);
}
}  // namespace

bool RateUsPopup::IsRated() {
    return Prefs::GetInt(kIsRatedKey, 0) != 0;
}
void RateUsPopup::SetIsRated(bool rated) {
    Prefs::SetInt(kIsRatedKey, rated ? 1 : 0);
}
bool RateUsPopup::IsFirstTimeRateUsDisplayed() {
    return Prefs::GetInt(kFirstShownKey, 0) != 0;
}
void RateUsPopup::SetIsFirstTimeRateUsDisplayed(bool shown) {
    Prefs::SetInt(kFirstShownKey, shown ? 1 : 0);
}

void RateUsPopup::Awake() {
    if (IsRated()) engine::Destroy(gameObject());
}

void RateUsPopup::Update() {
    // Time spent with the popup or the thank-you panel open is not counted, so the next wait
    // begins once both are hidden.
    if (IsRated() || Shown(rateUsBG) || Shown(thankYouPanel)) return;
    timerCount += engine::Time::deltaTime();
    if (!IsFirstTimeRateUsDisplayed() && timerCount >= kFirstShowSeconds) {
        SetIsFirstTimeRateUsDisplayed(true);
        ShowPopup();
        return;
    }
    float interval = float(ZuRemoteConfig::Rate_us_popup);
    if (interval <= 0.f) {
        // An interval of zero would reopen the popup on the very frame it closed.
        if (!warnedInterval_)
            engine::Log::Warning(fmt::format("RateUsPopup: interval {} s is not usable; asking every {} s.",
                                             ZuRemoteConfig::Rate_us_popup, kFirstShowSeconds));
        warnedInterval_ = true;
        interval = kFirstShowSeconds;
    }
    if (timerCount >= interval) ShowPopup();
}

void RateUsPopup::ShowPopup() {
    // The next interval is measured from this showing, and the stars go dark so an earlier click
    // leaves no trace.
    timerCount = 0.f;
    for (auto& s : stars) Show(s, false);
    Show(thankYouPanel, false);
    Show(rateUsBG, true);
    Show(rateUsPanel, true);
}

void RateUsPopup::StarClick(int index) {
    if (index < 0 || index > 4) {
        engine::Log::Warning(fmt::format("RateUsPopup: there is no star {}.", index));
        return;
    }
    // Index 2 lights stars 0 to 2 and darkens 3 and 4, which also undoes a higher earlier click.
    for (size_t i = 0; i < stars.size(); ++i) Show(stars[i], int(i) <= index);
    StartRoutine(Rate(index));
}

engine::Routine RateUsPopup::Rate(int index) {
    // Index 2 is three stars and still takes the low branch; index 3 falls through and is sent as
    // Rate_US_4_Star.
    if (index <= 2) {
        co_await engine::Seconds(0.5f);
        Show(rateUsPanel, false);
        Show(thankYouPanel, true);
        timerCount = 0.f;
        Send("Rate_US_Less_Then_4");
        co_return;
    }
    Send(fmt::format("Rate_US_{}_Star", index + 1));
    // Stored before the wait below, so Update stops counting at once and the answer holds even if
    // the popup goes away within that second.
    SetIsRated(true);
    // The review runs on the controller's own component, so it outlives the popup.
    if (auto ads = AdController::instance; ads && ads->iapInstance)
        ads->iapInstance->StartRoutine(ads->iapInstance->requireRate());
    co_await engine::Seconds(1.f);
    engine::Destroy(gameObject());
}

}  // namespace game
