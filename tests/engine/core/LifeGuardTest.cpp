/*
 * Checks that a callback wrapped by WhileAlive runs only while the object it was bound to still
 * exists. One half of the tests uses a plain struct that exposes a Lifetime member, the other a
 * script component destroyed through its game object. Each binds first, ends the object's life and
 * then looks at what the late call or the guard reports.
 */
#include "engine/core/LifeGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"

using namespace engine;

namespace {

// A plain object as the views are: owned by whoever made it, its life a member.
struct PlainView {
    int32_t calls = 0;
    const Lifetime& Life() const { return life_; }

private:
    Lifetime life_;
};

class SceneView : public Script {
    LANEKEEP_COMPONENT(SceneView)
};

}  // namespace

TEST(LifeGuard, RunsTheStepWithItsArgumentsWhileThePlainObjectLives) {
    PlainView view;
    std::function<void(int32_t)> later = WhileAlive(view, [](PlainView& v, int32_t n) { v.calls += n; });
    later(2);
    later(3);
    EXPECT_EQ(view.calls, 5);
}

TEST(LifeGuard, ACallDueAfterThePlainObjectDiedDoesNothing) {
    int32_t calls = 0;
    std::function<void()> later;
    {
        auto view = std::make_unique<PlainView>();
        later = WhileAlive(*view, [&calls](PlainView&) { ++calls; });
    }
    later();
    EXPECT_EQ(calls, 0);
}

// Copying the struct copies its Lifetime member too, yet the copy must not share the original's
// fate: resetting the original clears only the first guard.
TEST(LifeGuard, ACopyHasALifeOfItsOwn) {
    auto original = std::make_unique<PlainView>();
    const LifeGuard<PlainView> watchOriginal(*original);
    PlainView copy = *original;
    const LifeGuard<PlainView> watchCopy(copy);
    original.reset();
    EXPECT_FALSE(watchOriginal);
    ASSERT_TRUE(watchCopy);
    EXPECT_EQ(watchCopy.Get(), &copy);
}

TEST(LifeGuard, ACallDueAfterTheComponentWasDestroyedDoesNothing) {
    GameObject* go = GameObject::Create("View");
    auto* view = go->AddComponent<SceneView>();
    std::vector<SceneView*> seen;
    std::function<void()> later = WhileAlive(*view, [&seen](SceneView& v) { seen.push_back(&v); });
    later();
    // Destroying the game object takes its component along, so the second call adds nothing and
    // one entry remains.
    Object::DestroyImmediate(go);
    later();
    EXPECT_EQ(seen, std::vector<SceneView*>{view});
}
