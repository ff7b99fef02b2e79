/*
 * Keeps one process-wide table of layer names and turns names into indices and bit masks by
 * scanning it, so a rename through SetLayerName shows in every later lookup.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, LayerMask::kCount>& Names() {
    static std::array<std::string, LayerMask::kCount> names = [] {
        std::array<std::string, LayerMask::kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[3] = "Player";
        n[4] = "Water";
        n[5] = "UI";
        n[6] = "Pickable";
        n[7] = "Items";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& n = Names();
    // Empty slots are skipped, so an empty name yields -1 rather than the first free slot. With
    // duplicate names the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names add no bit. "Default" and "Water" give 1 | 16 = 17.
    for (auto nm : names)
        if (int l = NameToLayer(nm); l >= 0) mask |= 1u << l;
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    Names()[layer] = std::move(name);
    return true;
}

}  // namespace engine
