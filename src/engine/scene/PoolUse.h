#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {

// One use of a pooled object: the object and its use count when the use began. A pool raises the
// count each time it hands the object out, so a step scheduled for one use (a delayed return, a
// dissolve, a sound's release) checks IsCurrent and leaves the object alone once it serves someone
// else. Cheap to copy: a handle and a number.
class PoolUse {
public:
    PoolUse() = default;

    // The use `go` is in now; empty for null.
    static PoolUse Of(const GameObject* go) {
        PoolUse use;
        if (go != nullptr) {
            use.object_ = Ref<GameObject>(go);
            use.count_ = go->UseCount();
        }
        return use;
    }

    // The object is alive and has not been handed out again since this use began.
    bool IsCurrent() const { return object_ && object_->UseCount() == count_; }
    explicit operator bool() const { return IsCurrent(); }
    // The object while this use is current, else null.
    GameObject* Get() const { return IsCurrent() ? object_.Get() : nullptr; }

    const Ref<GameObject>& Object() const { return object_; }
    uint32_t Count() const { return count_; }

    friend bool operator==(const PoolUse&, const PoolUse&) = default;

private:
    Ref<GameObject> object_;
    uint32_t count_ = 0;
};

}  // namespace engine
