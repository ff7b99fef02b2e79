// The story cutscene of the gameplay scene: a full-screen canvas above the
// HUD and the result panels, showing the drawn clip with its captions and a
// skip button.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/missions/CutsceneCaptions.h"
#include "game/missions/HideWhilePaused.h"
#include "game/missions/MissionCutsceneController.h"
#include "scenes/common/UiKit.h"
#include "scenes/gameplay/CutsceneClip.h"
#include "scenes/gameplay/MissionContent.h"

namespace scenes::level {

using namespace scenes::ui;
using engine::GameObject;

void BuildMissionCutscene() {
    auto& canvas = MakeCanvas("videoCanvas", engine::CanvasOrder::Cutscene);
    auto& player = GameObject::Create("videoPlayer", &canvas.transform()).AddComponent<engine::VideoPlayer>();
    // Everything on show, in one group that steps aside while the game is paused.
    auto& view = Fill(canvas.transform(), "cutsceneView");
    auto& aside = canvas.gameObject().AddComponent<game::HideWhilePaused>();
    aside.target = &view;
    aside.videoPlayer = &player;
    engine::Transform& root = view.transform();
    FullScreenPanel(root, "cutsceneBackdrop", {0.f, 0.f, 0.f, 1.f});

    auto& screen = Element(root, "cutsceneScreen", {0.5f, 0.5f}, {0.f, 0.f}, {1920.f, 1080.f});
    player.SetClip(MakeCutsceneClip());
    auto& image = screen.AddComponent<engine::RawImage>();
    image.videoPlayer = &player;
    image.raycastTarget = false;

    // Captions on a dark strip near the bottom, above where a banner ad sits; dark enough
    // that a bright frame behind does not wash the words out.
    auto& strip = Panel(root, "cutsceneCaptionStrip", {0.5f, 0.f}, {0.f, 250.f}, {1500.f, 130.f},
                        {0.f, 0.f, 0.f, 0.85f});
    strip.raycastTarget = false;
    auto& caption = Label(strip.transform(), "captionText", "", 46, {0.5f, 0.5f}, {0.f, 0.f}, {1440.f, 120.f},
                          engine::TextAnchor::MiddleCenter, palette::kText, true);
    auto& captions = canvas.gameObject().AddComponent<game::CutsceneCaptions>();
    captions.videoPlayer = &player;
    captions.captionText = &caption;
    for (const auto& c : CutsceneCaptionTrack()) captions.captions.push_back({c.start, c.text});

    auto& skip = MakeButton(root, "skipButton", "SKIP >>", {1.f, 1.f}, {-180.f, -100.f}, {280.f, 110.f},
                            palette::kButton, 44);

    auto& controller = canvas.gameObject().AddComponent<game::MissionCutsceneController>();
    controller.videoPlayer = &player;
    controller.videoCanvas = &canvas.gameObject();
    controller.skipButton = &skip;
}

}  // namespace scenes::level
