/*
 * Turns marked-up text into styled runs in two passes. Tokenize cuts the string into literal
 * pieces and recognised tags and pairs the tags; ParseRichText then walks the tokens with a colour
 * stack and a bold counter. Tokens only view the caller's characters, which must stay alive until
 * parsing ends, while the finished runs own copies. A tag without a partner comes out as its own
 * characters.
 */
#include "engine/ui/RichText.h"

#include <optional>

#include "engine/render/Color.h"

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Token {
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    glm::vec4 color{1.f};
    std::string_view raw;  // the literal characters
    int match = -1;        // index of the partner tag once paired
};

// Reads a tag starting at text[0] == '<'; nothing when it is not one we know.
std::optional<Token> ReadTag(std::string_view text) {
    // The first '>' ends the tag, even inside quotes. For "<b>x" end is 2, body is "b" and raw is
    // "<b>".
    size_t end = text.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(1, end - 1);
    Token t;
    t.isTag = true;
    t.raw = text.substr(0, end + 1);
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.remove_prefix(1);
        if (body == "color")
            t.kind = TagKind::Color;
        else if (body == "b")
            t.kind = TagKind::Bold;
        else if (body == "i")
            t.kind = TagKind::Italic;
        else if (body == "size")
            t.kind = TagKind::Size;
        else
            return std::nullopt;
        return t;
    }
    if (body == "b") {
        t.kind = TagKind::Bold;
        return t;
    }
    if (body == "i") {
        t.kind = TagKind::Italic;
        return t;
    }
    // Matches key=value and strips one pair of equal quotes. The length test demands a character
    // after '=', which also keeps body[key.size()] in range.
    auto value = [&](std::string_view key) -> std::optional<std::string_view> {
        if (body.size() <= key.size() + 1 || body.substr(0, key.size()) != key || body[key.size()] != '=')
            return std::nullopt;
        std::string_view v = body.substr(key.size() + 1);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    };
    if (auto v = value("color")) {
        auto c = ParseHtmlColor(*v);
        if (!c) return std::nullopt;
        t.kind = TagKind::Color;
        t.color = *c;
        return t;
    }
    if (auto v = value("size")) {
        // size="" passes the length test above but is empty once unquoted. The number is only
        // checked, not stored: a bad one leaves the tag as literal text.
        if (v->empty()) return std::nullopt;
        for (char ch : *v)
            if ((ch < '0' || ch > '9') && ch != '.') return std::nullopt;
        t.kind = TagKind::Size;
        return t;
    }
    return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0, textStart = 0;
    // Emits the pending literal text and skips empty pieces. It does not advance textStart, so the
    // caller must do that after taking a tag.
    auto flush = [&](size_t upTo) {
        if (upTo > textStart)
            tokens.push_back(
                Token{false, false, TagKind::Bold, {}, text.substr(textStart, upTo - textStart)});
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text.substr(i))) {
                flush(i);
                tokens.push_back(*tag);
                i += tag->raw.size();
                textStart = i;
                continue;
            }
        }
        // A '<' that starts no known tag joins the pending literal, and scanning resumes at the
        // next character: "<<b>" gives a literal "<" and then a bold tag.
        ++i;
    }
    flush(text.size());
    // Pair tags like brackets; a closing tag that does not close the innermost
    // open tag of its kind, and any tag left open, stays literal text.
    std::vector<int> open;
    // Only the top of the stack is compared, so crossed tags break up. In
    // <b><color=#FF0000>x</b></color> the </b> meets the colour tag and stays unmatched, the
    // colour pair matches, and <b> is left open: the result is a plain "<b>" followed by "x</b>"
    // in red.
    for (int k = 0; k < int(tokens.size()); ++k) {
        Token& t = tokens[k];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(k);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            t.match = open.back();
            tokens[open.back()].match = k;
            open.pop_back();
        }
    }
    return tokens;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, glm::vec4 baseColor, bool baseBold) {
    std::vector<Token> tokens = Tokenize(text);
    std::vector<TextRun> runs;
    // The base colour stays at the bottom. Only paired tags push and pop, and they nest properly,
    // so back() is valid throughout.
    std::vector<glm::vec4> colors{baseColor};
    int boldDepth = 0;
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        const bool bold = baseBold || boldDepth > 0;
        // Compares the resulting style rather than the tags, so "a<b></b>c" becomes the single run
        // "ac".
        if (!runs.empty() && runs.back().color == colors.back() && runs.back().bold == bold)
            runs.back().text.append(s);
        else
            runs.push_back({std::string(s), colors.back(), bold});
    };
    for (const Token& t : tokens) {
        if (!t.isTag || t.match < 0) {
            append(t.raw);
            continue;
        }
        switch (t.kind) {
            case TagKind::Color:
                if (t.closing)
                    colors.pop_back();
                else
                    colors.push_back(t.color);
                break;
            case TagKind::Bold:
                boldDepth += t.closing ? -1 : 1;
                break;
            // A paired tag of these kinds disappears from the output without changing the style.
            case TagKind::Italic:
            case TagKind::Size:
                break;
        }
    }
    return runs;
}

// Only paired tags vanish: "a<b>c" comes back unchanged because its tag is never closed.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace engine
