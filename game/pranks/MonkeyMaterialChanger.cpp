#include "game/pranks/MonkeyMaterialChanger.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/PreferenceManager.h"

namespace game {

void MonkeyMaterialChanger::OnEnable() {
    ApplyMaterial(PreferenceManager::GetSelectedMonkey());
}

void MonkeyMaterialChanger::ApplyMaterial(int index) {
    if (!skinnedMeshRenderer || index < 0 || size_t(index) >= monkeyMaterials.size()) return;
    const auto old = skinnedMeshRenderer->sharedMaterial();
    const auto& next = monkeyMaterials[size_t(index)];
    if (!old || !next || old == next) return;
    // Every part of the model wearing the old fur: the renderer's own object and all below the model's root.
    engine::Transform& root = skinnedMeshRenderer->transform().root();
    for (auto* r : root.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        auto mats = r->sharedMaterials();
        bool changed = false;
        for (auto& m : mats)
            if (m == old) {
                m = next;
                changed = true;
            }
        if (changed) r->SetSharedMaterials(std::move(mats));
    }
}

}  // namespace game
