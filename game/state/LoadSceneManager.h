#pragma once
// LoadSceneManager: loads a scene by name a fixed time after the scene starts.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class LoadSceneManager : public engine::Behaviour {
public:
    float delay = 3.f;
    std::string sceneName = "MainMenu";

    LoadSceneManager() {
        RegisterMethod("LoadScene", [this] { LoadScene(); });
    }
    void Start() override { Invoke("LoadScene", delay); }
    void LoadScene();
};

}  // namespace game
