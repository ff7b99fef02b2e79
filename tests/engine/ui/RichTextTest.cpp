/*
 * Runs ParseRichText and StripRichText over tables of markup and compares the result with the text
 * runs expected. A run carries its text, colour and bold flag, and a list must match in order and
 * length. Well-formed tags come first, then broken markup, then a base style supplied by the
 * caller.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

const glm::vec4 W{1.f};
const glm::vec4 Red{1.f, 0.f, 0.f, 1.f};
const glm::vec4 Gold{1.f, 215.f / 255.f, 0.f, 1.f};
// The eight-digit form #00FFFF80 ends with the alpha: hex 80 is 128, hence 128/255.
const glm::vec4 HalfCyan{0.f, 1.f, 1.f, 128.f / 255.f};
const glm::vec4 Yellow{1.f, 1.f, 0.f, 1.f};

struct Case {
    const char* markup;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesColourAndBoldMarkup) {
    const Case cases[] = {
        {"plain", {{"plain", W, false}}},
        {"<color=#FFD700>[WARN]   low</color>", {{"[WARN]   low", Gold, false}}},
        {"<color=yellow>ShowMrec</color>", {{"ShowMrec", Yellow, false}}},
        {"a<color=#00FFFF80>b</color>c", {{"a", W, false}, {"b", HalfCyan, false}, {"c", W, false}}},
        {"<color=red><b>hot</b> tea</color>", {{"hot", Red, true}, {" tea", Red, false}}},
        {"<b>x<color=#FFD700>y</color></b>", {{"x", W, true}, {"y", Gold, true}}},
        {"<i>kept</i> <size=30>text</size>", {{"kept text", W, false}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.markup), c.runs) << c.markup;
}

// A tag counts only if its own closing tag follows, correctly nested; otherwise its characters
// stay in the text. In the crossed case the colour pair still works, so the bold opener is shown
// before the red run and the bold closer inside it.
TEST(RichTextTest, MalformedMarkupIsShownLiterally) {
    const Case cases[] = {
        {"<color=red>never closed", {{"<color=red>never closed", W, false}}},
        {"stray</b> close", {{"stray</b> close", W, false}}},
        {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", W, false}}},
        {"<b><color=red>x</b></color>", {{"<b>", W, false}, {"x</b>", Red, false}}},
        {"a < b > c", {{"a < b > c", W, false}}},
        {"<color=red>ok</color> <b>open", {{"ok", Red, false}, {" <b>open", W, false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.markup), c.runs) << c.markup;
}

TEST(RichTextTest, BaseStyleAppliesOutsideTags) {
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.f};
    // The colour tag replaces only the colour, so the base bold carries on into the red run.
    EXPECT_EQ(ParseRichText("a<color=red>b</color>", grey, true),
              (std::vector<TextRun>{{"a", grey, true}, {"b", Red, true}}));
    EXPECT_EQ(StripRichText("<color=#FF4C4C>[ERROR]  <b>x</b></color>"), "[ERROR]  x");
}

}  // namespace
