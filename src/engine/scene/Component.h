#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Script;
class Transform;

// Maps the handles of a template's objects to those of its copy, so that references inside a cloned
// hierarchy point into the copy rather than back into the template.
class RefRemap {
public:
    void Add(Handle from, Handle to) { map_[Key(from)] = to; }
    template <class T>
    void Apply(Ref<T>& ref) const {
        auto it = map_.find(Key(ref.GetHandle()));
        if (it != map_.end()) ref = Ref<T>(static_cast<T*>(Object::Resolve(it->second)));
    }

private:
    static uint64_t Key(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }
    std::unordered_map<uint64_t, Handle> map_;
};

// Where fields of a component come from when a scene or prefab file is read; used for messages that
// name the file and the object path.
struct LoadContext {
    std::string file;
    std::string objectPath;
};

// What the engine's per-frame passes look components up as. A game object keeps a list of its components
// of each role, in the order they were added, so that a pass over many objects finds their graphics or
// masks without testing the type of every component. A class takes a role by overriding Roles(); a
// component has a role exactly when it is of the class that names it, so a pass may static_cast to it.
enum class ComponentRole : uint8_t {
    Script,       // engine::Script
    Graphic,      // engine::Graphic
    Mask,         // engine::Mask
    RectMask,     // engine::RectMask2D
    CanvasGroup,  // engine::CanvasGroup
    Canvas,       // engine::Canvas
    Count
};
using ComponentRoles = uint32_t;
constexpr ComponentRoles RoleBit(ComponentRole role) {
    return ComponentRoles{1} << static_cast<uint32_t>(role);
}

// The per-frame hooks of engine::Script that the world calls in passes of their own. The world visits
// only the scripts whose class overrides a hook, so a script without an Update costs the Update pass
// nothing.
enum class FrameHook : uint8_t { Update, LateUpdate, FixedUpdate };
using FrameHooks = uint32_t;
constexpr FrameHooks HookBit(FrameHook hook) {
    return FrameHooks{1} << static_cast<uint32_t>(hook);
}
constexpr FrameHooks kEveryFrameHook =
    HookBit(FrameHook::Update) | HookBit(FrameHook::LateUpdate) | HookBit(FrameHook::FixedUpdate);

// The frame hooks that T overrides (none when T is no script), found at compile time: `&T::Update`
// converts to a pointer to a member of Script only when it names Script's own, empty Update. An
// override the test cannot see (a private one) counts as an override, which costs an empty call at most.
template <class T>
constexpr FrameHooks FrameHooksOf() {
    if constexpr (std::is_base_of_v<Script, T>) {
        using Hook = void (Script::*)();
        FrameHooks hooks = 0;
        if constexpr (!requires { Hook{&T::Update}; }) hooks |= HookBit(FrameHook::Update);
        if constexpr (!requires { Hook{&T::LateUpdate}; }) hooks |= HookBit(FrameHook::LateUpdate);
        if constexpr (!requires { Hook{&T::FixedUpdate}; }) hooks |= HookBit(FrameHook::FixedUpdate);
        return hooks;
    } else {
        return 0;
    }
}

// A part of a game object. The game object owns its components; the transform is always the first.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    template <class T>
    T* GetComponent() const;

    // A copy for Instantiate; the copy belongs to no game object until added to one.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // The name the component has in scene and prefab files.
    virtual std::string_view TypeName() const = 0;
    // Reads the component's fields from a scene or prefab file. Unknown members are ignored; members of
    // the wrong type keep their value and are logged with the file and object path.
    virtual void LoadFields(const nlohmann::json& fields, const LoadContext& context);
    // After a hierarchy was cloned: point references into the template at the copy instead.
    virtual void RemapReferences(const RefRemap& remap);
    // The roles this component has (see ComponentRole); fixed for the life of the component.
    virtual ComponentRoles Roles() const { return 0; }
    // The frame hooks the component's class overrides (see FrameHook); LANEKEEP_COMPONENT answers it.
    // A class that declares its clone by hand is taken to override every hook.
    virtual FrameHooks OverriddenHooks() const { return kEveryFrameHook; }

protected:
    void DestroyNow() override;
    void MarkDestroyPending() override;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine

// Declares the clone, the file name and the overridden frame hooks of a component class; put it first
// in the class body.
#define LANEKEEP_COMPONENT(Type)                                \
public:                                                         \
    std::unique_ptr<engine::Component> Clone() const override { \
        return std::make_unique<Type>(*this);                   \
    }                                                           \
    std::string_view TypeName() const override {                \
        return #Type;                                           \
    }                                                           \
    engine::FrameHooks OverriddenHooks() const override {       \
        return engine::FrameHooksOf<Type>();                    \
    }
