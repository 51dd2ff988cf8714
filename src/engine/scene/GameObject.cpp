/*
 * Builds, switches, searches, copies and tears down trees of game objects, and runs the script
 * callbacks that go with those changes. Create and Instantiate attach an object to a parent or to
 * the active scene; an object without a scene counts as inactive, so its scripts sleep. Callbacks
 * can change the tree under a walk, so the walks that call scripts first collect handles and
 * resolve each one just before use. A script's awake_ and enabledInWorld_ flags change before the
 * callback they guard, which keeps nested calls from running it twice. Attaching, detaching,
 * tagging and switching objects bump SceneRevision.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <deque>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/Script.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Every live script of a subtree in pre-order, as handles (callbacks may destroy any of them).
void CollectScripts(const GameObject& object, std::vector<Ref<Script>>& out, bool onlyActive) {
    // Returning here prunes the whole subtree, since nothing below an inactive object can be
    // active.
    if (onlyActive && !object.ActiveInHierarchy()) return;
    for (Component* c : object.ComponentsWithRole(ComponentRole::Script))
        out.emplace_back(static_cast<Script*>(c));
    Transform* t = object.GetTransform();
    for (int32_t i = 0; i < t->ChildCount(); ++i)
        CollectScripts(*t->GetChild(i)->GetGameObject(), out, onlyActive);
}

// A script list for one activation walk, taken from lists kept across calls, so that showing and hiding
// objects (pooled floating texts, every frame) allocates nothing once warm. A script's OnEnable may
// switch other objects, so each nesting level has a list of its own; the deque keeps them in place.
class ScratchScripts {
public:
    // The first walk takes depth 0 and creates list 0; a walk started from one of its callbacks
    // takes depth 1 and creates list 1. Later walks at those depths find the lists already there.
    // Adding to the end of a deque leaves references to its elements valid, so the outer walk's
    // list survives the nested one.
    ScratchScripts() : depth_(Depth()++) {
        if (Lists().size() <= depth_) Lists().emplace_back();
    }
    ~ScratchScripts() {
        // Clearing drops the handles but keeps the vector's capacity for the next walk at this
        // depth. Walks must end in the reverse order of their start, which holds as long as these
        // objects are locals.
        List().clear();
        --Depth();
    }
    ScratchScripts(const ScratchScripts&) = delete;
    ScratchScripts& operator=(const ScratchScripts&) = delete;
    std::vector<Ref<Script>>& List() { return Lists()[depth_]; }

private:
    static std::deque<std::vector<Ref<Script>>>& Lists() {
        static std::deque<std::vector<Ref<Script>>> lists;
        return lists;
    }
    static size_t& Depth() {
        static size_t depth = 0;
        return depth;
    }
    size_t depth_;
};

}  // namespace

// Awake runs once even for a script that is switched off; OnEnable also needs the script enabled
// and its object active. The handle is tested after Awake because that callback may destroy the
// script, and activity is read afterwards because it may have deactivated the object.
void GameObject::WakeAndEnable(Script& script) {
    const Ref<Script> ref(&script);
    if (!script.IsAwake()) {
        script.awake_ = true;
        script.Awake();
        if (!ref) return;
    }
    if (script.Enabled() && !script.enabledInWorld_ && script.GetGameObject()->ActiveInHierarchy()) {
        // Set before the world is told and OnEnable runs, so that a nested activation reaching the
        // same script skips it.
        script.enabledInWorld_ = true;
        World::Current().ScriptEnabled(&script);
        script.OnEnable();
    }
}

void GameObject::DisableInWorld(Script& script) {
    // A script that was not enabled in the world leaves here, before its routines are stopped.
    // DestroyNow therefore stops routines itself as well.
    if (!script.enabledInWorld_) return;
    script.enabledInWorld_ = false;
    World::Current().ScriptDisabled(&script);
    World::Current().Routines().StopAll(&script);
    script.OnDisable();
}

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->SetName(Name());
    transform_ = transform.get();
    // The transform must be the first component: ReplaceTransform overwrites the front slot and
    // CloneTree casts it to Transform.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children go first so that nothing below refers to a dead parent while it is torn down.
    children_.clear();
    // These lists hold plain pointers to components owned by components_, so they are emptied
    // before the components are freed.
    for (std::vector<Component*>& list : byRole_)
        list.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    if (parent != nullptr && parent->GetGameObject() != nullptr) {
        GameObject* p = parent->GetGameObject();
        raw->parent_ = p;
        // Under a template the scene is null, so the new object becomes part of that template and
        // stays inactive. No activation pass is needed in either case, because a new object holds
        // nothing but its transform.
        raw->SetSceneRecursive(p->scene_);
        p->children_.push_back(std::move(object));
        raw->NoteAttached();
    } else {
        Scene* scene = World::Current().Scenes().ActiveScene();
        if (scene == nullptr) scene = World::Current().Scenes().CreateScene("Untitled");
        scene->AddRoot(std::move(object));
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

bool GameObject::ActiveInHierarchy() const {
    if (scene_ == nullptr) return false;
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The state in the hierarchy is compared before and after, because the own flag alone does not
    // decide it. Under an inactive parent both values are false, so only the flag changes and no
    // callback runs; the scripts wake when the parent is activated.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    SceneRevision::Bump();
    const bool nowActive = ActiveInHierarchy();
    if (!wasActive && nowActive) Activate();
    if (wasActive && !nowActive) Deactivate();
}

void GameObject::Activate() {
    ScratchScripts scratch;
    std::vector<Ref<Script>>& scripts = scratch.List();
    CollectScripts(*this, scripts, true);
    for (const Ref<Script>& ref : scripts) {
        Script* script = ref.Get();
        // An earlier script's Awake or OnEnable may have destroyed this one or switched its object
        // off again since the list was made.
        if (script == nullptr || !script->GetGameObject()->ActiveInHierarchy()) continue;
        WakeAndEnable(*script);
    }
}

void GameObject::Deactivate() {
    ScratchScripts scratch;
    std::vector<Ref<Script>>& scripts = scratch.List();
    // Inactive objects must be included: the own flag is already cleared, so an active-only walk
    // would stop at this object and find nothing. The check in the loop then skips scripts whose
    // object an earlier OnDisable has made active again.
    CollectScripts(*this, scripts, false);
    for (const Ref<Script>& ref : scripts) {
        if (Script* script = ref.Get(); script != nullptr && !script->GetGameObject()->ActiveInHierarchy()) {
            DisableInWorld(*script);
        }
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->SetSceneRecursive(scene);
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    SceneRevision::Bump();  // a camera's tag decides which one is the main camera
}

void GameObject::NoteAttached() {
    transform_->NotePendingLayout();
    SceneRevision::Bump();
}

void GameObject::AddToRoleLists(Component* component) {
    const ComponentRoles roles = component->Roles();
    for (size_t i = 0; i < byRole_.size(); ++i) {
        // A component goes into one list per role bit. Graphic has index 1, so its bit is 1 << 1 =
        // 2, and a component whose Roles() is 2 lands in byRole_[1] alone.
        if ((roles & RoleBit(static_cast<ComponentRole>(i))) != 0) byRole_[i].push_back(component);
    }
}

void GameObject::RemoveFromRoleLists(const Component* component) {
    const ComponentRoles roles = component->Roles();
    for (size_t i = 0; i < byRole_.size(); ++i) {
        if ((roles & RoleBit(static_cast<ComponentRole>(i))) != 0) std::erase(byRole_[i], component);
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->SetName(Name());
    components_.push_back(std::move(component));
    AddToRoleLists(raw);
    SceneRevision::Bump();
    // Waking comes last, so that the script's Awake already finds the component in components_ and
    // in the role lists. On an inactive object or a template it stays asleep until a later
    // activation.
    if (auto* script = dynamic_cast<Script*>(raw); script != nullptr && ActiveInHierarchy())
        WakeAndEnable(*script);
    return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    transform->gameObject_ = this;
    transform->SetName(Name());
    // The local values are copied while the old transform still exists; the assignment to the
    // front slot below destroys it, so pointers to the old transform do not survive this call.
    transform->localPosition_ = transform_->localPosition_;
    transform->localRotation_ = transform_->localRotation_;
    transform->localScale_ = transform_->localScale_;
    transform->layoutPendingBelow_ = transform_->layoutPendingBelow_;
    transform_ = transform.get();
    components_.front() = std::move(transform);
    transform_->NotePendingLayout();
    SceneRevision::Bump();
    return transform_;
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    // Must come before the erase, which frees the component: its virtual Roles() decides which
    // lists to search.
    RemoveFromRoleLists(component);
    SceneRevision::Bump();
    components_.erase(it);
}

// Returns null when no list owns this object, as for the root of a template. Only the parent link
// is cleared; scene_ keeps its value, and DestroyNow reads it afterwards.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_ != nullptr) {
        list = &parent_->children_;
    } else if (scene_ != nullptr) {
        list = &scene_->roots_;
    }
    std::unique_ptr<GameObject> self;
    if (list != nullptr) {
        auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
        if (it != list->end()) {
            self = std::move(*it);
            list->erase(it);
        }
    }
    parent_ = nullptr;
    transform_->NoteChanged();
    SceneRevision::Bump();
    return self;
}

// Only sets flags, on descendants too, so that IsDestroyPending answers true for a child as soon
// as an ancestor is marked. No callback runs here.
void GameObject::MarkDestroyPending() {
    destroyPending_ = true;
    for (auto& child : children_)
        child->MarkDestroyPending();
}

void GameObject::DestroyNow() {
    // A callback below may destroy this same object again; the nested call ends here.
    if (destroying_) return;
    destroying_ = true;
    // Taken now because the callbacks may free this object. Afterwards the handle can be resolved
    // without reading a member of it.
    const Handle self = GetHandle();
    std::vector<Ref<Script>> scripts;
    CollectScripts(*this, scripts, false);
    // Two passes, so that the enabled scripts of the subtree have had OnDisable before the first
    // OnDestroy runs.
    for (const Ref<Script>& ref : scripts) {
        if (Script* s = ref.Get()) DisableInWorld(*s);
    }
    for (const Ref<Script>& ref : scripts) {
        Script* s = ref.Get();
        if (s == nullptr) continue;
        World::Current().Routines().StopAll(s);
        // A script that never woke gets no OnDestroy, and clearing the flag first keeps it from
        // getting a second one.
        if (s->awake_) {
            s->awake_ = false;
            s->OnDestroy();
        }
    }
    if (Object::Resolve(self) != this) return;  // an OnDestroy already took it down
    std::unique_ptr<GameObject> owned = Detach();
    if (!owned && scene_ == nullptr) {
        // A template is owned by whoever created it; it is torn down when they let it go.
        return;
    }
    // Deletes this object along with its children and components, so no member may be touched
    // after it.
    owned.reset();
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
    if (!ActiveInHierarchy()) return false;
    // Copied to handles because a receiver may add or remove components, which would change the
    // role list during the loop.
    std::vector<Ref<Script>> scripts;
    for (Component* c : ComponentsWithRole(ComponentRole::Script))
        scripts.emplace_back(static_cast<Script*>(c));
    bool handled = false;
    for (const Ref<Script>& ref : scripts) {
        // The call stands left of ||, so that scripts after the first one that handled the message
        // still receive it. With the operands swapped, a true `handled` would skip them.
        if (Script* s = ref.Get()) handled = s->ReceiveMessage(name, arg) || handled;
    }
    return handled;
}

bool GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) {
    std::vector<Ref<Script>> scripts;
    // Activity is tested only while collecting: a script whose object is switched off by an
    // earlier receiver still gets the message, while a destroyed one is skipped.
    CollectScripts(*this, scripts, true);
    bool handled = false;
    for (const Ref<Script>& ref : scripts) {
        if (Script* s = ref.Get()) handled = s->ReceiveMessage(name, arg) || handled;
    }
    return handled;
}

namespace {

// Visits an object before its children and the children in sibling order, so the first match in
// that order wins. Inactive subtrees are skipped whole.
template <class Pred>
GameObject* FindFirst(const GameObject& object, const Pred& pred) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (pred(object)) return const_cast<GameObject*>(&object);
    Transform* t = object.GetTransform();
    for (int32_t i = 0; i < t->ChildCount(); ++i) {
        if (GameObject* found = FindFirst(*t->GetChild(i)->GetGameObject(), pred)) return found;
    }
    return nullptr;
}

template <class Pred>
void FindAll(const GameObject& object, const Pred& pred, std::vector<GameObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (pred(object)) out.push_back(const_cast<GameObject*>(&object));
    Transform* t = object.GetTransform();
    for (int32_t i = 0; i < t->ChildCount(); ++i)
        FindAll(*t->GetChild(i)->GetGameObject(), pred, out);
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    const std::vector<Scene*> scenes = World::Current().Scenes().LoadedScenes();
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // "A/B/C" splits into the root name "A" and the rest "B/C", which the root's transform
        // looks up. When one root named "A" has no active match, the search goes on with other
        // roots of that name.
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        for (Scene* scene : scenes) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
                Transform* found = root->GetTransform()->Find(rest);
                if (found != nullptr && found->GetGameObject()->ActiveInHierarchy())
                    return found->GetGameObject();
            }
        }
        return nullptr;
    }
    for (Scene* scene : scenes) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (GameObject* found =
                    FindFirst(*root, [&](const GameObject& o) { return o.Name() == nameOrPath; })) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* scene : World::Current().Scenes().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (GameObject* found =
                    FindFirst(*root, [&](const GameObject& o) { return o.CompareTag(tag); })) {
                return found;
            }
        }
    }
    return nullptr;
}

// Results come scene by scene and root by root, parents before their children; the list is empty
// when nothing active has the tag.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : World::Current().Scenes().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            FindAll(
                *root, [&](const GameObject& o) { return o.CompareTag(tag); }, out);
        }
    }
    return out;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->transform_->NoteChanged();
    child->SetSceneRecursive(scene_);
    GameObject* raw = child.get();
    children_.push_back(std::move(child));
    raw->NoteAttached();
}

// The copy has no scene, so nothing in it wakes while it is being built. Handles of objects and
// components both go into `remap`, since references may point at either; the references themselves
// still name the originals until RemapTree runs.
std::unique_ptr<GameObject> GameObject::CloneTree(RefRemap& remap) const {
    auto copy = std::make_unique<GameObject>(Name());
    remap.Add(GetHandle(), copy->GetHandle());
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    // Drops the plain transform made by the constructor, so that the cloned one takes the front
    // slot. transform_ is not valid again until it is set after the loop.
    copy->components_.clear();
    for (const auto& c : components_) {
        std::unique_ptr<Component> cloned = c->Clone();
        remap.Add(c->GetHandle(), cloned->GetHandle());
        cloned->gameObject_ = copy.get();
        copy->AddToRoleLists(cloned.get());
        copy->components_.push_back(std::move(cloned));
    }
    copy->transform_ = static_cast<Transform*>(copy->components_.front().get());
    for (const auto& child : children_) {
        std::unique_ptr<GameObject> childCopy = child->CloneTree(remap);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

namespace {

void RemapTree(GameObject& object, const RefRemap& remap) {
    for (const auto& c : object.Components())
        c->RemapReferences(remap);
    Transform* t = object.GetTransform();
    for (int32_t i = 0; i < t->ChildCount(); ++i)
        RemapTree(*t->GetChild(i)->GetGameObject(), remap);
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (original == nullptr) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    RefRemap remap;
    std::unique_ptr<GameObject> copy = original->CloneTree(remap);
    // Has to wait until the whole tree is cloned, because a component may refer to an object that
    // is copied later. References to things outside the tree are not in the map and stay as they
    // are.
    RemapTree(*copy, remap);
    copy->SetName(original->Name() + "(Clone)");
    GameObject* raw = copy.get();
    const Vector3 worldPos = original->GetTransform()->Position();
    const Quaternion worldRot = original->GetTransform()->Rotation();
    // A parent that is itself a template is passed over, and the copy becomes a root of the active
    // scene instead.
    if (parent != nullptr && parent->GetGameObject() != nullptr && !parent->GetGameObject()->IsTemplate()) {
        GameObject* p = parent->GetGameObject();
        raw->parent_ = p;
        raw->SetSceneRecursive(p->scene_);
        p->children_.push_back(std::move(copy));
        raw->NoteAttached();
        // Only position and rotation are carried over in world terms; the scale remains the copied
        // local one.
        if (worldPositionStays) {
            raw->GetTransform()->SetPosition(worldPos);
            raw->GetTransform()->SetRotation(worldRot);
        }
    } else {
        Scene* scene = World::Current().Scenes().ActiveScene();
        if (scene == nullptr) scene = World::Current().Scenes().CreateScene("Untitled");
        scene->AddRoot(std::move(copy));
    }
    if (raw->ActiveInHierarchy()) raw->Activate();
    return raw;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // The pose is given in world terms and set after attaching, so the parent is already taken
    // into account; keeping the original's world pose would be wasted work, hence false.
    GameObject* copy = Instantiate(original, parent, false);
    if (copy != nullptr) {
        copy->GetTransform()->SetPosition(position);
        copy->GetTransform()->SetRotation(rotation);
    }
    return copy;
}

}  // namespace engine
