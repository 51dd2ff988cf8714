#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"

// The copies of one template. Copies handed out are active, free ones inactive; the pool never destroys
// a copy and never shrinks. Copies destroyed by someone else (a scene load) are dropped when met.
// Every spawn raises the copy's use count before "OnSpawn", so whatever a use schedules for later can
// hold engine::PoolUse::Of(copy) and act only while that use lasts.
class TemplatePool {
public:
    // The template is a detached object (GameObject::CreateDetached) or any scene object; the pool only
    // copies it and keeps serving the first template of its name.
    explicit TemplatePool(const engine::GameObject* go);

    // The template's name at creation: the pool's key.
    const std::string& Name() const { return name_; }
    // The holder of the pool's own copies: a root object named after the template, made on first need
    // (and again when it has been destroyed).
    engine::Transform* ParentPos();

    // The last inactive copy of m_objecs, or a new copy under the holder; activated, then "OnSpawn".
    engine::GameObject* Spawn();
    // The last inactive child of panrt (whoever made it), or a new copy under panrt kept in m_newObj;
    // activated, then "OnSpawn".
    engine::GameObject* SpawnPanrt(engine::Transform* panrt);
    // "OnUnSpawn", then deactivated (also when it was inactive already).
    void UnSpawn(engine::GameObject* go);
    void UnSpawnPanrt(engine::GameObject* go);
    // As UnSpawn, but only while `use` is the copy's current use; true when it was returned.
    bool UnSpawn(const engine::PoolUse& use);
    // Returns every active copy: those of m_objecs first, then those of m_newObj.
    void UnspawnAll();
    bool Contain(const engine::GameObject* go) const;
    bool panrtContain(const engine::GameObject* go) const;

    std::vector<engine::Ref<engine::GameObject>> m_objecs;
    std::vector<engine::Ref<engine::GameObject>> m_newObj;
    engine::Ref<engine::GameObject> parentPos;

private:
    // Makes a copy of the template under `parent`; null (logged) when the template is gone.
    engine::GameObject* MakeCopy(engine::Transform* parent);
    static void Hand(engine::GameObject* go);
    static void Take(engine::GameObject* go);
    static void DropDead(std::vector<engine::Ref<engine::GameObject>>& copies);

    engine::Ref<engine::GameObject> template_;
    std::string name_;
};

// One pool per template name, so callers pass the template they would otherwise instantiate. Pools are
// visited in the order they were created.
class PoolManager {
public:
    static PoolManager* Instance();

    engine::GameObject* Spawn(const engine::GameObject* go);
    engine::GameObject* panrtSpawn(const engine::GameObject* go, engine::Transform* panrt);
    // Returns go to the first pool (in creation order) whose own copies hold it; a stranger is logged and
    // left as it is.
    void Unspawn(engine::GameObject* go);
    void UnspawnPanrt(engine::GameObject* go);
    // As Unspawn and UnspawnPanrt, but only while `use` is the object's current use (a delayed return
    // made for a use that has ended does nothing); true when it was returned.
    bool Unspawn(const engine::PoolUse& use);
    bool UnspawnPanrt(const engine::PoolUse& use);
    void UnspawnAll();
    // Forgets every pool; the copies stay in the scene as they are.
    void Clear();
    void CreatNewPool(const engine::GameObject* go);

    // The pool of that template name, or null.
    TemplatePool* FindPool(const std::string& name) const;
    // The pool names in creation order.
    const std::vector<std::string>& PoolNames() const { return poolOrder_; }

private:
    // A pool in use stays alive through its callbacks even when one of them clears the manager.
    std::shared_ptr<TemplatePool> PoolFor(const engine::GameObject* go);

    std::unordered_map<std::string, std::shared_ptr<TemplatePool>> m_pools;
    std::vector<std::string> poolOrder_;

    static inline PoolManager* _instance = nullptr;
};
