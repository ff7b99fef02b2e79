#pragma once
// Shared by the menu tests: the ad layer's fixture and fakes, a build list
// with the three scenes, and small helpers to make panels and lists.
#include <string>
#include <vector>

#include "../ads/AdsTestSupport.h"
#include "engine/core/Engine.h"

namespace menustest {

using adstest::journal;

class MenusFixture : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        engine::SceneManager::SetBuildList({{"Splash", [](engine::Scene&) {}},
                                            {"MainMenu", [](engine::Scene&) {}},
                                            {"GameScene", [](engine::Scene&) {}}});
        rt.LoadSceneNow(1);
    }
    static engine::GameObject& Obj(const std::string& name, bool active = false) {
        auto& go = engine::GameObject::Create(name);
        go.SetActive(active);
        return go;
    }
    static std::vector<engine::Ref<engine::GameObject>> List(const std::string& name, int n) {
        std::vector<engine::Ref<engine::GameObject>> list;
        for (int i = 0; i < n; ++i) list.emplace_back(&Obj(name + std::to_string(i), true));
        return list;
    }
    static std::vector<bool> Shown(const std::vector<engine::Ref<engine::GameObject>>& list) {
        std::vector<bool> out;
        for (auto& r : list) out.push_back(r && r->activeSelf());
        return out;
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
};

}  // namespace menustest
