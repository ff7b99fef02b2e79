// The player prefab and the sandbox props built as the gameplay scene builds
// them, played through the real controls.
#include <gtest/gtest.h>

#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerControl.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/interaction/PlayerHandController.h"
#include "game/interaction/TapToUIInteract.h"
#include "scenes/gameplay/Player.h"
#include "scenes/gameplay/SandboxProps.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// Builds the scene afresh for each test from the same two builders, so the tests find objects by
// name and act on them through buttons, keys and player moves.
class PlayerPrefabTest : public testsupport::GameFixture {
protected:
    PlayerPrefabTest() {
        // Input state is static and would carry over between tests, so it is reset before the
        // scene loads and again in the destructor.
        engine::Input::ResetAll();
        rt.LoadSceneNow("GameScene", [](engine::Scene& s) {
            scenes::BuildPlayer(s);
            scenes::BuildSandboxProps(s);
        });
        Frames(2);
    }
    ~PlayerPrefabTest() override { engine::Input::ResetAll(); }

    GameObject& Find(const std::string& name) {
        GameObject* go = rt.FindByPath("**/" + name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    bool Active(const std::string& name) { return Find(name).activeInHierarchy(); }
    void GoTo(const std::string& point, const std::string& lookAt) {
        // The move comes before the look, because the direction to the target depends on where the
        // player stands. ASSERT_TRUE returns from the function it is in, so a failure here ends
        // this helper and not the calling test.
        ASSERT_TRUE(engine::PlayerControl::PlayerGoto(Find(point).transform().position()));
        ASSERT_TRUE(engine::PlayerControl::PlayerLook(Find(lookAt).transform().position()));
        Frames(2);
    }
};

TEST_F(PlayerPrefabTest, PlayerIsWiredAsTheScenesExpect) {
    auto& body = Find("Player");
    EXPECT_EQ(body.tag, "Player");
    EXPECT_EQ(body.layer, engine::LayerMask::NameToLayer("Player"));
    ASSERT_TRUE(game::PickDropController::Instance);
    auto& controller = *game::PickDropController::Instance;
    EXPECT_EQ(controller.mainCamera.get(), engine::Camera::main());
    EXPECT_TRUE(controller.characterController);
    // Comparing with the button found by name catches a reference that is set but points at the
    // wrong button.
    EXPECT_EQ(controller.pickBtn.get(), Find("pickBtn").GetComponent<engine::Button>());
    EXPECT_TRUE(game::PlayerHandController::instance);
    EXPECT_FALSE(Active("pickBtn"));
    EXPECT_FALSE(Active("dropBtn"));
    EXPECT_FALSE(Active("altButton"));
}

TEST_F(PlayerPrefabTest, PickTheCrateFromTheTableThenThrowIt) {
    GoTo("sandboxViewPoint", "sandboxCrate");
    // The button shows once the crate is in view, and the click below has no meaning without it,
    // so the test stops here if it is hidden.
    ASSERT_TRUE(Active("pickBtn"));
    Find("pickBtn").GetComponent<engine::Button>()->Click();
    Frames(1);
    auto* crate = Find("sandboxCrate").GetComponent<game::PickableObject>();
    EXPECT_TRUE(crate->isPicked);
    EXPECT_TRUE(Active("dropBtn"));
    EXPECT_FALSE(Active("pickBtn"));
    EXPECT_TRUE(game::PlayerHandController::instance->pick);

    // Desktop: Q drops.
    engine::Input::InjectKey(engine::KeyCode::Q, true);
    // One frame with the key down is enough for the drop; the key is then released so that it does
    // not stay held during the two seconds below.
    Frames(1);
    engine::Input::InjectKey(engine::KeyCode::Q, false);
    EXPECT_FALSE(crate->isPicked);
    EXPECT_FALSE(game::PickDropController::Instance->isHolding);
    RunFor(2.f);
    EXPECT_FALSE(Active("dropBtn"));
}

TEST_F(PlayerPrefabTest, CageButtonOpensTheCageForGood) {
    ASSERT_TRUE(Active("cage"));
    engine::PlayerControl::PlayerGoto(Find("cageButtonStand").transform().position() + glm::vec3(0, 0, 1.5f));
    Frames(1);
    Find("cageButton").GetComponent<game::TapToUIInteract>()->TryInteract();
    // The cage has to be gone after 1.7 s while its door is still there. The door goes later, at
    // the latest 6.7 s after the press.
    RunFor(1.7f);
    EXPECT_FALSE(Active("cage"));
    EXPECT_TRUE(Active("mainCageDoor"));
    RunFor(5.f);
    EXPECT_FALSE(Active("mainCageDoor"));
    // Reading after a relaunch shows that the state was stored and not just held in memory. The
    // default of -1 tells a value never written from a stored 0.
    Relaunch();
    EXPECT_EQ(engine::Prefs::GetInt("Sandbox_CageState", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Sandbox_CageDoorState", -1), 0);
}

TEST_F(PlayerPrefabTest, FruitStandPutsOutOneFruitPerPress) {
    EXPECT_FALSE(Active("fruit0"));
    engine::PlayerControl::PlayerGoto(Find("feedButtonStand").transform().position() + glm::vec3(0, 0, 1.5f));
    Frames(1);
    auto* feed = Find("feedButton").GetComponent<game::TapToUIInteract>();
    // Each press must reveal just the next fruit, so fruit1 is checked as still hidden before the
    // second press.
    feed->TryInteract();
    Frames(2);
    EXPECT_TRUE(Active("fruit0"));
    EXPECT_FALSE(Active("fruit1"));
    feed->TryInteract();
    Frames(2);
    EXPECT_TRUE(Active("fruit1"));
}

// A phone has no Shift key: the touch controls carry a RUN key that switches
// between running and walking; with a keyboard it stays hidden.
TEST_F(PlayerPrefabTest, TouchPlayCanRunWithTheRunKey) {
    auto* fpc = Find("Player").GetComponent<engine::FirstPersonController>();
    ASSERT_NE(fpc, nullptr);
    EXPECT_FALSE(Active("runBtn"));
    engine::Input::SetTouchControls(true);
    Frames(1);
    ASSERT_TRUE(Active("runBtn"));
    auto* run = Find("runBtn").GetComponent<engine::Button>();
    // No frame runs between a click and its check, so the button must act at once. The second
    // click shows that it toggles and need not be held.
    run->Click();
    EXPECT_TRUE(fpc->runButton);
    run->Click();
    EXPECT_FALSE(fpc->runButton);
    engine::Input::SetTouchControls(false);
    Frames(1);
    EXPECT_FALSE(Active("runBtn"));
}

}  // namespace

