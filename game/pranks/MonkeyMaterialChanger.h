#pragma once
// MonkeyMaterialChanger: dresses the monkey in the fur chosen in the menus.
// The model is parts sharing one fur material; ApplyMaterial swaps that
// material on every part of the model that wears it.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class MonkeyMaterialChanger : public engine::Behaviour {
public:
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    std::vector<std::shared_ptr<engine::Material>> monkeyMaterials;

    void OnEnable() override;
    void ApplyMaterial(int index);
};

}  // namespace game
