#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Object;

// The progress of a scene loaded in the background. The load itself is done by the time progress reads
// 0.9; the scene takes over (and progress becomes 1) at the start of the first frame after activation
// is allowed.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class SceneManager;
    int32_t buildIndex_ = -1;
    int32_t framesLoading_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
};

// Fills a new scene with its root objects; returns false when the scene could not be read (the scene
// then stays empty, which the builder has logged).
using SceneBuilder = std::function<bool(int32_t buildIndex, Scene& scene)>;

// The loaded scenes. One load at a time replaces every scene but the scene of kept objects.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void SetBuildScenes(std::vector<std::string> names, SceneBuilder builder);
    int32_t SceneCountInBuildSettings() const { return static_cast<int32_t>(buildNames_.size()); }
    int32_t BuildIndexOf(std::string_view name) const;

    Scene* ActiveScene() const { return active_; }
    Scene* KeptScene() const { return kept_.get(); }
    // An empty scene that becomes the active one (tests and tools).
    Scene* CreateScene(std::string name);

    // Replaces the loaded scenes at the start of the next frame.
    void LoadScene(int32_t buildIndex);
    void LoadScene(std::string_view name);
    // Loads in the background over a few frames; see AsyncOperation. Null (logged) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int32_t buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    void KeepAcrossLoads(Object* object);

    // Runs the loads that are due; the world calls it first thing in a frame.
    void ProcessLoads();
    // Destroys every scene's objects (their scripts get OnDisable and OnDestroy).
    void UnloadAll();

    // Every loaded scene, the kept scene first.
    std::vector<Scene*> LoadedScenes() const;

private:
    void SwitchTo(int32_t buildIndex);
    static void DestroyRoots(Scene& scene);

    std::vector<std::string> buildNames_;
    SceneBuilder builder_;
    std::unique_ptr<Scene> kept_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    int32_t pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
};

}  // namespace engine
