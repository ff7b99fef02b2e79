/*
 * Measures and places text with cached fonts. LayoutText has BreakLines decode the runs and split
 * them into lines whose pens count from the line start, then shifts those lines into the
 * rectangle; MeasureText takes the same path and keeps only the extent. Metrics come through
 * Fonts, which opens fonts on demand with detail::GetFont and falls back to estimates when none
 * opens. The open fonts live in one shared FontState.
 */
#include "engine/render/TextLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/FontCache.h"

namespace engine {

namespace {

struct FontState {
    std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
    // Keyed by bold and clamped pixel size. A null entry remembers a failed open, so later calls
    // do not try the file again.
    std::map<std::pair<bool, int>, TTF_Font*> open;
    std::set<std::string> reported;  // missing files already logged
    bool ttfReady = false;
    bool ttfFailed = false;
    uint64_t generation = 1;
    // Fonts have to be closed while the library is still running, so CloseAll comes before
    // TTF_Quit.
    ~FontState() {
        CloseAll();
        if (ttfReady) TTF_Quit();
    }
    void CloseAll() {
        if (!ttfReady) return;
        for (auto& [key, f] : open)
            if (f) TTF_CloseFont(f);
        open.clear();
    }
};

FontState& State() {
    static FontState s;
    return s;
}

constexpr int kMaxPixelSize = 512;

}  // namespace

namespace detail {

// Returns null when the font cannot be opened. The cache owns the font: callers must not close it,
// and SetDirectory makes earlier pointers invalid.
TTF_Font* GetFont(bool bold, int pixelSize) {
    FontState& s = State();
    // Clamped before the key is built, so sizes above 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    if (!s.ttfReady && !s.ttfFailed) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error("Fonts: cannot start the font library ({}); texts are not drawn.", SDL_GetError());
            s.ttfFailed = true;
        } else {
            s.ttfReady = true;
        }
    }
    TTF_Font* font = nullptr;
    if (s.ttfReady) {
        const auto file = s.dir / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (std::filesystem::exists(file)) font = TTF_OpenFont(file.c_str(), pixelSize);
        // The insert succeeds only for the first failure of a path, so asking for a missing file
        // at many sizes logs one error.
        if (!font && s.reported.insert(file.string()).second)
            Log::Error("Fonts: font file {} is missing or unreadable; texts in it are not drawn.",
                       file.string());
    }
    s.open[key] = font;
    return font;
}

}  // namespace detail

void Fonts::SetDirectory(const std::filesystem::path& dir) {
    FontState& s = State();
    s.CloseAll();
    s.dir = dir;
    // Lets a file that is absent from the new directory be reported again.
    s.reported.clear();
    ++s.generation;
}

std::filesystem::path Fonts::directory() {
    return State().dir;
}
uint64_t Fonts::generation() {
    return State().generation;
}
bool Fonts::Available(bool bold) {
    return detail::GetFont(bold, 16) != nullptr;
}

float Fonts::Ascent(bool bold, int pixelSize) {
    if (TTF_Font* f = detail::GetFont(bold, pixelSize)) return float(TTF_FontAscent(f));
    // Estimate for a font that did not open; at 14 px the three fallbacks give an ascent of 13, a
    // line height of 16 and an advance of 8.
    return std::round(pixelSize * 0.93f);
}

float Fonts::LineHeight(bool bold, int pixelSize) {
    if (TTF_Font* f = detail::GetFont(bold, pixelSize)) return float(TTF_FontLineSkip(f));
    return std::round(pixelSize * 1.17f);
}

float Fonts::Advance(uint32_t codepoint, bool bold, int pixelSize) {
    TTF_Font* f = detail::GetFont(bold, pixelSize);
    if (!f) return codepoint == '\n' ? 0.f : std::round(pixelSize * 0.55f);
    // A character the font lacks takes no width.
    if (!TTF_GlyphIsProvided32(f, codepoint)) return 0.f;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0.f;
    return float(advance);
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte, or one from 0xF8 up, gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) ok = false;
            // Appends six bits per continuation byte: C3 A9 starts as 0x03 and becomes (0x03 << 6)
            // | 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping one byte, not len, keeps a good character after a broken lead: C3 41 reads
            // as U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

struct Line {
    std::vector<PlacedGlyph> glyphs;  // pen.x relative to the line start
    float width = 0.f;                // without trailing spaces
};

// Measures to the end of the last character that is not a space, so trailing spaces do not shift
// centred or right-aligned lines; a line of spaces is 0 wide.
float LineWidth(const std::vector<PlacedGlyph>& gs) {
    size_t n = gs.size();
    while (n > 0 && gs[n - 1].codepoint == ' ') --n;
    return n == 0 ? 0.f : gs[n - 1].pen.x + gs[n - 1].advance;
}

