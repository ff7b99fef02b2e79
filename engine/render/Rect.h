#pragma once
// Rect: an axis-aligned rectangle given by its lower-left corner and size
// (y grows upwards, as in screen and interface coordinates).
#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Lower and left edges are inside, upper and right edges are not.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // True when the two share some area: touching edges do not count, and an
    // empty rect (what Intersect leaves of two apart) overlaps nothing.
    bool Overlaps(const Rect& o) const {
        return width > 0 && height > 0 && o.width > 0 && o.height > 0 && o.xMax() > x && o.x < xMax() &&
               o.yMax() > y && o.y < yMax();
    }
    Rect Intersect(const Rect& o) const {
        glm::vec2 mn = glm::max(min(), o.min()), mx = glm::min(max(), o.max());
        return MinMax(mn, glm::max(mn, mx));
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
