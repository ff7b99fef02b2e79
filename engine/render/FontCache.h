#pragma once
// Private: the SDL_ttf fonts behind Fonts, opened per (weight, pixel size)
// on first use. Main thread only.
#include <SDL_ttf.h>

namespace engine::detail {

// Null when the font file is missing (logged once per file).
TTF_Font* GetFont(bool bold, int pixelSize);

}  // namespace engine::detail
