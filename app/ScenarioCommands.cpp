/*
 * Gives a scenario runner its engine-level commands: checks on objects, files and text, and
 * actions that play the game through injected input or direct calls. A handler gets its arguments
 * as strings, checks them, looks up what it needs and returns an empty string on success or the
 * reason it failed. Input commands queue events and then step frames so the game can react before
 * the next command runs, while others, such as finger and press, leave the stepping to the script.
 * The handlers share the runner by reference and otherwise keep no state between commands.
 */
#include "app/ScenarioCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ScenarioFields.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerControl.h"
#include "engine/platform/PlatformControls.h"
#include "engine/prefs/DataDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using Args = std::vector<std::string>;

// The text a player reads on an object: its own Text, else its first child's.
engine::Text* TextOf(engine::GameObject& go) {
    if (auto* t = go.GetComponent<engine::Text>()) return t;
    return go.GetComponentInChildren<engine::Text>(true);
}

// "1,0,0" or "0.5": the numbers of an expected value.
bool ParseNumbers(const std::string& s, std::vector<float>& out) {
    // Cleared first because callers judge by the element count. On failure the list may hold the
    // numbers read so far, so it is meaningful only when the result is true.
    out.clear();
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        float v = 0;
        if (!ParseScenarioFloat(part, v)) return false;
        out.push_back(v);
    }
    // Empty text yields no parts and is refused, so a caller that gets true has at least one
    // number.
    return !out.empty();
}

// A mouse press and release at a screen point (pixels), a frame each.
void PressAndRelease(ScenarioRunner& runner, glm::vec2 p) {
    engine::Input::EnsureSystem();
    // The position goes in before the button so that the press lands on the point and not where
    // the pointer was last.
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true);
    // Press and release need separate frames; without this step both would reach the game within a
    // single frame.
    runner.StepFrame();
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false);
    runner.StepFrame();
}

// The keys a player uses, by the names the keyboard prints on them.
engine::KeyCode KeyByName(const std::string& name) {
    using engine::KeyCode;
    // Relies on the letter codes being consecutive: 'C' is A plus 2. Lower case is not matched, so
    // "w" ends up as None.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return KeyCode(int(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
    static const std::pair<const char*, KeyCode> named[] = {
        {"Space", KeyCode::Space},       {"Return", KeyCode::Return},     {"Escape", KeyCode::Escape},
        {"Tab", KeyCode::Tab},           {"Shift", KeyCode::LeftShift},   {"Ctrl", KeyCode::LeftControl},
        {"Up", KeyCode::UpArrow},        {"Down", KeyCode::DownArrow},    {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow},  {"Backspace", KeyCode::Backspace}, {"F3", KeyCode::F3},
        {"F11", KeyCode::F11},           {"F12", KeyCode::F12},
    };
    for (const auto& [n, k] : named)
        if (name == n) return k;
    // None stands for an unknown name; the key command turns it into an error.
    return KeyCode::None;
}

// The type held by the field, not the look of the expected text, decides how that text is read. An
// empty result means a match.
std::string CompareField(const engine::FieldValue& got, const std::string& want, float tol) {
    const std::string gotText = engine::FieldValueText(got);
    auto mismatch = [&] { return fmt::format("expected {}, got {}", want, gotText); };
    if (std::holds_alternative<std::string>(got)) return std::get<std::string>(got) == want ? "" : mismatch();
    if (std::holds_alternative<bool>(got)) {
        // A bool accepts just these two words, so "1" is reported as a wrong kind of value instead
        // of being taken for true.
        if (want != "true" && want != "false")
            return fmt::format("the field is a bool ({}), not '{}'", gotText, want);
        return std::get<bool>(got) == (want == "true") ? "" : mismatch();
    }
    std::vector<float> w;
    if (!ParseNumbers(want, w)) return fmt::format("'{}' is not a number or a list of numbers", want);
    std::vector<float> g;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Scalars and vectors both become a list of floats, so one loop compares them all.
            // Another type leaves the list empty and fails the count check below, since the
            // expected list has at least one number.
            if constexpr (std::is_same_v<V, int> || std::is_same_v<V, float>)
                g = {float(v)};
            else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                               std::is_same_v<V, glm::vec4>)
                for (int i = 0; i < V::length(); ++i) g.push_back(v[i]);
        },
        got);
    if (g.size() != w.size())
        return fmt::format("expected {} numbers, the field has {} ({})", w.size(), g.size(), gotText);
    // The tolerance applies to each component by itself: with 0.1, a field of 1,0,0 matches
    // "1.05,0.05,0" but not "1.2,0,0".
    for (size_t i = 0; i < g.size(); ++i)
        if (std::abs(g[i] - w[i]) > tol) return mismatch();
    return {};
}

