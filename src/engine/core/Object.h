#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Identifies a live object: a slot of the object registry and the generation the slot had when the
// object took it. A reused slot has a newer generation, so an old handle never finds the new object.
struct Handle {
    uint32_t index = 0;  // 0 is null
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

// Base of everything in a scene (game objects and components): a name, an instance id and a handle.
// Copying an object (for Instantiate) gives the copy a handle and an id of its own.
class Object {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int32_t GetInstanceID() const { return instanceId_; }
    Handle GetHandle() const { return handle_; }

    // Destroys the object at the end of the current frame (after `delaySeconds` of scaled time, when given).
    // Destroying a game object destroys its components and children. Safe from inside any callback.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Destroys at once; safe from inside callbacks of the object itself.
    static void DestroyImmediate(Object* object);
    // Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(Object* object);

    // The registry lookup behind Ref<T>: the object in that slot when its generation matches, else null.
    // Inline, because every Ref read and every entry of a per-frame pass goes through it.
    static Object* Resolve(Handle handle) {
        if (handle.index >= slotCount_) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    // How many objects are alive (tests and diagnostics).
    static size_t LiveCount();

protected:
    // Called by Destroy/DestroyImmediate; game objects and components implement their own teardown.
    virtual void DestroyNow() = 0;
    virtual void MarkDestroyPending() {}

private:
    friend class ObjectRegistry;

    // A place in the object registry; the generation counts the objects that have held it.
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };

    void Register();

    // The registry's slots by handle index, as the registry (Object.cpp) last laid them out. Slot 0 is
    // never handed out, so the null handle finds no object.
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;

    std::string name_;
    Handle handle_;
    int32_t instanceId_ = 0;
};

}  // namespace engine
