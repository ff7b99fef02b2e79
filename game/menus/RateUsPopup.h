#pragma once
// RateUsPopup: the rating prompt of the gameplay scene. It opens after 60 s
// of play and then every "Rate_us_popup" seconds; one to three stars thank
// the player and count again, four or five stars hand the player to the
// store's review flow and remove the popup for good ("RateUsPopup_IsRated").
// The timer stops while the popup or the thank-you panel shows.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

class RateUsPopup : public engine::Behaviour {
public:
    // Kept for the shell's callers; nothing reads it.
    inline static std::function<void()> ShowRateUS;

    engine::Ref<engine::GameObject> rateUsBG;            // dims the game behind the popup
    engine::Ref<engine::GameObject> rateUsPanel;         // the five star buttons
    engine::Ref<engine::GameObject> thankYouPanel;       // after a low rating
    std::vector<engine::Ref<engine::GameObject>> stars;  // lit stars, first to fifth
    // Play time counted since the popup last showed; a scene may start it ahead.
    float timerCount = 0.f;

    // Stored flags, read as true when non-zero; written without a save.
    static bool IsRated();
    static void SetIsRated(bool rated);
    static bool IsFirstTimeRateUsDisplayed();
    static void SetIsFirstTimeRateUsDisplayed(bool shown);

    void Awake() override;
    void Update() override;
    // Bound to the star buttons with 0 to 4.
    void StarClick(int index);

private:
    void ShowPopup();
    engine::Routine Rate(int index);
    bool warnedInterval_ = false;
};

}  // namespace game
