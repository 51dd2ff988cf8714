#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to an object that someone else owns. It turns null when the object is destroyed and
// never comes back to life when the registry slot is reused. `Ref<T>{}` is null.
// Hold a Ref across frames and across co_await; re-check it before every use.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : handle_(object != nullptr ? object->GetHandle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.GetHandle()) {}

    T* Get() const {
        Object* object = Object::Resolve(handle_);
        return object != nullptr ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle GetHandle() const { return handle_; }
    void Reset() { handle_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

    // A Ref of a derived type when the object is one, else null.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    Handle handle_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const noexcept {
        const engine::Handle h = ref.GetHandle();
        return (static_cast<size_t>(h.index) << 32) ^ h.generation;
    }
};
