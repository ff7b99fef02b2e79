#include "scenes/GameScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/state/MG_UIManager.h"
#include "scenes/common/AdPanels.h"
#include "scenes/gameplay/AirlinerLevel.h"
#include "scenes/gameplay/Player.h"
#include "scenes/gameplay/SandboxPranks.h"
#include "scenes/gameplay/SandboxProps.h"
#include "scenes/menu/RateUsUi.h"
#include "scenes/menu/TurnDeviceUi.h"
#include "scenes/shell/GameShell.h"

namespace scenes {

void BuildGameScene(engine::Scene& scene) {
    // Each builder is handed the parts the earlier ones built.
    const ShellParts shell = BuildGameShell(scene);
    const PlayerParts player = BuildPlayer(scene, shell);
    BuildAirlinerLevel(scene, player, shell);
    BuildSandboxProps(scene);
    BuildSandboxPranks(scene, player, shell);
    BuildInWorldNativeAd();
    // Pause, level complete, day ended and welcome hold the timed ad back; the tool panels do not.
    if (shell.uiManager) {
        const auto& p = shell.uiManager->panels;
        BuildTimedInterstitial({p.begin(), p.begin() + std::min<size_t>(4, p.size())});
    }
    BuildDirectNetworkManager();
    BuildAdTestPanel();
    menu::BuildRateUsPopup();
    menu::BuildTurnDeviceScreen();
}

}  // namespace scenes
