#pragma once
// Colours are glm::vec4 (r, g, b, a in 0..1) everywhere in the engine. This
// header names the common ones and reads the HTML forms designers and log
// markup use ("#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" and colour names).
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace colors {
inline const glm::vec4 white{1.f, 1.f, 1.f, 1.f};
inline const glm::vec4 black{0.f, 0.f, 0.f, 1.f};
inline const glm::vec4 clear{0.f, 0.f, 0.f, 0.f};
inline const glm::vec4 red{1.f, 0.f, 0.f, 1.f};
inline const glm::vec4 green{0.f, 1.f, 0.f, 1.f};
inline const glm::vec4 blue{0.f, 0.f, 1.f, 1.f};
inline const glm::vec4 yellow{1.f, 0.92f, 0.016f, 1.f};
inline const glm::vec4 cyan{0.f, 1.f, 1.f, 1.f};
inline const glm::vec4 magenta{1.f, 0.f, 1.f, 1.f};
inline const glm::vec4 gray{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace colors

// Parses "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name ("red",
// "yellow", "orange", ...). Channels are 0-255 scaled to 0..1; alpha defaults
// to 1. Returns nothing for anything else.
std::optional<glm::vec4> ParseHtmlColor(std::string_view text);

// "RRGGBB" / "RRGGBBAA" in upper-case hex, no '#'.
std::string ToHtmlRGB(const glm::vec4& c);
std::string ToHtmlRGBA(const glm::vec4& c);

}  // namespace engine
