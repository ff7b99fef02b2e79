#pragma once
// Sprite: a rectangle of a texture used by interface images, with a pivot
// and a nine-slice border. Shared by reference. A few built-in pictures
// (drawn in code, made on first request and kept for the process) cover the
// interface's common shapes.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class BuiltinSprite {
    White,         // plain white square
    RoundedRect,   // white rounded rectangle with a nine-slice border
    Circle,        // filled disc
    Crosshair,     // ring with a centre dot
    Arrow,         // arrow pointing up
    Tick,          // check mark
    Star,          // five-pointed star
    JoystickRing,  // thin ring for an on-screen stick
    Hand,          // open hand icon
    SoftDot,       // disc with a soft edge (particles)
};

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                    // in texture pixels
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 of the rect
    glm::vec4 border{0.f};        // nine-slice insets in pixels: left, bottom, right, top
    float pixelsPerUnit = 100.f;

    // The whole texture when rect is left empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {},
                                          glm::vec2 pivot = {0.5f, 0.5f}, glm::vec4 border = glm::vec4(0.f));
    static const std::shared_ptr<Sprite>& Builtin(BuiltinSprite which);

    // rect in 0..1 texture coordinates.
    Rect uvRect() const;
};

}  // namespace engine
