#include "app/ScenarioCommands.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerControl.h"
#include "engine/platform/PlatformControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using Args = std::vector<std::string>;

// The text a player reads on an object: its own Text, else its first child's.
engine::Text* TextOf(engine::GameObject& go) {
    if (auto* t = go.GetComponent<engine::Text>()) return t;
    return go.GetComponentInChildren<engine::Text>(true);
}

}  // namespace

void RegisterEngineCommands(ScenarioRunner& runner) {
    runner.Register("press", [&runner](const Args& a) -> std::string {
        if (a.size() != 1) return "usage: press PATH";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        if (!go->activeInHierarchy()) return fmt::format("'{}' is not active", a[0]);
        auto* button = go->GetComponent<engine::Button>();
        if (!button) return fmt::format("'{}' has no button", a[0]);
        if (!button->isActiveAndEnabled() || !button->IsInteractable())
            return fmt::format("the button '{}' is not interactable", a[0]);
        button->Click();
        return {};
    });
    runner.Register("tap", [&runner](const Args& a) -> std::string {
        float x = 0, y = 0;
        if (a.size() != 2 || !ParseScenarioFloat(a[0], x) || !ParseScenarioFloat(a[1], y))
            return "usage: tap X Y";
        if (x < 0 || x > 1920 || y < 0 || y > 1080) return "the point lies outside 1920x1080";
        // Reference coordinates (origin bottom-left) to this screen's pixels;
        // the tap goes through real input so interface and world both see it.
        const glm::vec2 p{x * engine::Screen::width() / 1920.f, y * engine::Screen::height() / 1080.f};
        engine::Input::EnsureSystem();
        engine::Input::InjectMousePosition(p);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true);
        runner.StepFrame();
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false);
        runner.StepFrame();
        return {};
    });
    runner.Register("expect-text", [&runner](const Args& a) -> std::string {
        if (a.size() != 2) return "usage: expect-text PATH \"TEXT\"";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        engine::Text* t = TextOf(*go);
        if (!t) return fmt::format("'{}' has no text", a[0]);
        if (t->text != a[1]) return fmt::format("expected \"{}\", got \"{}\"", a[1], t->text);
        return {};
    });
    // player-goto and player-look: aim a player hook at an object's position.
    auto atObject = [&runner](const char* usage, bool (*hook)(const glm::vec3&)) {
        return [&runner, usage, hook](const Args& a) -> std::string {
            if (a.size() != 1) return fmt::format("usage: {}", usage);
            engine::GameObject* go = runner.FindObject(a[0]);
            if (!go) return fmt::format("no object at '{}'", a[0]);
            if (!hook(go->transform().position())) return "there is no player in this scene";
            return {};
        };
    };
    runner.Register("player-goto", atObject("player-goto PATH", &engine::PlayerControl::PlayerGoto));
    runner.Register("player-look", atObject("player-look PATH", &engine::PlayerControl::PlayerLook));
    runner.Register("move", [&runner](const Args& a) -> std::string {
        float forward = 0, right = 0, seconds = 0;
        if (a.size() != 3 || !ParseScenarioFloat(a[0], forward) || !ParseScenarioFloat(a[1], right) ||
            !ParseScenarioFloat(a[2], seconds) || std::abs(forward) > 1.f || std::abs(right) > 1.f ||
            seconds < 0.f)
            return "usage: move FORWARD RIGHT SECONDS (axes -1..1)";
        if (!engine::PlayerControl::ScriptedMove(forward, right, seconds))
            return "there is no player in this scene";
        // The move plays out on the clock, as if the stick were held that long.
        const double end = engine::Runtime::Current().clock.time + seconds - 1e-6;
        while (engine::Runtime::Current().clock.time < end) {
            if (engine::Time::timeScale() <= 0.f) return "game time is frozen (time scale 0)";
            runner.StepFrame();
        }
        return {};
    });
    runner.Register("sdk", [](const Args& a) -> std::string {
        if (a.size() != 2) return "usage: sdk KEY VALUE";
        if (engine::PlatformControls::Has(a[0]))
            return engine::PlatformControls::Set(a[0], a[1])
                       ? std::string()
                       : fmt::format("bad value '{}' for '{}'", a[1], a[0]);
        // Simulated services read their controls from the settings tree.
        engine::Settings::Set(a[0], a[1]);
        return {};
    });
}

}  // namespace app
