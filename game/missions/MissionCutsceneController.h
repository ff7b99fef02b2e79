#pragma once
// MissionCutsceneController: the story clip around the missions, in two
// halves. A fresh game (saved stage -1) plays the clip from its start to
// midPoint of its length; the angry passenger stage (2) plays from there to
// the end; every other stage hides the cutscene at once. The music stops
// while it plays and the gameplay music starts when it ends. The skip button
// ends it early: through a rewarded ad when one is ready, else at once when
// no interstitial is ready either, else one second after an interstitial.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScopedConnection.h"

namespace engine {
class Button;
class VideoPlayer;
}  // namespace engine

namespace game {

class MissionCutsceneController : public engine::Behaviour {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;  // the first one among the children when unset
    engine::Ref<engine::GameObject> videoCanvas;
    engine::Ref<engine::Button> skipButton;
    float midPoint = 0.5f;  // fraction of the clip's length where the halves meet

    // Run-time state.
    int currentMission = -1;
    double middleTime = 0;
    bool stopAtMiddle = false;
    bool cutsceneFinished = false;

    // Seconds between an interstitial shown for a skip and the end of the cutscene.
    static constexpr float kInterstitialSkipDelay = 1.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void SkipCutscene();

private:
    engine::Routine PlayFirstHalf();
    engine::Routine PlaySecondHalf();
    engine::Routine PrepareVideo();
    engine::Routine FinishAfterInterstitial();
    void OnVideoFinished(engine::VideoPlayer& player);
    void FinishCutscene();
    // The clip's length times midPoint, kept inside the clip.
    double MiddleTime() const;

    engine::ScopedConnection skipBinding_;
    engine::ScopedConnection endBinding_;
};

}  // namespace game
