/*
 * Static access to the scene build list, scene loading and the active scene. No state is held
 * here: each call reaches into the current Runtime, so the results follow whichever Runtime is
 * current. A load by name is first turned into a build index, and both the plain and the async
 * form then end in the same RequestLoad.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) {
    Runtime::Current().buildList() = std::move(scenes);
}

int SceneManager::sceneCountInBuildSettings() { return int(Runtime::Current().buildList().size()); }

// The first match wins, so a later scene with the same name can be reached only by its index.
int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& list = Runtime::Current().buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex) { Runtime::Current().RequestLoad(buildIndex, nullptr); }

void SceneManager::LoadScene(std::string_view name) {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build list.", name);
        return;
    }
    LoadScene(i);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    // The caller and the runtime get the same object, so both see one progress state.
    auto op = std::make_shared<AsyncLoad>();
    Runtime::Current().RequestLoad(buildIndex, op);
    return op;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build list.", name);
        // An unknown name still gives a fresh state, not null, though no load was requested.
        return std::make_shared<AsyncLoad>();
    }
    return LoadSceneAsync(i);
}

Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }
Event<Scene&>& SceneManager::sceneLoaded() { return Runtime::Current().sceneLoaded(); }

}  // namespace engine
