#pragma once
// RectMask2D: clips everything below its object to its rect, for drawing
// (scissor on screen canvases) and for the pointer alike.
#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {};

}  // namespace engine
