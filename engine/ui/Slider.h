#pragma once
// Slider: a value between minValue and maxValue (0..1 unless changed), set
// by code or by pressing and dragging along it. The value is always clamped
// (and rounded with wholeNumbers); onValueChanged is raised with the new
// value only when it changes, never by SetValueWithoutNotify. fillRect
// stretches from the start to the value and handleRect sits at the value.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // Places fillRect and handleRect for the current value.
    void UpdateVisuals();

    bool handlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screen);
    float value_ = 0.f;
};

}  // namespace engine
