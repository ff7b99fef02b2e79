#pragma once
// Named layers (0..31) and layer masks. Slots without a name are free for a
// game to name at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a free slot; false when the slot is out of range.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
