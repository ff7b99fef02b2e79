/*
 * Turns colour text into 0..1 channels and channels back into hex digits. Names and '#' forms are
 * both reduced to one packed 0xRRGGBBAA integer, which a single helper unpacks. Formatting clamps
 * and rounds each channel to a byte, so values outside 0..1 or between steps of 1/255 do not
 * survive a round trip.
 */
#include "engine/render/Color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

// ParseHtmlColor rejects the -1 before any digit is shifted into the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// The names rich-text markup and designers use, with their HTML values.
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},       {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff},    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},        {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},      {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},      {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},       {"yellow", 0xffff00ff},    {"pink", 0xffc0cbff},
    {"gold", 0xffd700ff},    {"transparent", 0x00000000},
};

glm::vec4 FromRgba(uint32_t v) {
    return {float((v >> 24) & 0xff) / 255.f, float((v >> 16) & 0xff) / 255.f, float((v >> 8) & 0xff) / 255.f,
            float(v & 0xff) / 255.f};
}

// Rounds to nearest: 0.5 becomes 127.5, then 128, printed as "80".
int Byte(float v) {
    return int(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower(text);
        // The unsigned char parameter matters: tolower is undefined for negative char values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        for (const auto& n : kNamed)
            if (n.name == lower) return FromRgba(n.rgba);
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // A lone "#" passes this loop with no digits and is refused by the length checks below.
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    uint32_t v = 0;
    if (hex.size() == 3 || hex.size() == 4) {
        // Times 17 doubles a digit, 0x8 to 0x88, so "#f80" gives 0xff8800 and then 0xff8800ff with
        // opaque alpha.
        for (char c : hex) v = (v << 8) | uint32_t(HexDigit(c) * 17);
        if (hex.size() == 3) v = (v << 8) | 0xff;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (char c : hex) v = (v << 4) | uint32_t(HexDigit(c));
        if (hex.size() == 6) v = (v << 8) | 0xff;
    } else {
        return std::nullopt;
    }
    return FromRgba(v);
}

std::string ToHtmlRGB(const glm::vec4& c) {
    return fmt::format("{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b));
}

std::string ToHtmlRGBA(const glm::vec4& c) {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

}  // namespace engine
