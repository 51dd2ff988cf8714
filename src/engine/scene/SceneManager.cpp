/*
 * Keeps the loaded scenes and swaps them at one point in the frame. LoadScene and LoadSceneAsync
 * only record a request; ProcessLoads later picks at most one and passes it to SwitchTo, which
 * destroys the old scenes, builds the new one and then activates its roots. Deferring keeps a
 * script that asks for a load from being destroyed in the middle of its own call. The kept scene
 * lives apart from the replaceable list, so objects moved there by KeepAcrossLoads are not touched
 * by a switch.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRevision.h"

namespace engine {

namespace {
// Frames a background load takes before it reports 0.9 (the scene is read during them).
constexpr int32_t kAsyncLoadFrames = 2;
}  // namespace

SceneManager::SceneManager() : kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildScenes(std::vector<std::string> names, SceneBuilder builder) {
    buildNames_ = std::move(names);
    builder_ = std::move(builder);
}

int32_t SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildNames_.size(); ++i) {
        if (buildNames_[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

// Creating or switching scenes changes the scene order that canvases of equal sorting order draw in.
Scene* SceneManager::CreateScene(std::string name) {
    SceneRevision::Bump();
    scenes_.push_back(std::make_unique<Scene>(std::move(name), -1));
    active_ = scenes_.back().get();
    return active_;
}

void SceneManager::LoadScene(int32_t buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    // One slot only: a second request before the next ProcessLoads replaces the first. The range
    // test above keeps -1 free to mean that nothing is pending.
    pendingLoad_ = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    const int32_t index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int32_t buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    asyncLoads_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int32_t index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

void SceneManager::KeepAcrossLoads(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->GetGameObject();
    }
    if (go == nullptr || go->GetScene() == kept_.get()) return;
    if (go->GetTransform()->Parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + go->Name() + "'");
        return;
    }
    Scene* from = go->GetScene();
    if (from == nullptr) return;
    auto it =
        std::find_if(from->roots_.begin(), from->roots_.end(), [go](const auto& p) { return p.get() == go; });
    if (it == from->roots_.end()) return;
    // Ownership leaves the slot before the slot is erased; erasing it while it still owned the
    // object would destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    kept_->AddRoot(std::move(owned));
}

void SceneManager::ProcessLoads() {
    int32_t target = pendingLoad_;
    // Cleared before any switch, so a LoadScene called from an Awake during it is kept for the
    // next call.
    pendingLoad_ = -1;
    std::shared_ptr<AsyncOperation> activated;
    for (auto& op : asyncLoads_) {
        if (op->framesLoading_ < kAsyncLoadFrames) {
            ++op->framesLoading_;
            // With two loading frames this gives 0.45, then 0.9; activation comes on the third
            // call at the earliest.
            op->progress_ = 0.9f * static_cast<float>(op->framesLoading_) / kAsyncLoadFrames;
            continue;
        }
        // A direct load, or an earlier finished operation, wins this call; the others stay queued
        // for a later one.
        if (op->allowActivation_ && !activated && target < 0) {
            activated = op;
            target = op->buildIndex_;
        }
    }
    if (target < 0) return;
    // Removed before the switch, whose callbacks may append to this list; the local pointer keeps
    // the operation alive to be marked done.
    if (activated) std::erase(asyncLoads_, activated);
    SwitchTo(target);
    if (activated) {
        activated->progress_ = 1.0f;
        activated->done_ = true;
    }
}

void SceneManager::DestroyRoots(Scene& scene) {
    // Destroying a root may destroy others from its callbacks, so take them one at a time.
    while (!scene.roots_.empty()) {
        GameObject* root = scene.roots_.front().get();
        Object::DestroyImmediate(root);
        // Compares addresses only, as the object may already be gone. If its slot is still first,
        // it is dropped here so that the loop advances.
        if (!scene.roots_.empty() && scene.roots_.front().get() == root)
            scene.roots_.erase(scene.roots_.begin());
    }
}

void SceneManager::SwitchTo(int32_t buildIndex) {
    // Moved aside first, so that code run by the destruction finds neither the old scenes in
    // LoadedScenes nor a stale active scene.
    std::vector<std::unique_ptr<Scene>> old = std::move(scenes_);
    scenes_.clear();
    active_ = nullptr;
    for (auto& scene : old)
        DestroyRoots(*scene);
    old.clear();

    SceneRevision::Bump();
    auto scene = std::make_unique<Scene>(buildNames_[static_cast<size_t>(buildIndex)], buildIndex);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    // Active before the builder runs, and it remains so when building fails.
    active_ = raw;
    if (builder_ && !builder_(buildIndex, *raw)) {
        Log::Error("Scene '" + raw->Name() + "' could not be built; it stays empty");
    }
    Log::Info("Scene '" + raw->Name() + "' loaded");
    // Every object exists before the first Awake runs, so Awake may find any object of the scene.
    for (GameObject* root : raw->GetRootGameObjects()) {
        if (Object::Resolve(root->GetHandle()) == root) root->Activate();
    }
}

void SceneManager::UnloadAll() {
    for (auto& scene : scenes_)
        DestroyRoots(*scene);
    // The kept scene is emptied but not removed, so KeptScene stays valid afterwards.
    DestroyRoots(*kept_);
    scenes_.clear();
    active_ = nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> all{kept_.get()};
    for (const auto& s : scenes_)
        all.push_back(s.get());
    return all;
}

}  // namespace engine
