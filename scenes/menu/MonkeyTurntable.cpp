#include "scenes/menu/MonkeyTurntable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/menus/Turntable.h"
#include "scenes/common/Geometry.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Transform;
using geo::Look;

namespace {

// Far from the backdrop camera, so only the stage camera sees it.
constexpr glm::vec3 kStage{0.f, -200.f, 0.f};

glm::vec4 Rgb(unsigned hex) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, 1.f};
}

// A stand-in monkey made of spheres and capsules, until the shared
// character rig can be used here: big head, pale face and belly, big ears,
// eyes with pupils, arms, feet and a curled tail.
GameObject& PlaceholderMonkey(Transform& parent, const MonkeyLook& m, int index) {
    auto& root = GameObject::Create("monkeyModel" + std::to_string(index), &parent);
    auto* t = &root.transform();
    const Look fur{m.fur, false}, face{m.face, false};
    const Look white{{1, 1, 1, 1}, false}, dark{{0.08f, 0.06f, 0.06f, 1}, false};
    geo::Capsule("body", t, {0, 0.62f, 0}, 0.27f, 0.75f, fur);
    auto& belly = geo::Sphere("belly", t, {0, 0.6f, 0.14f}, 0.2f, face);
    belly.transform().localScale = {1.f, 1.2f, 0.6f};
    for (float s : {-1.f, 1.f}) {
        auto& arm = geo::Capsule(s < 0 ? "armL" : "armR", t, {s * 0.33f, 0.66f, 0.02f}, 0.08f, 0.55f, fur);
        arm.transform().localRotation = glm::angleAxis(glm::radians(s * 25.f), glm::vec3(0, 0, 1));
        geo::Sphere(s < 0 ? "handL" : "handR", t, {s * 0.45f, 0.42f, 0.05f}, 0.09f, face);
        auto& foot = geo::Sphere(s < 0 ? "footL" : "footR", t, {s * 0.14f, 0.06f, 0.08f}, 0.1f, face);
        foot.transform().localScale = {1.f, 0.6f, 1.5f};
    }
    auto* head = &GameObject::Create("head", t).transform();
    head->localPosition = {0, 1.3f, 0};
    geo::Sphere("skull", head, {0, 0, 0}, 0.36f, fur);
    auto& muzzle = geo::Sphere("muzzle", head, {0, -0.08f, 0.24f}, 0.22f, face);
    muzzle.transform().localScale = {1.2f, 0.9f, 0.7f};
    for (float s : {-1.f, 1.f}) {
        auto& ear = geo::Sphere(s < 0 ? "earL" : "earR", head, {s * 0.38f, 0.04f, 0}, 0.14f, fur);
        ear.transform().localScale = {0.5f, 1.f, 1.f};
        geo::Sphere(s < 0 ? "earInL" : "earInR", head, {s * 0.42f, 0.04f, 0.02f}, 0.08f, face);
        geo::Sphere(s < 0 ? "eyeL" : "eyeR", head, {s * 0.12f, 0.09f, 0.3f}, 0.085f, white);
        geo::Sphere(s < 0 ? "pupilL" : "pupilR", head, {s * 0.12f, 0.08f, 0.37f}, 0.045f, dark);
        auto& brow = geo::Box(s < 0 ? "browL" : "browR", head, {s * 0.12f, 0.21f, 0.31f}, {0.14f, 0.03f, 0.03f}, dark);
        brow.transform().localRotation = glm::angleAxis(glm::radians(-s * 10.f), glm::vec3(0, 0, 1));
    }
    auto& mouth = geo::Box("mouth", head, {0, -0.16f, 0.4f}, {0.16f, 0.035f, 0.02f}, {{0.5f, 0.12f, 0.18f, 1}, false});
    (void)mouth;
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(i * 50.f);
        auto& seg = geo::Capsule("tail" + std::to_string(i), t, {0.12f * std::sin(a), 0.35f + 0.18f * i, -0.3f - 0.12f * std::cos(a)},
                                 0.05f, 0.25f, fur);
        seg.transform().localRotation = glm::angleAxis(a, glm::vec3(1, 0, 0));
    }
    if (m.captainCap) {
        geo::Cylinder("cap", head, {0, 0.3f, 0}, 0.3f, 0.14f, {Rgb(0x1f2f5c), false});
        geo::Box("capPeak", head, {0, 0.25f, 0.26f}, {0.36f, 0.03f, 0.18f}, dark);
        geo::Sphere("capBadge", head, {0, 0.32f, 0.29f}, 0.05f, {Rgb(0xffc83a), false});
    }
    return root;
}

}  // namespace

const std::vector<MonkeyLook>& MonkeyLooks() {
    static const std::vector<MonkeyLook> looks = {
        {"CHEEKY", Rgb(0x8b5a2b), Rgb(0xf2d2a9), false, "monkeyBrown"},
        {"GOLDIE", Rgb(0xe0a030), Rgb(0xfbe7c0), false, "monkeyGolden"},
        {"SNOWBALL", Rgb(0xe8e8f0), Rgb(0xf9c9c0), false, "monkeySnow"},
        {"CAPTAIN", Rgb(0x4a3020), Rgb(0xd9b48a), true, "monkeyCaptain"},
    };
    return looks;
}

GameObject& BuildCarouselMonkey(Transform& parent, const MonkeyLook& look, int index) {
    return PlaceholderMonkey(parent, look, index);
}

TurntableStage BuildTurntable() {
    TurntableStage stage;
    stage.texture = std::make_shared<engine::RenderTexture>(768, 768);
    stage.texture->name = "turntableTexture";

    auto& root = GameObject::Create("turntableStage");
    root.transform().localPosition = kStage;
    geo::Cylinder("turntableBase", &root.transform(), {0, -0.12f, 0}, 1.25f, 0.2f, {Rgb(0x2f5d8a), false});
    auto& spin = GameObject::Create("turntable", &root.transform());
    spin.AddComponent<game::Turntable>().degreesPerSecond = 35.f;
    geo::Cylinder("turntableDisc", &spin.transform(), {0, 0.f, 0}, 1.1f, 0.08f, {Rgb(0xffc83a), false});
    const auto& looks = MonkeyLooks();
    for (int i = 0; i < int(looks.size()); ++i) {
        auto& m = BuildCarouselMonkey(spin.transform(), looks[i], i);
        m.transform().localPosition = {0, 0.04f, 0};
        m.SetActive(i == 0);
        stage.models.push_back(&m);
    }

    auto& cam = GameObject::Create("turntableCamera", &root.transform());
    cam.transform().localPosition = {0, 1.35f, 4.2f};
    cam.transform().localRotation = glm::angleAxis(glm::radians(-8.f), glm::vec3(1, 0, 0));
    auto& c = cam.AddComponent<engine::Camera>();
    c.fieldOfView = 40.f;
    c.clearWithSky = false;
    c.backgroundColor = {0.55f, 0.8f, 1.f, 1.f};
    c.targetTexture = stage.texture.get();
    c.depth = -1;

    auto& sun = geo::Sun("turntableSun", {-35.f, 30.f, 0.f}, 1.1f);
    sun.transform().SetParent(&root.transform());
    return stage;
}

}  // namespace scenes::menu
