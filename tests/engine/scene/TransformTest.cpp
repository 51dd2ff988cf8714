/*
 * Checks transform arithmetic, the parent and sibling links, and the world values a transform may
 * keep between readings. The first tests compare with hand-worked numbers within a small
 * tolerance. The cache tests build a Chain, read its world values once, change something and read
 * again; ExpectCurrent compares each reading exactly with a result composed from the local values
 * alone. The reading before the change matters, since a value that was never read could not show
 * up as stale.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

// The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), then
// moved by 10 to (12, 0, 0). The way back from world (10, 4, 0) takes off the parent's position,
// leaving (0, 4, 0), which the turn does not affect and the scale halves to (0, 2, 0).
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

    // To stay at world (1, 1, 1) under a parent at x = 5, a needs a local x of -4; b keeps its
    // local x of 1 and so lands at world x 1 + 5 = 6.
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
    // The path starts below the transform it is called on, so Root is not part of it; the
    // scene-wide find further down does start with Root.
    EXPECT_EQ(root->GetTransform()->Find("a/b/c"), c->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("a/x"), nullptr);
    EXPECT_EQ(root->GetTransform()->Find("a/b/c/d"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/a/b/c"), nullptr) << "the scene-wide find sees active objects only";
    b->SetActive(true);
    // c was inactive only through its parent b, so activating b is enough for the scene-wide find
    // to reach it, by full path or by bare name.
    EXPECT_EQ(GameObject::Find("Root/a/b/c"), c);
    EXPECT_EQ(GameObject::Find("c"), c);
}

TEST(Transform, KeepsSiblingOrderAndMovesSiblings) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("a", root->GetTransform());
    GameObject* b = GameObject::Create("b", root->GetTransform());
    GameObject* c = GameObject::Create("c", root->GetTransform());
    // The order goes from a, b, c to c, a, b, and after a moves last to c, b, a.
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
    // b is already below a, so taking b as parent would close a loop, and a walk up the parents
    // would never end. The refused call leaves both links as they were.
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(b->GetTransform()->Parent(), a->GetTransform());
    EXPECT_EQ(a->GetTransform()->Parent(), nullptr);
}

TEST(Transform, LooksAtATarget) {
    GameObject* go = GameObject::Create("Eye");
    go->GetTransform()->LookAt(Vector3{5, 0, 0});
    ExpectNear(go->GetTransform()->Forward(), {1, 0, 0});
    // The eye stands at the origin, so the direction is the target scaled to length 1: (0, 0, -3)
    // gives (0, 0, -1), whatever way it faced before.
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
    // The child is found by its own name: the (Clone) suffix goes to the top object of the copy,
    // not to what is below it.
    Transform* copiedTop = copy->GetTransform()->Find("Top");
    ASSERT_NE(copiedTop, nullptr);
    EXPECT_NE(copiedTop, top->GetTransform());
    ExpectNear(copiedTop->LocalPosition(), {0, 3, 0});
}

// The world values a transform keeps must follow every change above it and match, bit for bit, what
// composing the local values afresh gives.
namespace {

// Multiplies on the left while walking up, which for the leaf of a Chain gives root * (middle *
// leaf). Float products can change with their grouping, so the exact comparisons hold only if the
// engine's result comes out the same as in this order.
Matrix4x4 FreshWorldMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    for (const Transform* p = t->Parent(); p != nullptr; p = p->Parent())
        m = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    return m;
}

// Rotations combine apart from the matrix, parent on the left, so scale has no part in them.
Quaternion FreshRotation(const Transform* t) {
    Quaternion q = t->LocalRotation();
    for (const Transform* p = t->Parent(); p != nullptr; p = p->Parent())
        q = p->LocalRotation() * q;
    return q;
}

void ExpectSame(const Matrix4x4& actual, const Matrix4x4& expected, const std::string& what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual.m[i], expected.m[i]) << what << ", entry " << i;
}

void ExpectSame(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

// Reads every kept value of `t` (so that the next reading may come from what it kept) and checks each.
void ExpectCurrent(const Transform* t, const std::string& what) {
    const Matrix4x4 world = FreshWorldMatrix(t);
    ExpectSame(t->LocalToWorldMatrix(), world, what + ": world matrix");
    ExpectSame(t->WorldToLocalMatrix(), world.Inverse(), what + ": inverse world matrix");
    const Transform* parent = t->Parent();
    // The position is worked out as the parent's matrix applied to the local position, not read
    // from the object's own matrix, where rounding could differ in the last bit. A root has no
    // parent, and its local position is the world one.
    ExpectSame(t->Position(),
               parent != nullptr ? FreshWorldMatrix(parent).MultiplyPoint3x4(t->LocalPosition())
                                 : t->LocalPosition(),
               what + ": position");
    const Quaternion q = t->Rotation();
    const Quaternion fresh = FreshRotation(t);
    EXPECT_EQ(q.x, fresh.x) << what << ": rotation";
    EXPECT_EQ(q.y, fresh.y) << what << ": rotation";
    EXPECT_EQ(q.z, fresh.z) << what << ": rotation";
    EXPECT_EQ(q.w, fresh.w) << what << ": rotation";
    ExpectSame(t->InverseTransformPoint({1, 2, 3}), world.Inverse().MultiplyPoint3x4({1, 2, 3}),
               what + ": inverse transform point");
}

// A root, a middle object and a leaf below it, and a second root to move things under; none of them
// has a plain identity transform, so every level shows in the leaf's world values.
struct Chain {
    Chain() {
        root = GameObject::Create("Root")->GetTransform();
        middle = GameObject::Create("Middle", root)->GetTransform();
        leaf = GameObject::Create("Leaf", middle)->GetTransform();
        other = GameObject::Create("Other")->GetTransform();
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalEulerAngles({10, 20, 30});
        root->SetLocalScale({2, 2, 2});
        middle->SetLocalPosition({0.5f, -1, 4});
        middle->SetLocalEulerAngles({0, 45, 0});
        // Uneven scale above the rotated leaf skews its world matrix, so the inverse cannot be had
        // by simply turning and scaling back.
        middle->SetLocalScale({1, 3, 1});
        leaf->SetLocalPosition({0.25f, 0.75f, -2});
        leaf->SetLocalEulerAngles({5, 0, 70});
        other->SetLocalPosition({-7, 0, 11});
        other->SetLocalEulerAngles({0, -90, 15});
        other->SetLocalScale({0.5f, 0.5f, 0.5f});
    }
    Transform* root;
    Transform* middle;
    Transform* leaf;
    Transform* other;
};

}  // namespace

TEST(TransformWorldCache, FollowsEveryChangeAboveAndAtTheObject) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
        bool movesLeaf;  // the leaf's world matrix must differ afterwards
    };
    const Case cases[] = {
        {"root local position",
         [](Chain& c) {
             c.root->SetLocalPosition({4, 5, 6});
         },
         true},
        {"root local rotation", [](Chain& c) { c.root->SetLocalRotation(Quaternion::Euler(0, 0, 90)); },
         true},
        {"root local scale",
         [](Chain& c) {
             c.root->SetLocalScale({1, 0.5f, 3});
         },
         true},
        {"root local euler angles",
         [](Chain& c) {
             c.root->SetLocalEulerAngles({30, 0, 0});
         },
         true},
        {"middle position",
         [](Chain& c) {
             // A world position has to be turned into a local one through the root, so the result
             // depends on the root's current values.
             c.middle->SetPosition({9, 9, 9});
         },
         true},
        {"middle rotation", [](Chain& c) { c.middle->SetRotation(Quaternion::Euler(0, 120, 0)); }, true},
        {"middle euler angles",
         [](Chain& c) {
             c.middle->SetEulerAngles({-20, 0, 10});
         },
         true},
        {"middle translate in world space",
         [](Chain& c) {
             c.middle->Translate({1, 0, 0}, Space::World);
         },
         true},
        {"middle translate in its own space",
         [](Chain& c) {
             c.middle->Translate({0, 0, 1});
         },
         true},
        {"middle rotate in its own space",
         [](Chain& c) {
             c.middle->Rotate({0, 30, 0});
         },
         true},
        {"root rotate in world space",
         [](Chain& c) {
             c.root->Rotate({15, 0, 0}, Space::World);
         },
         true},
        {"middle look at",
         [](Chain& c) {
             c.middle->LookAt(Vector3{-5, 1, 2});
         },
         true},
        {"leaf local position",
         [](Chain& c) {
             c.leaf->SetLocalPosition({3, 3, 3});
         },
         true},
        {"leaf local rotation", [](Chain& c) { c.leaf->SetLocalRotation(Quaternion::Euler(90, 0, 0)); },
         true},
        {"root fields loaded",
         [](Chain& c) {
             // Each inner pair begins with a string, so nlohmann::json builds an object of two
             // keys with arrays of three numbers as values.
             c.root->LoadFields(nlohmann::json{{"position", {0, 1, 0}}, {"rotation", {0, 0, 45}}},
                                LoadContext{"test.json", "Root"});
         },
         true},
        {"middle moved under the other root keeping its local values",
         [](Chain& c) { c.middle->SetParent(c.other, false); }, true},
        {"middle moved under the other root keeping its world values, which then turns",
         [](Chain& c) {
             // Moving with world values kept leaves the leaf about where it was, so the new parent
             // is turned as well: that turn moves the leaf only if it follows its new chain.
             c.middle->SetParent(c.other, true);
             c.other->SetLocalRotation(Quaternion::Euler(0, 0, -60));
         },
         true},
        {"middle moved to the scene's root keeping its local values",
         [](Chain& c) { c.middle->SetParent(nullptr, false); }, true},
        {"leaf moved under the root keeping its local values",
         [](Chain& c) { c.leaf->SetParent(c.root, false); }, true},
        {"the other root moved under the leaf", [](Chain& c) { c.other->SetParent(c.leaf, false); }, false},
    };
    for (const Case& test : cases) {
        // A new chain for each case, so that no case starts from the changes of another.
        Chain chain;
        ExpectCurrent(chain.leaf, std::string(test.name) + ", before");
        ExpectCurrent(chain.middle, std::string(test.name) + ", before (middle)");
        ExpectCurrent(chain.other, std::string(test.name) + ", before (other)");
        const Matrix4x4 before = chain.leaf->LocalToWorldMatrix();
        test.change(chain);
        ExpectCurrent(chain.leaf, test.name);
        ExpectCurrent(chain.middle, std::string(test.name) + " (middle)");
        ExpectCurrent(chain.other, std::string(test.name) + " (other)");
        // Needed besides ExpectCurrent, which would also pass if the change did nothing at all.
        // The case that hangs the other root under the leaf expects no move, as nothing at or
        // above the leaf changes there.
        if (test.movesLeaf) {
            EXPECT_NE(chain.leaf->LocalToWorldMatrix(), before) << test.name;
        }
    }
}

TEST(TransformWorldCache, ACopyKeepsNothingOfTheOriginalsWorldValues) {
    Chain chain;
    ExpectCurrent(chain.leaf, "original");
    GameObject* copy = Instantiate(chain.root->GetGameObject());
    ASSERT_NE(copy, nullptr);
    Transform* copiedLeaf = copy->GetTransform()->Find("Middle/Leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    ExpectCurrent(copiedLeaf, "copy");
    // The copy's root has no parent and the same local values as the original's, so this matrix is
    // also the original leaf's; the last line relies on that to show that moving the copy left the
    // original alone.
    const Matrix4x4 before = copiedLeaf->LocalToWorldMatrix();
    copy->GetTransform()->SetLocalPosition({-3, 0, 0});
    ExpectCurrent(copiedLeaf, "copy moved");
    EXPECT_NE(copiedLeaf->LocalToWorldMatrix(), before);
    ExpectCurrent(chain.leaf, "original after the copy moved");
    ExpectSame(chain.leaf->LocalToWorldMatrix(), before, "original after the copy moved");
}
