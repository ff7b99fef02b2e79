#pragma once
// SceneManager: the build list of scenes and scene loading. A load by index or
// name takes effect at the end of the frame: every object not marked to
// survive is destroyed, the new scene's builder runs, then Awake and OnEnable
// run for its active components in creation order, and Start before the first
// Update.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
};

// Progress of a scene load requested asynchronously; done once the load happened.
struct AsyncLoad {
    bool isDone = false;
    float progress = 0.f;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneDefinition> scenes);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(std::string_view name);  // -1 when not in the build

    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Loads over a few frames with progress; the returned state lives until the load.
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

    static Scene& GetActiveScene();
    // Raised after a loaded scene's Awake/OnEnable pass.
    static Event<Scene&>& sceneLoaded();
};

}  // namespace engine
