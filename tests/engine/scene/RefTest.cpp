/*
 * Exercises weak references to scene objects: they read as null once the object is destroyed, even
 * if a new object takes the same slot, and a cast to the wrong type gives null too.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

using namespace engine;

TEST(Ref, IsNullByDefault) {
    Ref<GameObject> ref;
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Ref, TurnsNullWhenTheObjectIsDestroyed) {
    GameObject* go = GameObject::Create("A");
    const Ref<GameObject> ref(go);
    // The transform goes down with its object, so a reference to it turns null as well.
    const Ref<Transform> transform(go->GetTransform());
    ASSERT_TRUE(ref);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
}

TEST(Ref, StaysNullWhenItsSlotIsReused) {
    GameObject* go = GameObject::Create("Old");
    const Ref<GameObject> old(go);
    const uint32_t slot = old.GetHandle().index;
    Object::DestroyImmediate(go);
    // Objects take free slots again; keep creating until one lands in the old slot.
    GameObject* reused = nullptr;
    for (int i = 0; i < 64 && reused == nullptr; ++i) {
        GameObject* fresh = GameObject::Create("New");
        if (fresh->GetHandle().index == slot) reused = fresh;
    }
    ASSERT_NE(reused, nullptr);
    EXPECT_FALSE(old);
    // Both handles have the same index here, so equality must depend on more than the slot.
    EXPECT_NE(Ref<GameObject>(reused), old);
}

TEST(Ref, ConvertsToABaseAndBackWhenTheTypeMatches) {
    GameObject* go = GameObject::Create("A");
    const Ref<Object> base = Ref<GameObject>(go);
    EXPECT_EQ(base.As<GameObject>().Get(), go);
    EXPECT_EQ(base.As<Transform>().Get(), nullptr);
}
