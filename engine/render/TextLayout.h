#pragma once
// Text layout: places the characters of styled runs in a rectangle (word
// wrap, line breaks, nine alignments) using the DejaVu fonts' metrics, for
// interface texts and their preferred sizes. Works without a Display. A
// missing font file logs one error; layout then uses estimated metrics and
// the renderer draws no text.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    int pixelSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;         // break lines at the rectangle's width
    float lineSpacing = 1.f;  // times the font's line height
};

struct PlacedGlyph {
    uint32_t codepoint = 0;
    bool bold = false;
    glm::vec4 color{1.f};
    glm::vec2 pen{0.f};  // baseline origin, from the rectangle's lower-left corner, y up
    float advance = 0.f;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 extent{0.f};  // width of the widest line, height of all lines
    int lineCount = 0;
};

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextStyle& style, glm::vec2 rectSize);
// The size the text needs; wrapWidth <= 0 means no wrapping.
glm::vec2 MeasureText(const std::vector<TextRun>& runs, const TextStyle& style, float wrapWidth);

// Decodes UTF-8; invalid bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s);

class Fonts {
public:
    // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are looked up
    // (/usr/share/fonts/truetype/dejavu unless changed). Changing it drops
    // loaded fonts; callers that cache glyphs must clear them.
    static void SetDirectory(const std::filesystem::path& dir);
    static std::filesystem::path directory();
    static bool Available(bool bold);
    static float Ascent(bool bold, int pixelSize);
    static float LineHeight(bool bold, int pixelSize);
    static float Advance(uint32_t codepoint, bool bold, int pixelSize);
    // Bumped whenever loaded fonts are dropped.
    static uint64_t generation();
};

}  // namespace engine
