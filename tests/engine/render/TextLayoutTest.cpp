/*
 * Checks where laid-out text ends up: line counts, extents and the pen position of single glyphs,
 * in a box whose y grows upwards. Expected widths are measured from the fonts rather than written
 * down as numbers. The font directory is shared by all the tests, so the one that changes it has
 * to put it back.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

std::vector<TextRun> Plain(const std::string& s) {
    return {TextRun{s, glm::vec4(1.f), false}};
}

TEST(TextLayoutTest, WrapsAtWordsAndAligns) {
    ASSERT_TRUE(Fonts::Available(false)) << "DejaVu fonts come from fonts-dejavu-core";
    TextStyle style;
    style.pixelSize = 20;
    const auto one = LayoutText(Plain("BAGS SUCCESSFULLY PLACED"), style, {2000, 100});
    EXPECT_EQ(one.lineCount, 1);
    const float width = one.extent.x;
    const auto wrapped = LayoutText(Plain("BAGS SUCCESSFULLY PLACED"), style, {width * 0.8f, 100});
    EXPECT_EQ(wrapped.lineCount, 2);
    // PLACED has six letters, so the sixth glyph from the end is its P; at 80% of the one-line
    // width the whole word moves down.
    const auto& p = wrapped.glyphs[wrapped.glyphs.size() - 6];
    EXPECT_EQ(p.codepoint, uint32_t('P'));
    EXPECT_EQ(p.pen.x, 0.f) << "'PLACED' starts the second line";
    EXPECT_LT(p.pen.y, wrapped.glyphs[0].pen.y);
    EXPECT_LE(wrapped.extent.x, width * 0.8f);

    style.alignment = TextAnchor::MiddleRight;
    const auto right = LayoutText(Plain("END"), style, {400, 100});
    const auto& last = right.glyphs.back();
    EXPECT_NEAR(last.pen.x + last.advance, 400.f, 1.f);
    // The pen sits on the baseline: adding the ascent gives the line's top, and half a line height
    // less gives its middle, near 50 in a box 100 high.
    const float lineMid = last.pen.y + Fonts::Ascent(false, 20) - Fonts::LineHeight(false, 20) / 2;
    EXPECT_NEAR(lineMid, 50.f, 4.f);
}

TEST(TextLayoutTest, BoldIsWiderAndLineBreaksCount) {
    TextStyle style;
    style.pixelSize = 32;
    const float regular = MeasureText(Plain("Monkey"), style, 0).x;
    const float bold = MeasureText({TextRun{"Monkey", glm::vec4(1.f), true}}, style, 0).x;
    EXPECT_GT(bold, regular);
    // Three breaks make four lines, as the empty line between b and c counts.
    EXPECT_EQ(LayoutText(Plain("a\nb\n\nc"), style, {500, 500}).lineCount, 4);
}

TEST(TextLayoutTest, MissingFontIsReportedOnceAndLayoutStillEstimates) {
    const auto saved = Fonts::directory();
    testsupport::LogCapture log;
    Fonts::SetDirectory("/nonexistent/fonts");
    TextStyle style;
    style.pixelSize = 20;
    const auto r = LayoutText(Plain("still laid out"), style, {1000, 100});
    LayoutText(Plain("again"), style, {1000, 100});
    EXPECT_FALSE(Fonts::Available(false));
    EXPECT_GT(r.extent.x, 0.f);
    size_t errors = 0;
    for (auto& l : log.lines)
        errors += l.level == LogLevel::Error && l.text.find("DejaVuSans.ttf") != std::string::npos;
    EXPECT_EQ(errors, 1u);
    // The checks above are EXPECTs, so a failed one still reaches this restore.
    Fonts::SetDirectory(saved);
    EXPECT_TRUE(Fonts::Available(false));
}

}  // namespace
