/*
 * Recycles game objects by deactivating them and reactivating them later instead of destroying and
 * recreating them. PoolManager keeps one TemplatePool per template name, creates it on demand and,
 * for returns, asks the pools in creation order which one holds the object. Each pool tracks two
 * separate lists: copies under its own holder and copies placed under a caller's parent, so an
 * object must be returned through the call that matches its list. Spawn and unspawn messages can
 * run handlers that call back into the pools, which is why loops work on copied lists and pools
 * are held by shared pointers during calls.
 */
#include "framework/PoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"

using namespace engine;

namespace {

bool Holds(const std::vector<Ref<GameObject>>& copies, const GameObject* go) {
    if (go == nullptr) return false;
    const Ref<GameObject> ref(go);
    return std::find(copies.begin(), copies.end(), ref) != copies.end();
}

}  // namespace

// ---- TemplatePool

TemplatePool::TemplatePool(const GameObject* go)
    : template_(go), name_(go != nullptr ? go->Name() : std::string()) {}

Transform* TemplatePool::ParentPos() {
    // The holder is created on first need and again if the earlier one has been destroyed.
    if (!parentPos) parentPos = Ref<GameObject>(GameObject::Create(name_));
    return parentPos->GetTransform();
}

// Runs before a list is scanned or extended for a spawn, because the scan dereferences the entries
// and copies may have been destroyed elsewhere.
void TemplatePool::DropDead(std::vector<Ref<GameObject>>& copies) {
    std::erase_if(copies, [](const Ref<GameObject>& copy) { return !copy; });
}

GameObject* TemplatePool::MakeCopy(Transform* parent) {
    const GameObject* original = template_.Get();
    // Copies are made from the live template, so once it is gone a pool can still reuse idle
    // copies but not grow.
    if (original == nullptr) {
        Log::Error("TemplatePool '" + name_ + "': the template was destroyed; no copy can be made");
        return nullptr;
    }
    return Instantiate(original, parent, false);
}

// The notices go to active objects only, so "OnSpawn" follows the activation and "OnUnSpawn" precedes
// the deactivation.
void TemplatePool::Hand(GameObject* go) {
    // A new use begins before anyone hears of it, so "OnSpawn" handlers schedule for this use.
    go->RaiseUseCount();
    go->SetActive(true);
    go->SendMessage("OnSpawn");
}

void TemplatePool::Take(GameObject* go) {
    go->SendMessage("OnUnSpawn");
    go->SetActive(false);
}

GameObject* TemplatePool::Spawn() {
    DropDead(m_objecs);
    GameObject* picked = nullptr;
    // Inactive means free. The scan does not stop early, so the last free copy wins: with the
    // first and third of three inactive, the third is reused.
    for (const Ref<GameObject>& copy : m_objecs) {
        if (!copy->ActiveSelf()) picked = copy.Get();
    }
    if (picked == nullptr) {
        picked = MakeCopy(ParentPos());
        if (picked == nullptr) return nullptr;
        // The copy is listed before Hand runs, so an "OnSpawn" handler can already return it
        // through the manager.
        m_objecs.emplace_back(picked);
    }
    Hand(picked);
    return picked;
}

GameObject* TemplatePool::SpawnPanrt(Transform* panrt) {
    if (panrt == nullptr) {
        Log::Warning("TemplatePool '" + name_ +
                     "': SpawnPanrt without a parent; spawning under the pool's holder");
        // This copy lands in m_objecs, so the manager finds it through Unspawn, not UnspawnPanrt.
        return Spawn();
    }
    DropDead(m_newObj);
    GameObject* picked = nullptr;
    // The search covers the parent's direct children rather than m_newObj, so a copy idle under
    // another parent is not moved here.
    for (int32_t i = 0; i < panrt->ChildCount(); ++i) {
        GameObject* child = panrt->GetChild(i)->GetGameObject();
        if (!child->ActiveSelf()) picked = child;
    }
    if (picked == nullptr) {
        picked = MakeCopy(panrt);
        if (picked == nullptr) return nullptr;
        m_newObj.emplace_back(picked);
    }
    Hand(picked);
    return picked;
}

void TemplatePool::UnSpawn(GameObject* go) {
    // The copy stays in its list; its inactive state alone marks it as free for the next Spawn.
    if (go != nullptr) Take(go);
}

void TemplatePool::UnSpawnPanrt(GameObject* go) {
    if (go != nullptr) Take(go);
}

// False means the use no longer yields an object and nothing was touched.
bool TemplatePool::UnSpawn(const PoolUse& use) {
    GameObject* go = use.Get();
    if (go == nullptr) return false;
    Take(go);
    return true;
}

void TemplatePool::UnspawnAll() {
    // Snapshots: an "OnUnSpawn" handler may spawn, which grows the lists.
    const std::vector<Ref<GameObject>> own = m_objecs;
    for (const Ref<GameObject>& copy : own) {
        // Checked again for each entry, since an earlier handler may have destroyed or already
        // returned this copy.
        if (copy && copy->ActiveSelf()) UnSpawn(copy.Get());
    }
    // Taken only after the first loop, so copies placed under a parent by its handlers are
    // included.
    const std::vector<Ref<GameObject>> placed = m_newObj;
    for (const Ref<GameObject>& copy : placed) {
        if (copy && copy->ActiveSelf()) UnSpawnPanrt(copy.Get());
    }
}

