#include "engine/core/Object.h"

#include <vector>

#include "engine/scene/World.h"

namespace engine {

namespace {

// Slot 0 is never used, so a zero handle is null.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
    int32_t nextInstanceId = 0;
    size_t live = 0;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

Handle Acquire(Object* object) {
    Registry& r = GetRegistry();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    Slot& slot = r.slots[index];
    slot.object = object;
    ++slot.generation;
    ++r.live;
    return Handle{index, slot.generation};
}

void Release(Handle handle) {
    Registry& r = GetRegistry();
    if (handle.index == 0 || handle.index >= r.slots.size()) return;
    Slot& slot = r.slots[handle.index];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    r.free.push_back(handle.index);
    --r.live;
}

}  // namespace

Object::Object() {
    Register();
}

Object::Object(std::string name) : name_(std::move(name)) {
    Register();
}

Object::Object(const Object& other) : name_(other.name_) {
    Register();
}

Object::~Object() {
    Release(handle_);
}

void Object::Register() {
    handle_ = Acquire(this);
    instanceId_ = ++GetRegistry().nextInstanceId;
}

Object* Object::Resolve(Handle handle) {
    const Registry& r = GetRegistry();
    if (handle.index == 0 || handle.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() {
    return GetRegistry().live;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr) return;
    object->MarkDestroyPending();
    World::Current().ScheduleDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr) return;
    World::Current().Scenes().KeepAcrossLoads(object);
}

}  // namespace engine
