// The security check mission's content: the checkpoint on the apron and
// its manager, wired to the mission UI's decision panel and buttons.
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/ScopedConnection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/SecurityMissionManager.h"
#include "game/missions/SecurityNPC.h"
#include "game/missions/SecurityScanner.h"
#include "scenes/gameplay/LevelParts.h"

namespace scenes::level {

// Builds the checkpoint under the level root, then a manager object under the managers node, and
// joins the two. World references come from the parts the checkpoint builder returns, while
// buttons, panel and images are read from ctx.ui during this call, so the UI must be built
// beforehand. The manager goes to the mission flow last, and the checkpoint parts go back to the
// caller.
SecurityParts BuildSecurityCheckContent(MissionContext& ctx) {
    const SecurityParts checkpoint = BuildSecurityArea(ctx.root);
    auto& go = engine::GameObject::Create("SecurityMissionManager", &ctx.managers);
    auto& security = go.AddComponent<game::SecurityMissionManager>();
    // Derived from the stage enum, so the number follows StageNumber instead of a literal kept
    // here.
    security.missionNumber = game::StageNumber(game::MissionStage::SecurityCheck);
    security.npcs = {checkpoint.npcs.begin(), checkpoint.npcs.end()};
    security.npcTargetPoint = checkpoint.npcTargetPoint;
    security.acceptedPoint = checkpoint.acceptedPoint;
    security.rejectedPoint = checkpoint.rejectedPoint;
    security.securityScanner = checkpoint.scanner;
    security.acceptedButton = ctx.ui.acceptedButton;
    security.rejectedButton = ctx.ui.rejectedButton;
    security.scannerButton = ctx.ui.scannerButton;
    security.securityUI = ctx.ui.securityUI;
    security.productImage1 = ctx.ui.productImage1;
    security.productImage2 = ctx.ui.productImage2;
    auto& audio = go.AddComponent<engine::AudioSource>();
    // Loading the level must make no sound; the two clips below go to the manager, not to this
    // source.
    audio.playOnAwake = false;
    security.audioSource = &audio;
    security.congratsSound = engine::SoundBank::Get("coin");
    security.wrongSound = engine::SoundBank::Get("fail");
    // The scanner's picked and dropped events drive it.
    if (auto* pickable = checkpoint.scanner->GetComponent<game::PickableObject>()) {
        // The lambdas capture nothing: the scanner is passed to Listen and arrives as their
        // argument. Without a PickableObject both hooks are skipped, yet the mission is still
        // registered.
        engine::Listen(pickable->OnPicked, *checkpoint.scanner,
                       [](game::SecurityScanner& scanner) { scanner.ScannerPickedUp(); });
        engine::Listen(pickable->OnDropped, *checkpoint.scanner,
                       [](game::SecurityScanner& scanner) { scanner.ScannerDropped(); });
    }
    // Kept after the wiring, so the flow receives a manager whose references are already set.
    ctx.flow.Register(security);
    return checkpoint;
}

}  // namespace scenes::level
