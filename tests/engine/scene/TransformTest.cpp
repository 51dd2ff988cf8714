#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Transform, ComposesWorldPositionThroughParents) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({0, 0, 1});
    ExpectNear(child->GetTransform()->Position(), {12, 0, 0});
    child->GetTransform()->SetPosition({10, 4, 0});
    ExpectNear(child->GetTransform()->LocalPosition(), {0, 2, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalValuesAsAsked) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetLocalPosition({5, 0, 0});
    GameObject* a = GameObject::Create("A");
    a->GetTransform()->SetLocalPosition({1, 1, 1});
    GameObject* b = GameObject::Create("B");
    b->GetTransform()->SetLocalPosition({1, 1, 1});

    a->GetTransform()->SetParent(parent->GetTransform(), true);
    ExpectNear(a->GetTransform()->Position(), {1, 1, 1});
    b->GetTransform()->SetParent(parent->GetTransform(), false);
    ExpectNear(b->GetTransform()->LocalPosition(), {1, 1, 1});
    ExpectNear(b->GetTransform()->Position(), {6, 1, 1});
}

TEST(Transform, FindsDescendantsByPathIncludingInactiveOnes) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("a", root->GetTransform());
    GameObject* b = GameObject::Create("b", a->GetTransform());
    GameObject* c = GameObject::Create("c", b->GetTransform());
    b->SetActive(false);
    EXPECT_EQ(root->GetTransform()->Find("a/b/c"), c->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("a/x"), nullptr);
    EXPECT_EQ(root->GetTransform()->Find("a/b/c/d"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/a/b/c"), nullptr) << "the scene-wide find sees active objects only";
    b->SetActive(true);
    EXPECT_EQ(GameObject::Find("Root/a/b/c"), c);
    EXPECT_EQ(GameObject::Find("c"), c);
}

TEST(Transform, KeepsSiblingOrderAndMovesSiblings) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("a", root->GetTransform());
    GameObject* b = GameObject::Create("b", root->GetTransform());
    GameObject* c = GameObject::Create("c", root->GetTransform());
    c->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform()->GetChild(0), c->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetSiblingIndex(), 1);
    a->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(root->GetTransform()->GetChild(2), a->GetTransform());
    EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 1);
}

TEST(Transform, RefusesToBecomeAChildOfItsOwnDescendant) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->GetTransform());
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(b->GetTransform()->Parent(), a->GetTransform());
    EXPECT_EQ(a->GetTransform()->Parent(), nullptr);
}

TEST(Transform, LooksAtATarget) {
    GameObject* go = GameObject::Create("Eye");
    go->GetTransform()->LookAt(Vector3{5, 0, 0});
    ExpectNear(go->GetTransform()->Forward(), {1, 0, 0});
    go->GetTransform()->LookAt(Vector3{0, 0, -3});
    ExpectNear(go->GetTransform()->Forward(), {0, 0, -1});
}

TEST(Transform, InstantiateCopiesTheHierarchyAndWakesTheCopy) {
    GameObject* original = GameObject::Create("Tower");
    GameObject* top = GameObject::Create("Top", original->GetTransform());
    top->GetTransform()->SetLocalPosition({0, 3, 0});
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Tower(Clone)");
    Transform* copiedTop = copy->GetTransform()->Find("Top");
    ASSERT_NE(copiedTop, nullptr);
    EXPECT_NE(copiedTop, top->GetTransform());
    ExpectNear(copiedTop->LocalPosition(), {0, 3, 0});
}