// Fills the last line greedily until a character would overflow. x carries over from run to run,
// so a word made of several runs wraps as one. The result has at least one line, even for empty
// text.
std::vector<Line> BreakLines(const std::vector<TextRun>& runs, const TextStyle& style, float wrapWidth) {
    std::vector<Line> lines(1);
    float x = 0.f;
    for (const TextRun& run : runs)
        for (uint32_t cp : DecodeUtf8(run.text)) {
            if (cp == '\r') continue;
            if (cp == '\n') {
                lines.back().width = LineWidth(lines.back().glyphs);
                lines.emplace_back();
                x = 0.f;
                continue;
            }
            if (cp == '\t') cp = ' ';
            float adv = Fonts::Advance(cp, run.bold, style.pixelSize);
            Line& line = lines.back();
            // Spaces do not cause a break; they may hang past the edge. The 0.01 slack keeps float
            // rounding from breaking a line that just fits, and an empty line takes a character
            // however narrow the width.
            if (wrapWidth > 0.f && cp != ' ' && x + adv > wrapWidth + 0.01f && !line.glyphs.empty()) {
                // Move the word being written to a new line; a word longer
                // than the line breaks where it overflows.
                size_t cut = line.glyphs.size();
                while (cut > 0 && line.glyphs[cut - 1].codepoint != ' ') --cut;
                Line next;
                if (cut == 0) cut = line.glyphs.size();
                // With advances of 8 and a width of 60, the second 'o' of "hello wo" would end at
                // 64: the cut falls at 'w', whose pen moves from 48 to 0, and the 'o' then lands
                // at 8.
                float shift = cut < line.glyphs.size() ? line.glyphs[cut].pen.x : 0.f;
                for (size_t k = cut; k < line.glyphs.size(); ++k) {
                    PlacedGlyph g = line.glyphs[k];
                    g.pen.x -= shift;
                    next.glyphs.push_back(g);
                }
                line.glyphs.resize(cut);
                line.width = LineWidth(line.glyphs);
                x = next.glyphs.empty() ? 0.f : next.glyphs.back().pen.x + next.glyphs.back().advance;
                // This may reallocate and leave `line` dangling, so the code below goes through
                // lines.back() again.
                lines.push_back(std::move(next));
            }
            // While wrapping, spaces at the start of a line are dropped, after '\n' too; the first
            // line keeps its indent.
            if (cp == ' ' && wrapWidth > 0.f && lines.back().glyphs.empty() && lines.size() > 1) continue;
            PlacedGlyph g;
            g.codepoint = cp;
            g.bold = run.bold;
            g.color = run.color;
            g.pen = {x, 0.f};
            g.advance = adv;
            lines.back().glyphs.push_back(g);
            x += adv;
        }
    lines.back().width = LineWidth(lines.back().glyphs);
    return lines;
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextStyle& style, glm::vec2 rectSize) {
    TextLayoutResult out;
    std::vector<Line> lines = BreakLines(runs, style, style.wrap ? rectSize.x : 0.f);
    // The regular font's metrics serve bold runs too, so mixed text shares one baseline and line
    // step.
    const float ascent = Fonts::Ascent(false, style.pixelSize);
    const float lineHeight = Fonts::LineHeight(false, style.pixelSize) * style.lineSpacing;
    // Spacing counts only between lines: three lines of height 16 at spacing 1.5 take 2 * 24 + 16
    // = 64.
    const float blockHeight =
        lines.empty() ? 0.f
                      : lineHeight * float(lines.size() - 1) + Fonts::LineHeight(false, style.pixelSize);
    // Relies on the order of TextAnchor, three per row: MiddleRight is 5, so hx = 1 and vy = 0.5.
    const int a = int(style.alignment);
    const float hx = float(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float vy = float(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    // For a block of 40 in a height of 100, the top is at 100, 70 or 40. A taller block runs out
    // of the rectangle.
    const float top = rectSize.y - (rectSize.y - blockHeight) * vy;
    float widest = 0.f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        widest = std::max(widest, line.width);
        const float x0 = std::round((rectSize.x - line.width) * hx);
        const float baseline = std::round(top - ascent - lineHeight * float(i));
        for (PlacedGlyph g : line.glyphs) {
            // Spaces have done their part in the pens, so the output holds fewer glyphs than the
            // text has characters.
            if (g.codepoint == ' ') continue;
            g.pen = {x0 + g.pen.x, baseline};
            out.glyphs.push_back(g);
        }
    }
    out.extent = {widest, blockHeight};
    out.lineCount = int(lines.size());
    return out;
}

glm::vec2 MeasureText(const std::vector<TextRun>& runs, const TextStyle& style, float wrapWidth) {
    TextStyle s = style;
    s.wrap = wrapWidth > 0.f;
    // The height of 0 moves only the pens, which are discarded; the extent does not depend on it.
    auto r = LayoutText(runs, s, {wrapWidth > 0.f ? wrapWidth : 0.f, 0.f});
    return r.extent;
}

}  // namespace engine
