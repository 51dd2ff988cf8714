#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

// The life of a plain object (one that is not a scene object), held by it as a member: it ends when
// the object is destroyed, whoever owns the object. Copying an object gives the copy a life of its own.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) {}
    // Assignment keeps this object's own life (nothing is taken from the other, so self-assignment is
    // harmless too).
    Lifetime& operator=(const Lifetime&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

    // A weak watch that expires when this life ends.
    std::weak_ptr<const void> Watch() const { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<char>();
};

// The one guard for a call or routine that runs later on behalf of an object: it holds the object
// weakly and hands it out only while the object lives. A scene object or component is watched through
// a Ref (a destroyed object reads as gone, also when its slot is reused); a plain object through the
// Lifetime it exposes as `Life()`. Main thread only.
template <class T>
class LifeGuard {
    static constexpr bool kScene = std::is_base_of_v<Object, T>;

public:
    LifeGuard() = default;
    explicit LifeGuard(T& target) {
        if constexpr (kScene) {
            ref_ = Ref<T>(&target);
        } else {
            target_ = &target;
            watch_ = target.Life().Watch();
        }
    }

    // The object while it lives, else null; for the current call only.
    T* Get() const {
        if constexpr (kScene) {
            return ref_.Get();
        } else {
            return watch_.expired() ? nullptr : target_;
        }
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<T> ref_;
    T* target_ = nullptr;  // read only while watch_ says the object lives
    std::weak_ptr<const void> watch_;
};

// `step`, called with the object and the caller's arguments, wrapped so that it runs only while
// `target` lives; called after the object died it does nothing. For tween completions, delayed calls
// and callbacks of outside services that may come after a view is gone.
template <class T, class Step>
auto WhileAlive(T& target, Step step) {
    return [guard = LifeGuard<T>(target), step = std::move(step)](auto&&... args) {
        if (T* alive = guard.Get()) step(*alive, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
