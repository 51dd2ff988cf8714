#include "engine/core/Object.h"

#include <vector>

#include "engine/scene/World.h"

namespace engine {

// The slots of every live object by handle index, with a free list of slots to reuse. It publishes where
// its slots are (Object::slots_) after each growth, so Resolve reads them without a call.
class ObjectRegistry {
public:
    static ObjectRegistry& Get() {
        // Never destroyed: objects torn down by other static destructors at exit still find it.
        static ObjectRegistry* registry = new ObjectRegistry();
        return *registry;
    }

    Handle Acquire(Object* object) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back(Object::Slot{});
            Publish();
        }
        Object::Slot& slot = slots_[index];
        slot.object = object;
        ++slot.generation;
        ++live_;
        return Handle{index, slot.generation};
    }

    void Release(Handle handle) {
        if (handle.index == 0 || handle.index >= slots_.size()) return;
        Object::Slot& slot = slots_[handle.index];
        if (slot.generation != handle.generation) return;
        slot.object = nullptr;
        free_.push_back(handle.index);
        --live_;
    }

    int32_t NextInstanceId() { return ++nextInstanceId_; }
    size_t Live() const { return live_; }

private:
    ObjectRegistry() { Publish(); }

    void Publish() {
        Object::slots_ = slots_.data();
        Object::slotCount_ = static_cast<uint32_t>(slots_.size());
    }

    std::vector<Object::Slot> slots_{Object::Slot{}};  // slot 0 is never used, so a zero handle is null
    std::vector<uint32_t> free_;
    int32_t nextInstanceId_ = 0;
    size_t live_ = 0;
};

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
    ObjectRegistry::Get().Release(handle_);
}

void Object::Register() {
    ObjectRegistry& registry = ObjectRegistry::Get();
    handle_ = registry.Acquire(this);
    instanceId_ = registry.NextInstanceId();
}

size_t Object::LiveCount() {
    return ObjectRegistry::Get().Live();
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
