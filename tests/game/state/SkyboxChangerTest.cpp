/*
 * Runs one SkyboxChanger per saved mode and checks which sky material is active afterwards and
 * whether the fallback warning was logged. The skybox setting and the log capture outlive a row,
 * so both are reset before the next object is built.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "game/state/PreferenceManager.h"
#include "game/state/SkyboxChanger.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class SkyboxChangerTest : public testsupport::GameFixture {};

TEST_F(SkyboxChangerTest, AppliesTheSavedModeOrWarns) {
    auto day = Material::CreateSky("day", glm::vec4(0, 0, 1, 1), glm::vec4(1), glm::vec4(0.5f), false);
    auto night = Material::CreateSky("night", glm::vec4(0), glm::vec4(0.1f), glm::vec4(0), true);
    auto original = Material::CreateSky("original", glm::vec4(1), glm::vec4(1), glm::vec4(1), false);
    struct Case {
        std::string mode;
        std::shared_ptr<Material> expected;
        bool warns;
    };
    const Case cases[] = {{"Day", day, false}, {"Night", night, false}, {"", original, true}, {"Dusk", original, true}};
    for (const auto& c : cases) {
        // Without this, the empty mode would start from the night sky left by the row before it.
        RenderSettings::active().skybox = original;
        game::PreferenceManager::SetLastSelectedMode(c.mode);
        // Otherwise the warning from the empty mode would still be there to satisfy the "Dusk"
        // row.
        logs.Clear();
        auto& go = GameObject::Create("sky");
        // Kept inactive until both materials are assigned, so activation finds them set.
        go.SetActive(false);
        auto& s = go.AddComponent<game::SkyboxChanger>();
        s.daySkybox = day;
        s.nightSkybox = night;
        go.SetActive(true);
        EXPECT_EQ(RenderSettings::active().skybox, c.expected) << c.mode;
        EXPECT_EQ(logs.Has(LogLevel::Warning, "No saved mode found, using default skybox."), c.warns) << c.mode;
    }
}

}  // namespace
