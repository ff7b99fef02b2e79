#pragma once
// A small first-person rig for the interaction tests: a player body with a
// character controller, the main camera at eye height looking down -Z, the
// pick/drop controller on a hold point in front of it with its three buttons,
// crosshair and fill image, and helpers to place props in front of the eye.
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "support/GameFixture.h"

namespace testsupport {

class InteractionFixture : public GameFixture {
protected:
    static constexpr glm::vec3 kEye{0.f, 1.6f, 0.f};

    InteractionFixture() {
        body = &engine::GameObject::Create("Player");
        body->tag = "Player";
        body->layer = engine::LayerMask::NameToLayer("Player");
        body->transform().localPosition = {0.f, 1.f, 0.f};
        bodyCollider = &body->AddComponent<engine::CharacterController>();

        auto& camObj = engine::GameObject::Create("MainCamera", &body->transform());
        camObj.tag = "MainCamera";
        camObj.transform().localPosition = {0.f, 0.6f, 0.f};
        camera = &camObj.AddComponent<engine::Camera>();

        holdPoint = &engine::GameObject::Create("holdPoint", &camObj.transform()).transform();
        holdPoint->localPosition = {0.3f, -0.3f, -0.8f};

        pickBtn = &MakeButton("pickBtn");
        dropBtn = &MakeButton("dropBtn");
        altButton = &MakeButton("altButton");
        cursor = &engine::GameObject::Create("cursorImage").AddComponent<engine::Image>();
        fill = &engine::GameObject::Create("fillImage").AddComponent<engine::Image>();

        // The controller sits on the hold point, as in the player prefab:
        // objects without a hold point of their own are carried there.
        controller = &holdPoint->gameObject().AddComponent<game::PickDropController>();
        controller->pickableLayer = engine::LayerMask::GetMask({"Default", "Pickable"});
        controller->pickBtn = pickBtn;
        controller->dropBtn = dropBtn;
        controller->altButton = altButton;
        controller->cursorImage = cursor;
    }

    engine::Button& MakeButton(const std::string& name) {
        return engine::GameObject::Create(name).AddComponent<engine::Button>();
    }

    // A prop `distance` metres in front of the eye: a 0.4 m box with a
    // rigid body (no gravity, so it stays put), an outline and the marker.
    game::PickableObject& MakeProp(const std::string& name, float distance, bool withBody = true) {
        auto& go = engine::GameObject::Create(name);
        go.layer = engine::LayerMask::NameToLayer("Pickable");
        go.transform().localPosition = kEye + glm::vec3(0.f, 0.f, -distance);
        go.AddComponent<engine::BoxCollider>().size = glm::vec3(0.4f);
        if (withBody) go.AddComponent<engine::Rigidbody>().useGravity = false;
        go.AddComponent<engine::Outline>().SetEnabled(false);
        return go.AddComponent<game::PickableObject>();
    }

    void LookAway() { camera->transform().SetLocalEulerAngles({0.f, 180.f, 0.f}); }
    void LookAhead() { camera->transform().SetLocalEulerAngles({0.f, 0.f, 0.f}); }

    static bool Shown(engine::Button* b) { return b->gameObject().activeSelf(); }
    static bool Outlined(game::PickableObject& p) { return p.outline && p.outline->enabled(); }
    bool Green() const { return cursor->color == controller->highlightColor; }

    engine::GameObject* body = nullptr;
    engine::CharacterController* bodyCollider = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* holdPoint = nullptr;
    engine::Button* pickBtn = nullptr;
    engine::Button* dropBtn = nullptr;
    engine::Button* altButton = nullptr;
    engine::Image* cursor = nullptr;
    engine::Image* fill = nullptr;
    game::PickDropController* controller = nullptr;
};

}  // namespace testsupport
