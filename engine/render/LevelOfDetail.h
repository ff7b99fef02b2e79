#pragma once
// Level of detail: which of a mesh's coarser levels to draw for the size it
// has on screen. A level is good enough while its surface stays within a
// pixel of the full one (its outline moves by less than that where it moves
// most; shading comes from the same normals), so switching is not seen.
#include "engine/render/Mesh.h"

namespace engine {

// How far (in pixels) a coarser level's surface may lie from the full one's.
inline constexpr float kLodPixelError = 1.f;
// A coarser level than the one drawn last is taken only below this share of
// the limit, so a mesh near a switching distance does not flip every frame.
inline constexpr float kLodHysteresis = 0.8f;

// 0: the full mesh; k: mesh.lods()[k - 1]. `scale` is how much the object's
// transform enlarges the mesh (its largest axis), `distance` how far the
// camera is from the nearest point of its bounds, `pixelsPerUnit` how many
// pixels one metre spans one metre in front of the camera.
int ChooseLod(const Mesh& mesh, float scale, float distance, float pixelsPerUnit, int previous);

}  // namespace engine
