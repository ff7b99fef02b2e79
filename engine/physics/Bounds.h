#pragma once
// Colliders report world Bounds; the type is shared with meshes and renderers.
#include "engine/core/Bounds.h"
