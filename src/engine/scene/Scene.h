#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: it owns its root objects, in order.
class Scene {
public:
    Scene(std::string name, int32_t buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // -1 for scenes that are not in the build list (the kept-objects scene, scenes made by tests).
    int32_t BuildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int32_t RootCount() const { return static_cast<int32_t>(roots_.size()); }
    int32_t RootIndexOf(const GameObject* object) const;
    // Takes a detached object as a new last root.
    GameObject* AddRoot(std::unique_ptr<GameObject> object);

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    std::string name_;
    int32_t buildIndex_ = -1;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
