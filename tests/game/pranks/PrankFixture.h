/*
 * Builds walkers and spawners whose parts point at each other: the handler knows its animator, the
 * bat button and, through MakeSpawner, the spawner, while each spawner entry points back at the
 * walker's parts. Tests keep hold of them through the Walker struct and the walkers list.
 */
#pragma once
// Small sandbox pieces for the prank tests: a walker with the hit bools, a
// random spawner of a few such walkers on short paths, the bat button.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/pranks/CollisionHandler.h"
#include "game/pranks/RandomCharacterSpawner.h"
#include "support/GameFixture.h"

namespace pranktest {

// Each call creates a new controller. The name lets a test tell which set an animator is running,
// as with Arrive and Leave.
inline std::shared_ptr<engine::AnimatorController> HitSet(const std::string& name = "Walker") {
    auto c = engine::AnimatorController::Create(name);
    for (const char* p : {"IsHit1", "IsHit2", "IsHit3", "IsFallDead", "IsDead", "isWalking"}) c->AddBool(p);
    c->AddState("Idle");
    return c;
}

class PrankFixture : public testsupport::GameFixture {
protected:
    struct Walker {
        engine::GameObject* go;
        engine::Animator* animator;
        game::CollisionHandler* handler;
    };

    // Without an animator both the returned pointer and the handler's are null, so such a test
    // must not read w.animator. Walkers share one bat button, so a lock by any of them shows on
    // batButton.
    Walker MakeWalker(const std::string& name, bool withAnimator = true) {
        auto& go = engine::GameObject::Create(name);
        go.tag = "HitCharacter";
        engine::Animator* animator = nullptr;
        if (withAnimator) {
            animator = &go.AddComponent<engine::Animator>();
            animator->SetRuntimeAnimatorController(HitSet());
        }
        auto& handler = go.AddComponent<game::CollisionHandler>();
        handler.animator = animator;
        handler.baseBallBtn = &batButton;
        return {&go, animator, &handler};
    }

    // Entries with waypoints 0..3 a metre apart; walkers take 0.5 s per leg.
    game::RandomCharacterSpawner& MakeSpawner(int count, int waypointCount = 4) {
        auto& spawner = engine::GameObject::Create("spawner").AddComponent<game::RandomCharacterSpawner>();
        for (int i = 0; i < count; ++i) {
            Walker w = MakeWalker("walker" + std::to_string(i));
            // A second MakeSpawner call appends, so its walkers follow the earlier ones in this
            // list.
            walkers.push_back(w);
            w.handler->randomCharacterSpawner = &spawner;
            game::CharacterData entry;
            entry.name = w.go->name;
            entry.characterObject = w.go;
            entry.chAnim = w.animator;
            entry.collisionHandler = w.handler;
            entry.controller = {HitSet("Arrive"), HitSet("Leave")};
            for (int p = 0; p < waypointCount; ++p) {
                auto& wp = engine::GameObject::Create("wp");
                // Walkers get lanes 3 m apart: waypoint 1 of walker 2 is at (1, 0, 6).
                wp.transform().localPosition = {float(p), 0.f, float(i) * 3.f};
                entry.waypoints.emplace_back(&wp.transform());
            }
            // Reads the first waypoint, so waypointCount must be at least 1.
            w.go->transform().localPosition = entry.waypoints[0]->position();
            // The entry is copied in; later changes have to go through spawner.characters.
            spawner.characters.push_back(entry);
        }
        return spawner;
    }

    engine::Button& batButton = engine::GameObject::Create("baseBallBtn").AddComponent<engine::Button>();
    std::vector<Walker> walkers;
};

}  // namespace pranktest
