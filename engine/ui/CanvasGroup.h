#pragma once
// CanvasGroup: applies to its object and everything below it. alpha
// multiplies their opacity; interactable false makes every control below it
// ignore the pointer (they still block it); blocksRaycasts false makes the
// pointer pass through them as if they were not there.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