// A file named relative to the data dir; nothing outside it is reachable.
std::optional<std::filesystem::path> DataFile(const std::string& name, std::string& why) {
    const std::filesystem::path rel(name);
    // Joining an absolute path to the data dir would replace the dir altogether, so it is refused
    // before the join.
    if (name.empty() || rel.is_absolute()) {
        why = fmt::format("'{}' must be a path inside the data dir", name);
        return std::nullopt;
    }
    // Whole path components are compared, so "a..b" is a valid name, while "saves/../x" is refused
    // even though it would resolve inside the dir.
    for (const auto& part : rel)
        if (part == "..") {
            why = fmt::format("'{}' must not leave the data dir", name);
            return std::nullopt;
        }
    return engine::DataDir::Path() / rel;
}

}  // namespace

void RegisterEngineCommands(ScenarioRunner& runner) {
    // Done ahead of the registrations so the field tables are in place before an expect-field can
    // run.
    RegisterEngineFieldTables();
    runner.Register("expect-field", [&runner](const Args& a) -> std::string {
        float tol = 1e-4f;
        // A negative tolerance is refused because no difference could ever be within it; left out,
        // it stays at 0.0001.
        if ((a.size() != 3 && a.size() != 4) ||
            (a.size() == 4 && (!ParseScenarioFloat(a[3], tol) || tol < 0)))
            return "usage: expect-field PATH Component.field VALUE [TOLERANCE]";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        const engine::FieldRead read = engine::ReadField(*go, a[1]);
        if (!read.value) return read.error;
        const std::string err = CompareField(*read.value, a[2], tol);
        return err.empty() ? err : fmt::format("{} of '{}': {}", a[1], a[0], err);
    });
    // World position, and world rotation as yaw (Y), pitch (X), roll (Z) in degrees.
    runner.Register("expect-pos", [&runner](const Args& a) -> std::string {
        float v[4];
        if (a.size() != 5) return "usage: expect-pos PATH X Y Z TOLERANCE";
        for (int i = 0; i < 4; ++i)
            if (!ParseScenarioFloat(a[size_t(i) + 1], v[i])) return "usage: expect-pos PATH X Y Z TOLERANCE";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        const glm::vec3 p = go->transform().position();
        // This is straight-line distance, not a limit per axis: an offset of 0.3,0.4,0 is 0.5 away
        // and fails a tolerance of 0.45, though each axis is within it.
        if (glm::distance(p, glm::vec3(v[0], v[1], v[2])) > v[3])
            return fmt::format("'{}' is at {},{},{}, not within {} of {},{},{}", a[0], p.x, p.y, p.z, v[3],
                               v[0], v[1], v[2]);
        return {};
    });
    runner.Register("expect-rot", [&runner](const Args& a) -> std::string {
        float v[4];
        if (a.size() != 5) return "usage: expect-rot PATH YAW PITCH ROLL TOLERANCE";
        for (int i = 0; i < 4; ++i)
            if (!ParseScenarioFloat(a[size_t(i) + 1], v[i]))
                return "usage: expect-rot PATH YAW PITCH ROLL TOLERANCE";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        // Compare rotations, not angle triples: one pose has several spellings.
        const glm::quat got = go->transform().rotation();
        // The command takes yaw, pitch, roll, but the Euler vector is ordered X, Y, Z, hence the
        // swap of the first two.
        const glm::quat want = engine::QuatFromEuler({v[1], v[0], v[2]});
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped. The cap at 1 keeps rounding from pushing acos out of its domain and yielding
        // NaN. Poses 90 degrees of yaw apart have a dot product of about 0.707, whose arc cosine
        // is 45 degrees, doubled to 90.
        const float gap = glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(got, want)))));
        if (gap > v[3]) {
            const glm::vec3 e = go->transform().eulerAngles();
            return fmt::format("'{}' has yaw {} pitch {} roll {}, {} degrees from the expected pose", a[0],
                               e.y, e.x, e.z, gap);
        }
        return {};
    });
    runner.Register("player-place", [&runner](const Args& a) -> std::string {
        float v[5];
        if (a.size() != 5) return "usage: player-place X Y Z YAW PITCH";
        for (int i = 0; i < 5; ++i)
            if (!ParseScenarioFloat(a[size_t(i)], v[i])) return "usage: player-place X Y Z YAW PITCH";
        engine::FirstPersonController* player = engine::PlayerControl::FindPlayer();
        if (!player) return "there is no player in this scene";
        player->Teleport({v[0], v[1], v[2]});
        player->SetLook(v[3], v[4]);
        // Runs one frame with the new place and view, so later checks see the scene after it has
        // reacted to them.
        runner.StepFrame();
        return {};
    });
    runner.Register("expect-file", [](const Args& a) -> std::string {
        if (a.size() != 1 && !(a.size() == 2 && a[1] == "<absent>"))
            return "usage: expect-file FILE [<absent>]";
        std::string why;
        const auto path = DataFile(a[0], why);
        if (!path) return why;
        std::error_code ec;
        // The error code overload does not throw; a failed lookup simply counts as no file. A
        // directory is not a regular file, so it also satisfies <absent>.
        const bool exists = std::filesystem::is_regular_file(*path, ec);
        if (a.size() == 2) return exists ? fmt::format("'{}' exists in the data dir", a[0]) : std::string();
        return exists ? std::string() : fmt::format("no file '{}' in the data dir", a[0]);
    });
    runner.Register("expect-json-key", [](const Args& a) -> std::string {
        if (a.size() != 3) return "usage: expect-json-key FILE KEY.PATH VALUE|<absent>";
        std::string why;
        const auto path = DataFile(a[0], why);
        if (!path) return why;
        std::ifstream in(*path, std::ios::binary);
        if (!in) return fmt::format("no file '{}' in the data dir", a[0]);
        // With exceptions turned off, bad input gives a discarded value, which the next line turns
        // into a message. A missing or invalid file fails even when <absent> is expected.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) return fmt::format("'{}' is not valid JSON", a[0]);
        const nlohmann::json* node = &doc;
        std::stringstream keys(a[1]);
        std::string key;
        // Descends one object per dotted part: "audio.volume" looks up audio, then volume inside
        // it. Arrays cannot be entered, and a key that itself contains a dot cannot be reached.
        while (std::getline(keys, key, '.')) {
            if (!node->is_object() || !node->contains(key)) {
                // A gap at any level counts as absent, so "audio.volume" is also absent when audio
                // itself is missing.
                if (a[2] == "<absent>") return {};
                return fmt::format("'{}' has no key '{}'", a[0], a[1]);
            }
            // Indexing a const object requires the key to exist, which the contains check above
            // ensures. The pointer refers into doc, so no part of the tree is copied.
            node = &(*node)[key];
        }
        if (a[2] == "<absent>") return fmt::format("'{}' has the key '{}' ({})", a[0], a[1], node->dump());
        if (node->is_string())
            return node->get<std::string>() == a[2]
                       ? std::string()
                       : fmt::format("'{}' is \"{}\", not \"{}\"", a[1], node->get<std::string>(), a[2]);
        if (node->is_number()) {
            float want = 0;
            if (!ParseScenarioFloat(a[2], want))
                return fmt::format("'{}' is the number {}, not '{}'", a[1], node->dump(), a[2]);
            // The margin is 0.000001 up to a magnitude of 1 and grows in proportion beyond it, so
            // 5000 allows 0.005. It absorbs the rounding of the expected value, which is read as a
            // float while the file's number is read as a double.
            return std::abs(node->get<double>() - double(want)) <=
                           1e-6 * std::max(1.0, std::abs(double(want)))
                       ? std::string()
                       : fmt::format("'{}' is {}, not {}", a[1], node->dump(), a[2]);
        }
        // Booleans, null, arrays and objects are compared as compact JSON text, so an array must
        // be written as [1,2] without spaces.
        return node->dump() == a[2] ? std::string()
                                    : fmt::format("'{}' is {}, not {}", a[1], node->dump(), a[2]);
    });
    runner.Register("press", [&runner](const Args& a) -> std::string {
        if (a.size() != 1) return "usage: press PATH";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        if (!go->activeInHierarchy()) return fmt::format("'{}' is not active", a[0]);
        auto* button = go->GetComponent<engine::Button>();
        if (!button) return fmt::format("'{}' has no button", a[0]);
        // The click below is a direct call that bypasses the pointer, so the button's state is
        // checked here first. Unlike the click command, this one does not care whether something
        // covers the button, and it steps no frame.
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
        // Each axis scales by itself: 960,540 becomes 640,360 on a 1280x720 screen.
        PressAndRelease(runner, p);
        return {};
    });
    // A player's click on a button: the centre of what the player sees of it,
    // through real input, and only when nothing else on screen takes that point.
    runner.Register("click", [&runner](const Args& a) -> std::string {
        if (a.size() != 1) return "usage: click PATH";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        if (!go->activeInHierarchy()) return fmt::format("'{}' is not active", a[0]);
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!rt) return fmt::format("'{}' is not an interface element", a[0]);
        const engine::Rect screen{0, 0, float(engine::Screen::width()), float(engine::Screen::height())};
        // Clipping to the screen moves the aim onto the visible part: an element spanning x -60 to
        // 40 is seen from 0 to 40 and clicked at 20, while its own centre would be off screen at
        // -10.
        const engine::Rect seen = rt->screenRect().Intersect(screen);
        if (seen.width < 1.f || seen.height < 1.f) return fmt::format("'{}' is off screen", a[0]);
        const glm::vec2 p = seen.center();
        const auto hits = engine::EventSystem::Raycast(p);
        if (hits.empty()) return fmt::format("nothing takes a click at '{}'", a[0]);
        engine::GameObject* top = hits.front().gameObject;
        // A hit on a descendant, such as the label on a button, counts as a hit on the element.
        // Otherwise the press would go to the covering object, so the command fails before any
        // input is sent.
        if (!top->transform().IsChildOf(go->transform())) return fmt::format("'{}' is covered by '{}'", a[0], top->name);
        PressAndRelease(runner, p);
        return {};
    });
    // Keys as the keyboard gives them (Shift+W: both at once): held for
    // SECONDS of game time (one frame when left out), then let go.
    runner.Register("key", [&runner](const Args& a) -> std::string {
        float seconds = 0;
        if (a.empty() || a.size() > 2 || (a.size() == 2 && (!ParseScenarioFloat(a[1], seconds) || seconds < 0)))
            return "usage: key NAME[+NAME] [SECONDS]";
        std::vector<engine::KeyCode> keys;
        std::stringstream names(a[0]);
        // The whole list is resolved before any key goes down, so an unknown name in "Shift+Foo"
        // returns without leaving Shift held.
        for (std::string name; std::getline(names, name, '+');) {
            keys.push_back(KeyByName(name));
            if (keys.back() == engine::KeyCode::None) return fmt::format("no key named '{}'", name);
        }
        engine::Input::EnsureSystem();
        for (engine::KeyCode k : keys) engine::Input::InjectKey(k, true);
        // This frame runs with the keys down whatever SECONDS is, so a hold of 0 is still seen as
        // a key press.
        runner.StepFrame();
        // A pause the keys bring up (Esc) ends the hold, as a player lets go there.
        const std::string held = runner.StepGameSeconds(seconds, true);
        // The keys are released even when the hold reported a problem, and the result is returned
        // only after a frame has seen the release. Returning earlier would leave them down for the
        // commands that follow.
        for (engine::KeyCode k : keys) engine::Input::InjectKey(k, false);
        runner.StepFrame();
        return held;
    });
    // Text as the keyboard types it into a focused field (a window hands it on from SDL).
    runner.Register("type", [&runner](const Args& a) -> std::string {
        if (a.size() != 1) return "usage: type \"TEXT\"";
        engine::Input::EnsureSystem();
        engine::Input::InjectText(a[0]);
        // The text is consumed by the frame that follows, so a check right after this command can
        // see it in the field.
        runner.StepFrame();
        return {};
    });
    // The mouse moved by DX, DY pixels (right and up) with the pointer
    // captured, as a window player's mouse turns the view after clicking
    // into the world. A run has no window to capture it, so the capture
    // lasts this one frame.
    runner.Register("mouse-look", [&runner](const Args& a) -> std::string {
        float dx = 0, dy = 0;
        if (a.size() != 2 || !ParseScenarioFloat(a[0], dx) || !ParseScenarioFloat(a[1], dy))
            return "usage: mouse-look DX DY";
        engine::Input::EnsureSystem();
        // The earlier state is put back after the frame, so a pointer that was already captured
        // stays captured.
        const bool wasCaptured = engine::Input::pointerCaptured();
        engine::Input::SetPointerCaptured(true);
        engine::Input::InjectMouseMotion({dx, dy});
        runner.StepFrame();
        engine::Input::SetPointerCaptured(wasCaptured);
        return {};
    });
    // Fingers as a touch screen reports them (what the window hands on from
    // SDL): several may be down at once; nothing steps, so fingers put down
    // together land in the same frame (add `frames N`).
    runner.Register("finger", [](const Args& a) -> std::string {
        int id = 0;
        float x = 0, y = 0;
        if (a.size() != 4 || (a[0] != "down" && a[0] != "move" && a[0] != "up") || !ParseScenarioInt(a[1], id) ||
            id < 0 || !ParseScenarioFloat(a[2], x) || !ParseScenarioFloat(a[3], y))
            return "usage: finger down|move|up ID X Y";
        if (x < 0 || x > 1920 || y < 0 || y > 1080) return "the point lies outside 1920x1080";
        const glm::vec2 p{x * engine::Screen::width() / 1920.f, y * engine::Screen::height() / 1080.f};
        engine::Input::EnsureSystem();
        // Both down and move pass true and differ in name only; up passes false and still needs a
        // position. The finger stays down across commands until its ID is sent with up.
        engine::Input::InjectTouch(id, p, a[0] != "up");
        return {};
    });
    runner.Register("expect-text", [&runner](const Args& a) -> std::string {
        if (a.size() != 2) return "usage: expect-text PATH \"TEXT\"";
        engine::GameObject* go = runner.FindObject(a[0]);
        if (!go) return fmt::format("no object at '{}'", a[0]);
        engine::Text* t = TextOf(*go);
        if (!t) return fmt::format("'{}' has no text", a[0]);
        // The whole text must match exactly, including case and spaces.
        if (t->text != a[1]) return fmt::format("expected \"{}\", got \"{}\"", a[1], t->text);
        return {};
    });
    // player-goto and player-look: aim a player hook at an object's position.
    auto atObject = [&runner](const char* usage, bool (*hook)(const glm::vec3&)) {
        // The usage text and hook are copied into the returned handler because the parameters of
        // atObject are gone by the time it runs. The usage pointer stays valid since it points to
        // a string literal.
        return [&runner, usage, hook](const Args& a) -> std::string {
            if (a.size() != 1) return fmt::format("usage: {}", usage);
            engine::GameObject* go = runner.FindObject(a[0]);
            if (!go) return fmt::format("no object at '{}'", a[0]);
            // The hook's false result is reported as a missing player; the object itself has
            // already been found by then.
            if (!hook(go->transform().position())) return "there is no player in this scene";
            return {};
        };
    };
    runner.Register("player-goto", atObject("player-goto PATH", &engine::PlayerControl::PlayerGoto));
    runner.Register("player-look", atObject("player-look PATH", &engine::PlayerControl::PlayerLook));
    runner.Register("move", [&runner](const Args& a) -> std::string {
        float forward = 0, right = 0, seconds = 0;
        // Each axis is limited on its own, so a full diagonal of 1 1 is accepted, and so is a
        // duration of 0.
        if (a.size() != 3 || !ParseScenarioFloat(a[0], forward) || !ParseScenarioFloat(a[1], right) ||
            !ParseScenarioFloat(a[2], seconds) || std::abs(forward) > 1.f || std::abs(right) > 1.f ||
            seconds < 0.f)
            return "usage: move FORWARD RIGHT SECONDS (axes -1..1)";
        if (!engine::PlayerControl::ScriptedMove(forward, right, seconds))
            return "there is no player in this scene";
        // The move plays out on the clock, as if the stick were held that long.
        return runner.StepGameSeconds(seconds);
    });
    runner.Register("sdk", [](const Args& a) -> std::string {
        if (a.size() != 2) return "usage: sdk KEY VALUE";
        // Platform controls take precedence and can reject a value. Any other key goes to the
        // settings as it is and reports success, so a misspelt key brings no error here.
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
