/*
 * Turns three JSON files into typed values for the scene builders. Each reader hands Load a file
 * name and a lambda that checks the shape before reading; none with a reason sends Load on to the
 * built-in copy. One bad entry therefore discards the whole file, and if the built-in copy is
 * refused too, the caller gets an empty value.
 */
#include "scenes/content/GameContent.h"

#include <fmt/format.h>

#include "engine/audio/SoundBank.h"
#include "game/state/MissionStage.h"
#include "scenes/content/Content.h"

namespace scenes::content {

using nlohmann::json;

namespace {
// Both ends are inclusive, and kFirst is also the index base: stage s sits in slot s - kFirst, so
// kFirst + 2 is slot 2.
constexpr int kFirst = game::StageNumber(game::MissionStage::SecurityCheck);
constexpr int kLast = game::StageNumber(game::MissionStage::LostLuggage);
}  // namespace

std::vector<game::GameplayObjectives> ObjectiveTexts() {
    return Load<std::vector<game::GameplayObjectives>>(
        "objectives.json",
        [](const json& j, std::string& why) -> std::optional<std::vector<game::GameplayObjectives>> {
            if (!j.is_object() || !j.contains("objectives") || !j["objectives"].is_array()) {
                why = "it has no \"objectives\" list";
                return std::nullopt;
            }
            // Entry k belongs to stage k - 1; a stage the file leaves out has no texts.
            std::vector<game::GameplayObjectives> out;
            // The slots for the whole range exist before the entries are read, so the file may
            // list its stages in any order.
            for (int stage = kFirst; stage <= kLast; ++stage) out.push_back({stage, {}, {}, {}});
            for (const auto& e : j["objectives"]) {
                if (!e.is_object() || !e.contains("stage") || !e["stage"].is_number_integer()) {
                    why = "an objective entry has no whole \"stage\"";
                    return std::nullopt;
                }
                const int stage = e["stage"].get<int>();
                if (stage < kFirst || stage > kLast) {
                    why = fmt::format("stage {} is not one of the game's ({} to {})", stage, kFirst, kLast);
                    return std::nullopt;
                }
                // A missing "texts" becomes a null, which Strings refuses, so the list is required
                // though it may be empty. If a stage appears twice, the later list replaces the
                // earlier one.
                auto texts =
                    Strings(e.value("texts", json()), why, fmt::format("the texts of stage {}", stage));
                if (!texts) return std::nullopt;
                out[size_t(stage - kFirst)].MissionObjectivesText = std::move(*texts);
                // Each optional key is paired with the member it fills; a key left out keeps what
                // the slot already holds.
                for (auto [key, text] : {std::pair{"complete", &game::GameplayObjectives::CompleteText},
                                         std::pair{"fail", &game::GameplayObjectives::FailText}}) {
                    if (!e.contains(key)) continue;
                    if (!e[key].is_string()) {
                        why = fmt::format("the {} text of stage {} is not a string", key, stage);
                        return std::nullopt;
                    }
                    out[size_t(stage - kFirst)].*text = e[key].get<std::string>();
                }
            }
            return out;
        });
}

ShellText ShellTexts() {
    return Load<ShellText>("shell_text.json",
                           [](const json& j, std::string& why) -> std::optional<ShellText> {
                               if (!j.is_object()) {
                                   why = "it is not an object";
                                   return std::nullopt;
                               }
                               // A key that is left out fails here as "not a list"; a file without
                               // guide lines must still give an empty one.
                               auto tasks = Strings(j.value("tasks", json()), why, "\"tasks\"");
                               if (!tasks) return std::nullopt;
                               auto guide = Strings(j.value("guide", json()), why, "\"guide\"");
                               if (!guide) return std::nullopt;
                               return ShellText{std::move(*tasks), std::move(*guide)};
                           });
}

SoundList Sounds() {
    return Load<SoundList>("sounds.json", [](const json& j, std::string& why) -> std::optional<SoundList> {
        // The null default lets a missing key fail the same test as a wrong type. The const
        // lookups with [] below rely on this, as they need the key to exist.
        if (!j.is_object() || !j.value("menuMusic", json()).is_string() ||
            !j.value("gameplayMusic", json()).is_string()) {
            why = "it needs \"menuMusic\" and \"gameplayMusic\" texts";
            return std::nullopt;
        }
        auto effects = Strings(j.value("effects", json()), why, "\"effects\"");
        if (!effects) return std::nullopt;
        SoundList list{j["menuMusic"].get<std::string>(), j["gameplayMusic"].get<std::string>(),
                       std::move(*effects)};
        // An unknown sound name rejects the file here, before anyone plays it. Load keeps the
        // outcome, so the names are checked again only when the data dir's copy changes.
        for (const auto* name : {&list.menuMusic, &list.gameplayMusic})
            if (!engine::SoundBank::Has(*name)) {
                why = fmt::format("there is no sound named '{}'", *name);
                return std::nullopt;
            }
        for (const auto& name : list.effects)
            if (!engine::SoundBank::Has(name)) {
                why = fmt::format("there is no sound named '{}'", name);
                return std::nullopt;
            }
        return list;
    });
}

}  // namespace scenes::content
