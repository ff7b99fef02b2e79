/*
 * Gives scenario checks a set of named values to read from the engine's components, one table per
 * component type. Each entry ties a text name either to a member pointer or to a lambda that takes
 * the component as const and returns a value. The lambdas are used where the value comes from a
 * method call or has to be worked out first. A table is built as a chain from FieldsOf to Done.
 */
#include "app/ScenarioFields.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTable.h"
#include "engine/input/LookPad.h"
#include "engine/input/MoveJoystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

// The quoted names are what scenario text refers to, so they are separate from the C++ names:
// changing a string breaks the scenarios that use it, while renaming a member only needs its
// pointer here updated.
void RegisterEngineFieldTables() {
    using namespace engine;
    FieldsOf<Transform>("Transform")
        .Field("position", [](const Transform& t) { return t.position(); })
        .Field("localPosition", &Transform::localPosition)
        .Field("eulerAngles", [](const Transform& t) { return t.eulerAngles(); })
        .Field("localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); })
        .Field("localScale", &Transform::localScale)
        .Done();
    FieldsOf<RectTransform>("RectTransform")
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Done();
    // The sprite is reduced to whether one is set, so a check can tell an empty image from a
    // filled one but not which sprite it shows.
    FieldsOf<Image>("Image")
        .Field("fillAmount", [](const Image& i) { return i.fillAmount(); })
        .Field("color", &Image::color)
        .Field("hasSprite", [](const Image& i) { return bool(i.sprite); })
        .Done();
    FieldsOf<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Done();
    FieldsOf<Button>("Button").Field("interactable", &Button::interactable).Done();
    FieldsOf<Slider>("Slider").Field("value", [](const Slider& s) { return s.value(); }).Done();
    FieldsOf<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Done();
    FieldsOf<Outline>("Outline")
        .Field("outlineColor", &Outline::outlineColor)
        .Field("outlineWidth", &Outline::outlineWidth)
        .Done();
    FieldsOf<WaypointMarker>("WaypointMarker")
        .Field("target", &WaypointMarker::target)
        .Field("label", &WaypointMarker::label)
        .Field("shown", &WaypointMarker::shown)
        .Done();
    FieldsOf<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("velocity", [](const Rigidbody& r) { return r.velocity(); })
        .Done();
    FieldsOf<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Done();
    FieldsOf<AudioSource>("AudioSource")
        .Field("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .Field("clip", [](const AudioSource& s) { return s.clip ? s.clip->name() : std::string("<none>"); })
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Done();
    FieldsOf<MeshRenderer>("MeshRenderer")
        .Field("color",
               [](const MeshRenderer& r) {
                   // Only the first material counts. With no materials, or a null first one, the
                   // result is opaque white (1, 1, 1, 1), so that value alone does not prove that
                   // a material exists.
                   const auto& m = r.sharedMaterials();
                   return m.empty() || !m[0] ? glm::vec4(1.f) : m[0]->color;
               })
        .Done();
    FieldsOf<MoveJoystick>("MoveJoystick")
        .Field("axis", &MoveJoystick::axis)
        .Field("opacity", &MoveJoystick::opacity)
        .Field("touching", [](const MoveJoystick& j) { return j.touching(); })
        .Done();
    FieldsOf<LookPad>("LookPad").Field("lookDelta", &LookPad::lookDelta).Done();
    FieldsOf<Animator>("Animator")
        .Field("state", [](const Animator& a) { return a.GetCurrentStateName(); })
        .Field("speed", &Animator::speed)
        .Done();
}

}  // namespace app
