/*
 * Keeps a process-wide map from component name to field readers and answers "Component.field"
 * queries against an object. Tables enter through Add; ReadField splits the query, finds the
 * table, has it locate the component on the object, then runs the matching reader. A failed step
 * returns no value and a message naming what was missing.
 */
#include "engine/core/FieldTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/core/Layers.h"

namespace engine {

namespace {
// A function-local static, because tables register during static initialisation, when a
// namespace-scope map in this file might not be constructed yet. std::less<> lets Find search by
// string_view without building a string.
std::map<std::string, FieldTable::Entry, std::less<>>& Registry() {
    static std::map<std::string, FieldTable::Entry, std::less<>> entries;
    return entries;
}

std::string Floats(const float* v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + fmt::format("{}", v[i]);
    return out;
}

// The object's own facts, read like a component's fields.
std::optional<FieldValue> ObjectField(const GameObject& go, std::string_view field) {
    if (field == "name") return go.name;
    if (field == "tag") return go.tag.str();
    if (field == "layer") return LayerMask::LayerToName(go.layer);
    if (field == "activeSelf") return go.activeSelf();
    if (field == "activeInHierarchy") return go.activeInHierarchy();
    return std::nullopt;
}
}  // namespace

namespace detail {
std::string ShortTypeName(std::string_view qualified) {
    const auto at = qualified.rfind("::");
    return std::string(at == std::string_view::npos ? qualified : qualified.substr(at + 2));
}
}  // namespace detail

std::string FieldValueText(const FieldValue& v) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const glm::vec2& p) const { return Floats(&p.x, 2); }
        std::string operator()(const glm::vec3& p) const { return Floats(&p.x, 3); }
        std::string operator()(const glm::vec4& p) const { return Floats(&p.x, 4); }
    };
    return std::visit(Visitor{}, v);
}

void FieldTable::Add(Entry entry) {
    // The key is a separate copy, since entry itself is moved into the map. A second table with
    // the same name replaces the first.
    auto name = entry.component;
    Registry().insert_or_assign(std::move(name), std::move(entry));
}

const FieldTable::Entry* FieldTable::Find(std::string_view component) {
    auto& r = Registry();
    auto it = r.find(component);
    return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> FieldTable::ComponentNames() {
    std::vector<std::string> out;
    for (auto& [name, e] : Registry()) out.push_back(name);
    return out;
}

FieldRead ReadField(const GameObject& object, std::string_view componentDotField) {
    const auto dot = componentDotField.find('.');
    // Refuses a missing dot, an empty component or an empty field: for "Image." the dot is at 5
    // and 6 >= 6. Only the first dot splits, so "A.b.c" asks A for "b.c".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= componentDotField.size())
        return {std::nullopt, fmt::format("'{}' is not Component.field", componentDotField)};
    const auto component = componentDotField.substr(0, dot);
    const auto field = componentDotField.substr(dot + 1);
    if (component == "GameObject") {
        if (auto v = ObjectField(object, field)) return {v, {}};
        return {std::nullopt, fmt::format("GameObject has no field '{}' (name, tag, layer, activeSelf, "
                                          "activeInHierarchy)",
                                          field)};
    }
    const FieldTable::Entry* entry = FieldTable::Find(component);
    if (!entry) return {std::nullopt, fmt::format("no field table for a component named '{}'", component)};
    // Readers static_cast to the entry's own component type without checking, so they may only be
    // given what this same entry's find returned.
    const Component* c = entry->find(object);
    if (!c) return {std::nullopt, fmt::format("'{}' has no {}", object.name, component)};
    for (const auto& f : entry->fields)
        if (f.name == field) return {f.read(*c), {}};
    std::string names;
    for (const auto& f : entry->fields) names += (names.empty() ? "" : ", ") + f.name;
    return {std::nullopt, fmt::format("{} has no field '{}' (it has: {})", component, field, names)};
}

}  // namespace engine
