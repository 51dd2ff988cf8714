#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Value tweens of one type, kept for reuse. Take hands out a free one set up afresh, or makes one; the
// tween system gives a tween back once it has ended and nothing else holds it (Tween::Recycle). Reused
// tweens keep their storage (callbacks that fit inline, a curve's keys), so a warm game starts tweens
// without allocating. At most kMaxFree wait; the rest are freed.
template <class T>
class TweenPool {
public:
    static constexpr size_t kMaxFree = 2048;

    static std::shared_ptr<ValueTween<T>> Take(std::function<T()> getter,
                                               std::function<void(const T&)> setter, const T& end,
                                               float duration) {
        std::vector<std::shared_ptr<ValueTween<T>>>& free = Free();
        std::shared_ptr<ValueTween<T>> tween;
        if (!free.empty()) {
            tween = std::move(free.back());
            free.pop_back();
            tween->Reuse(std::move(getter), std::move(setter), end, duration);
        } else {
            tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        }
        return tween;
    }

    // Tweens waiting to be reused.
    static size_t FreeCount() { return Free().size(); }
    // Frees every waiting tween (tests start from an empty pool).
    static void Clear() { Free().clear(); }

private:
    friend class ValueTween<T>;
    static void Return(std::shared_ptr<Tween>&& tween) {
        std::vector<std::shared_ptr<ValueTween<T>>>& free = Free();
        if (free.size() >= kMaxFree) {
            tween.reset();
            return;
        }
        if (free.capacity() == free.size()) free.reserve(free.size() < 64 ? 64 : free.size() * 2);
        free.push_back(std::static_pointer_cast<ValueTween<T>>(std::move(tween)));
    }
    static std::vector<std::shared_ptr<ValueTween<T>>>& Free() {
        static std::vector<std::shared_ptr<ValueTween<T>>> free;
        return free;
    }
};

template <class T>
void ValueTween<T>::ReturnToPool(std::shared_ptr<Tween>&& self) {
    TweenPool<T>::Return(std::move(self));
}

}  // namespace engine
