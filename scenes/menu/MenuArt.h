#pragma once
// The menu's pictures, painted in code: avatars, flags, chapters, modes,
// airlines, planes, weather, gadgets, the monkeys' faces and a few icons.
// Each is made on first request and kept for the process.
#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"

namespace scenes::menu {

// A picture by name ("flagJapan", "weatherRain", "lock", ...). An unknown
// name gives a plain question-mark tile and a warning.
const std::shared_ptr<engine::Sprite>& Picture(std::string_view name);

}  // namespace scenes::menu
