#pragma once
// Rich-text markup of interface texts and log lines: <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=name> ... </color> and <b> ... </b>, nested in
// any order as long as each tag closes inside its parent. <i> and <size=N>
// are understood and dropped (texts draw in one face per weight). Anything
// malformed (a tag never closed, a stray closing tag, an unknown colour) is
// shown as the literal characters.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    glm::vec4 color{1.f};
    bool bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Adjacent runs with the same style are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, glm::vec4 baseColor = glm::vec4(1.f),
                                   bool baseBold = false);
// The visible characters only.
std::string StripRichText(std::string_view text);

}  // namespace engine
