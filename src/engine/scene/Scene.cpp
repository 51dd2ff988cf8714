/*
 * Holds a scene's root objects by unique ownership and hands out raw pointers to them; AddRoot is
 * where a detached object joins the list.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRevision.h"

namespace engine {

Scene::Scene(std::string name, int32_t buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_)
        roots.push_back(r.get());
    return roots;
}

int32_t Scene::RootIndexOf(const GameObject* object) const {
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() == object) return static_cast<int32_t>(i);
    }
    return -1;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    // Taken before the move below empties `object`, which must not be null since it is used at
    // once.
    GameObject* raw = object.get();
    raw->parent_ = nullptr;
    raw->GetTransform()->NoteChanged();
    raw->SetSceneRecursive(this);
    roots_.push_back(std::move(object));
    SceneRevision::Bump();
    return raw;
}

}  // namespace engine
