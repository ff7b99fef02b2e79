#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/pranks/MultiCharacterSpawner.h"
#include "tests/game/pranks/PrankFixture.h"

using namespace pranktest;

namespace {

class SpawnerTest : public PrankFixture {};

TEST_F(SpawnerTest, RandomSpawnerWalksInWaitsLeavesAndTheNextFollows) {
    engine::Random::InitState(7);
    auto& spawner = MakeSpawner(2);
    for (auto& c : spawner.characters) c.moveSpeed = 4.f;
    Frames(1);
    EXPECT_TRUE(walkers[0].animator->GetBool("isWalking"));
    EXPECT_FALSE(walkers[1].go->activeSelf());
    RunFor(1.f);
    // At waypoint 2, standing.
    EXPECT_NEAR(walkers[0].go->transform().position().x, 2.f, 0.11f);
    EXPECT_FALSE(walkers[0].animator->GetBool("isWalking"));
    // Leaves on the leaving set, then the next entry comes 1.1 s after the exit.
    float t = 0.f;
    while (walkers[0].go->activeSelf() && t < 20.f) {
        Frames(1);
        t += dt;
    }
    ASSERT_LT(t, 20.f);
    EXPECT_EQ(walkers[0].animator->runtimeAnimatorController()->name, "Arrive");
    RunFor(0.75f);
    EXPECT_FALSE(walkers[1].go->activeSelf());
    RunFor(0.1f);
    EXPECT_TRUE(walkers[1].go->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("LastCharacterIndex"), 1);
    // Back at its spawn point for next time.
    EXPECT_NEAR(walkers[0].go->transform().position().x, 0.f, 1e-4f);
}

TEST_F(SpawnerTest, StoredIndexPastTheListShowsNobodyAndShortPathsWarn) {
    engine::Prefs::SetInt("LastCharacterIndex", 7);
    MakeSpawner(2);
    Frames(1);
    EXPECT_FALSE(walkers[0].go->activeSelf());
    EXPECT_FALSE(walkers[1].go->activeSelf());

    auto& other = MakeSpawner(1, 2);
    other.ActivateCharacter(0, false);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Character walker0 needs at least 3 waypoints, has 2"));
    other.ActivateCharacter(5, true);  // out of range: nothing
    EXPECT_EQ(engine::Prefs::GetInt("LastCharacterIndex"), 7);
}

TEST_F(SpawnerTest, GroupsGoInOrderAndTheNextGroupFollowsTheLastMember) {
    auto& spawner = engine::GameObject::Create("group").AddComponent<game::MultiCharacterSpawner>();
    std::vector<engine::GameObject*> gos;
    for (int i = 0; i < 5; ++i) {
        auto& go = engine::GameObject::Create("m" + std::to_string(i));
        gos.push_back(&go);
        game::CharacterData entry;
        entry.name = go.name;
        entry.characterObject = &go;
        for (int p = 0; p < 3; ++p) {
            auto& wp = engine::GameObject::Create("wp");
            wp.transform().localPosition = {float(i), 0.f, 0.05f * float(p)};  // already there: no walking
            entry.waypoints.emplace_back(&wp.transform());
        }
        spawner.characters.push_back(entry);
    }
    // A group: the members that appear in the same frame.
    std::vector<std::vector<int>> groups;
    std::vector<float> startedAt, lastHiddenAt;
    std::vector<bool> was(5, false);
    float t = 0.f, lastHide = 0.f;
    for (int f = 0; f < 60 * 70; ++f) {
        Frames(1);
        t += dt;
        std::vector<int> appeared;
        for (int i = 0; i < 5; ++i) {
            const bool on = gos[size_t(i)]->activeSelf();
            if (on && !was[size_t(i)]) appeared.push_back(i);
            if (!on && was[size_t(i)]) lastHide = t;
            was[size_t(i)] = on;
        }
        if (!appeared.empty()) {
            groups.push_back(appeared);
            startedAt.push_back(t);
            lastHiddenAt.push_back(lastHide);
        }
    }
    ASSERT_GE(groups.size(), 4u);
    EXPECT_EQ(groups[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(groups[1], (std::vector<int>{2, 3}));
    EXPECT_EQ(groups[2], (std::vector<int>{0, 4}));  // wraps around within the group
    EXPECT_EQ(groups[3], (std::vector<int>{0, 1}));  // and starts again at 0, not at 1
    // The next group comes a frame after the last of the previous one hid
    // (plus the frame in which the group routine sees it gone).
    for (size_t g = 1; g < 4; ++g) EXPECT_LE(startedAt[g] - lastHiddenAt[g], 2.f * dt + 1e-4f) << g;
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Character m0 has no controllers!"));
}

}  // namespace
