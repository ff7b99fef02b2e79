#pragma once
// Text: a label in DejaVu Sans (regular or bold) at fontSize canvas units,
// aligned in its rect at one of nine anchors, wrapped at the rect's width
// unless wrap is off. With richText the markup of RichText.h colours and
// bolds parts of it. bestFit shrinks the size (down to minSize) until the
// text fits its rect.
#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.f;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    // The text split into styled runs (plain: one run in color).
    std::vector<TextRun> runs() const;
    // The font size used for the current rect (bestFit applied).
    int ResolvedFontSize() const;
    float preferredWidth() const;
    // The height needed at the current width.
    float preferredHeight() const;
    glm::vec2 preferredSize() const override { return {preferredWidth(), preferredHeight()}; }
    // The words and everything that shapes them (not the colour).
    uint32_t contentVersion() const override;
    TextStyle style(int pixelSize) const;

private:
    struct Shape {
        int fontSize, minSize, maxSize;
        float lineSpacing;
        TextAnchor alignment;
        bool bold, richText, wrap, bestFit;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const {
        return {fontSize, minSize, maxSize, lineSpacing, alignment, bold, richText, wrap, bestFit};
    }
    mutable std::string seenText_;
    mutable Shape seenShape_{};
    mutable uint32_t version_ = 0;
};

}  // namespace engine
