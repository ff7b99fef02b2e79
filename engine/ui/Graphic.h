#pragma once
// Graphic: base of everything an interface draws (Image, RawImage, Text).
// A Graphic with raycastTarget receives the pointer and blocks what lies
// behind it. Its object gets a RectTransform (100 x 100, centred) when it wakes
// if it has none.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// A graphic's content version from a small value copy: bumped when the
// values differ from those seen last.
template <typename T>
class SeenValues {
public:
    uint32_t Look(const T& now) const {
        if (!(now == last_)) {
            last_ = now;
            ++version_;
        }
        return version_;
    }

private:
    mutable T last_{};
    mutable uint32_t version_ = 0;
};

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;
    // Multiplied into color by control transitions (pressed, disabled, ...).
    glm::vec4 transitionTint{1.f};

    RectTransform& rectTransform() { return gameObject().GetOrAddComponent<RectTransform>(); }
    const RectTransform* rectTransformIfAny() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const;
    // The size the content wants (a sprite's or texture's pixels, a text's
    // extent); the current rect size when the content has no opinion.
    virtual glm::vec2 preferredSize() const;
    // Changes whenever the content may want another size (a text's words or
    // style, a sprite or texture); what layout compares to tell whether it
    // must run again.
    virtual uint32_t contentVersion() const { return 0; }

    void Awake() override { rectTransform(); }
};

}  // namespace engine
