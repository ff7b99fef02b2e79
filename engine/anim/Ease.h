#pragma once
// Easing curves for tweens and per-frame progress: each maps 0..1 onto 0..1,
// with Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1. Input is clamped.
namespace engine {

enum class Ease { Linear, SmoothStep, InQuad, OutQuad, InOutQuad };

float EaseEvaluate(Ease ease, float t);

}  // namespace engine
