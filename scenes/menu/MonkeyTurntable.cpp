/*
 * Sets up a small stage far below the scene and films it into a texture for the monkey carousel.
 * The look list, built once from the character rig's looks, decides how many models are made, and
 * one index links a name, a face picture and a model. The models share one spot on the turning
 * disc, so whoever switches monkeys must hide the old one when showing the new.
 */
#include "scenes/menu/MonkeyTurntable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/menus/Turntable.h"
#include "scenes/characters/CharacterLook.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Transform;

namespace {

// Far from the backdrop camera, so only the stage camera sees it.
constexpr glm::vec3 kStage{0.f, -200.f, 0.f};

// Takes red, green and blue from the high byte down, with alpha fixed at 1: 0xffc83a becomes about
// (1, 0.78, 0.23).
glm::vec4 Rgb(unsigned hex) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, 1.f};
}

}  // namespace

const std::vector<MonkeyLook>& MonkeyLooks() {
    static const std::vector<MonkeyLook> looks = [] {
        const char* names[] = {"CHEEKY", "COCOA", "GOLDIE", "SILVER", "SHADOW"};
        std::vector<MonkeyLook> out;
        // The rig's list sets the length, not the names above: a sixth look would still appear, as
        // "MONKEY 6" with the picture "monkeyFace5".
        for (size_t i = 0; i < characters::MonkeyLooks().size(); ++i)
            out.push_back({i < std::size(names) ? names[i] : "MONKEY " + std::to_string(i + 1),
                           "monkeyFace" + std::to_string(i)});
        return out;
    }();
    return looks;
}

GameObject& BuildCarouselMonkey(Transform& parent, int index) {
    // The rig stands facing -Z; the stage camera looks from +Z.
    return *characters::BuildMonkey("monkeyModel" + std::to_string(index), &parent, {0.f, 0.f, 0.f}, 180.f,
                                    index)
                .root;
}

TurntableStage BuildTurntable() {
    TurntableStage stage;
    stage.texture = std::make_shared<engine::RenderTexture>(768, 768);
    stage.texture->name = "turntableTexture";

    auto& root = GameObject::Create("turntableStage");
    root.transform().localPosition = kStage;
    geo::Cylinder("turntableBase", &root.transform(), {0, -0.12f, 0}, 1.25f, 0.2f, {Rgb(0x2f5d8a), false});
    // A separate child does the turning, so the base, camera and light under the root stay still.
    auto& spin = GameObject::Create("turntable", &root.transform());
    spin.AddComponent<game::Turntable>().degreesPerSecond = 35.f;
    geo::Cylinder("turntableDisc", &spin.transform(), {0, 0.f, 0}, 1.1f, 0.08f, {Rgb(0xffc83a), false});
    const auto& looks = MonkeyLooks();
    for (int i = 0; i < int(looks.size()); ++i) {
        auto& m = BuildCarouselMonkey(spin.transform(), i);
        // Lifts the feet by half the disc's 0.08 height, onto its upper face.
        m.transform().localPosition = {0, 0.04f, 0};
        m.SetActive(i == 0);
        stage.models.push_back(&m);
    }

    auto& cam = GameObject::Create("turntableCamera", &root.transform());
    cam.transform().localPosition = {0, 0.8f, 2.5f};
    // Tilts the view 6 degrees down; from 0.8 up and 2.5 back it aims about 0.54 above the disc's
    // centre.
    cam.transform().localRotation = glm::angleAxis(glm::radians(-6.f), glm::vec3(1, 0, 0));
    auto& c = cam.AddComponent<engine::Camera>();
    c.fieldOfView = 40.f;
    c.clearWithSky = false;
    c.backgroundColor = {0.55f, 0.8f, 1.f, 1.f};
    // The camera gets the bare pointer while ownership stays with the returned stage, so the
    // caller must keep the texture as long as the camera may draw.
    c.targetTexture = stage.texture.get();
    c.depth = -1;

    auto& sun = geo::Sun("turntableSun", {-35.f, 30.f, 0.f}, 1.1f);
    sun.transform().SetParent(&root.transform());
    return stage;
}

}  // namespace scenes::menu
