/*
 * Supplies a label's styled runs, its size measurements and a version number that tells when its
 * content changed. Measuring and best fit both start from runs() and style().
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

std::vector<TextRun> Text::runs() const {
    if (richText) return ParseRichText(text, color, bold);
    if (text.empty()) return {};
    return {TextRun{text, color, bold}};
}

TextStyle Text::style(int pixelSize) const {
    TextStyle s;
    s.pixelSize = std::max(pixelSize, 1);
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    return s;
}

// Version 0 means never asked, so the first call returns 1. Changes are noticed only when this is
// called, and colour is not among them.
uint32_t Text::contentVersion() const {
    // Compared in place, so an unchanged text costs no copy.
    if (version_ == 0 || text != seenText_ || !(shape() == seenShape_)) {
        seenText_ = text;
        seenShape_ = shape();
        ++version_;
    }
    return version_;
}

int Text::ResolvedFontSize() const {
    if (!bestFit) return fontSize;
    const auto* r = rectTransformIfAny();
    if (!r) return fontSize;
    const glm::vec2 size = r->rect().size();
    const auto rs = runs();
    // Tries the largest size first, with half a unit of slack; minSize is returned even if the
    // text overflows.
    for (int s = std::max(maxSize, minSize); s > minSize; --s) {
        glm::vec2 need = MeasureText(rs, style(s), wrap ? size.x : 0.f);
        if (need.y <= size.y + 0.5f && need.x <= size.x + 0.5f) return s;
    }
    return minSize;
}

float Text::preferredWidth() const {
    // Width 0 measures without wrapping, at fontSize even under bestFit.
    return MeasureText(runs(), style(fontSize), 0.f).x;
}

float Text::preferredHeight() const {
    const auto* r = rectTransformIfAny();
    const float width = (wrap && r) ? r->rect().width : 0.f;
    return MeasureText(runs(), style(ResolvedFontSize()), width).y;
}

}  // namespace engine