bool TemplatePool::Contain(const GameObject* go) const {
    return Holds(m_objecs, go);
}

bool TemplatePool::panrtContain(const GameObject* go) const {
    return Holds(m_newObj, go);
}

// ---- PoolManager

PoolManager* PoolManager::Instance() {
    if (_instance == nullptr) _instance = new PoolManager();
    return _instance;
}

// Pools are keyed by name: a second template with a name already known adds nothing, and its
// spawns are served from the first template's pool.
void PoolManager::CreatNewPool(const GameObject* go) {
    if (go == nullptr) {
        Log::Error("PoolManager.CreatNewPool: the template is null");
        return;
    }
    if (m_pools.count(go->Name()) != 0) return;
    m_pools.emplace(go->Name(), std::make_shared<TemplatePool>(go));
    // The order list grows together with the map, because the return functions reach pools only
    // through these names.
    poolOrder_.push_back(go->Name());
}

// Creates the pool on first use; null comes back only for a null template. The shared pointer
// keeps the pool alive in the caller even if an "OnSpawn" handler calls Clear.
std::shared_ptr<TemplatePool> PoolManager::PoolFor(const GameObject* go) {
    if (go == nullptr) return nullptr;
    auto it = m_pools.find(go->Name());
    if (it == m_pools.end()) {
        CreatNewPool(go);
        it = m_pools.find(go->Name());
    }
    return it->second;
}

GameObject* PoolManager::Spawn(const GameObject* go) {
    const std::shared_ptr<TemplatePool> pool = PoolFor(go);
    if (pool == nullptr) {
        Log::Error("PoolManager.Spawn: the template is null");
        return nullptr;
    }
    return pool->Spawn();
}

GameObject* PoolManager::panrtSpawn(const GameObject* go, Transform* panrt) {
    const std::shared_ptr<TemplatePool> pool = PoolFor(go);
    if (pool == nullptr) {
        Log::Error("PoolManager.panrtSpawn: the template is null");
        return nullptr;
    }
    return pool->SpawnPanrt(panrt);
}

// Only the copies under pool holders are searched here. The first pool containing the object takes
// it, and an object unknown to all of them stays active.
void PoolManager::Unspawn(GameObject* go) {
    if (go == nullptr) {
        Log::Warning("PoolManager.Unspawn: the object is null");
        return;
    }
    const std::vector<std::string> names = poolOrder_;
    for (const std::string& name : names) {
        auto it = m_pools.find(name);
        if (it == m_pools.end() || !it->second->Contain(go)) continue;
        // This owning copy keeps the pool alive should an "OnUnSpawn" handler clear the manager.
        const std::shared_ptr<TemplatePool> pool = it->second;
        pool->UnSpawn(go);
        return;
    }
    Log::Warning("PoolManager.Unspawn: '" + go->Name() + "' was not spawned by any pool; left as it is");
}

// Same search as Unspawn, but over the copies placed under a caller's parent.
void PoolManager::UnspawnPanrt(GameObject* go) {
    if (go == nullptr) {
        Log::Warning("PoolManager.UnspawnPanrt: the object is null");
        return;
    }
    const std::vector<std::string> names = poolOrder_;
    for (const std::string& name : names) {
        auto it = m_pools.find(name);
        if (it == m_pools.end() || !it->second->panrtContain(go)) continue;
        const std::shared_ptr<TemplatePool> pool = it->second;
        pool->UnSpawnPanrt(go);
        return;
    }
    Log::Warning("PoolManager.UnspawnPanrt: '" + go->Name() +
                 "' was not spawned under a parent by any pool; left as it is");
}

bool PoolManager::Unspawn(const PoolUse& use) {
    GameObject* go = use.Get();
    if (go == nullptr) return false;
    // The result tells whether the use still had an object; an object no pool knows is only logged
    // by the call and still gives true.
    Unspawn(go);
    return true;
}

bool PoolManager::UnspawnPanrt(const PoolUse& use) {
    GameObject* go = use.Get();
    if (go == nullptr) return false;
    UnspawnPanrt(go);
    return true;
}

void PoolManager::UnspawnAll() {
    // Handlers may add pools or clear them meanwhile: pools added after this snapshot are not
    // visited, and names no longer in the map are skipped.
    const std::vector<std::string> names = poolOrder_;
    for (const std::string& name : names) {
        auto it = m_pools.find(name);
        if (it == m_pools.end()) continue;
        const std::shared_ptr<TemplatePool> pool = it->second;
        pool->UnspawnAll();
    }
}

// Objects spawned earlier belong to no pool afterwards, so returning one only logs a warning. The
// next spawn of a template starts a fresh pool.
void PoolManager::Clear() {
    m_pools.clear();
    poolOrder_.clear();
}

// Looks up without creating. The pointer does not own the pool, so it must not be kept across
// Clear.
TemplatePool* PoolManager::FindPool(const std::string& name) const {
    auto it = m_pools.find(name);
    return it != m_pools.end() ? it->second.get() : nullptr;
}
