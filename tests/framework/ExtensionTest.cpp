/*
 * Checks the Extension helpers one group at a time: transform setters, parenting and child lookup,
 * screen-fit rates, angles between vectors and text splitting. Most tests run a table of inputs
 * through one helper and name the case in the failure text. The screen-fit tests change the global
 * screen size, so they share a fixture that puts it back. Missing objects, zero sizes and zero
 * vectors are covered too, with the fallback value each must give and, for some, the warning it
 * must log.
 */
#include "framework/Extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Compares each component with a tolerance, which leaves room for rounding when angles are set and
// read back. The label tells which case failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Restores the reference portrait screen after a test changed it.
class ScreenFit : public ::testing::Test {
protected:
    // The screen size is global, so without this a test would pass its last size on to the next.
    // It runs after a failed test as well.
    void TearDown() override { Screen::SetSize(1080, 1920); }
};

}  // namespace

TEST(ExtensionTransform, EachSetterReplacesOneComponentAndKeepsTheOthers) {
    struct Case {
        const char* name;
        void (*set)(GameObject*, float);
        Vector3 (*read)(const Transform*);
        Vector3 expected;
    };
    // These lambdas capture nothing, so they convert to the plain function pointers that Case
    // holds.
    const auto position = [](const Transform* t) { return t->LocalPosition(); };
    const auto scale = [](const Transform* t) { return t->LocalScale(); };
    const auto euler = [](const Transform* t) { return t->LocalEulerAngles(); };
    const std::vector<Case> cases{
        {"SetLocalPosX", &Extension::SetLocalPosX, position, {9, 2, 3}},
        {"SetLocalPosY", &Extension::SetLocalPosY, position, {1, 9, 3}},
        {"SetLocalPosZ", &Extension::SetLocalPosZ, position, {1, 2, 9}},
        {"SetLocalScaleX", &Extension::SetLocalScaleX, scale, {9, 5, 6}},
        {"SetLocalScaleY", &Extension::SetLocalScaleY, scale, {4, 9, 6}},
        {"SetLocalScaleZ", &Extension::SetLocalScaleZ, scale, {4, 5, 9}},
        {"SetLocalRotateX", &Extension::SetLocalRotateX, euler, {9, 20, 30}},
        {"SetLocalRotateY", &Extension::SetLocalRotateY, euler, {10, 9, 30}},
        {"SetLocalRotateZ", &Extension::SetLocalRotateZ, euler, {10, 20, 9}},
    };
    for (const Case& c : cases) {
        // Each case gets a new object whose nine starting values differ from one another and from
        // 9, so a setter that writes the wrong component, or more than one, shows up.
        GameObject* go = GameObject::Create(c.name);
        go->GetTransform()->SetLocalPosition({1, 2, 3});
        go->GetTransform()->SetLocalScale({4, 5, 6});
        go->GetTransform()->SetLocalEulerAngles({10, 20, 30});
        c.set(go, 9.0f);
        ExpectNear(c.read(go->GetTransform()), c.expected, c.name);
    }
}

// The starting scale is uneven, so a setter that multiplied it or changed a single axis would not
// give three equal values.
TEST(ExtensionTransform, SetLocalScaleIsUniform) {
    GameObject* go = GameObject::Create("Icon");
    go->GetTransform()->SetLocalScale({4, 5, 6});
    Extension::SetLocalScale(go, 0.5f);
    EXPECT_EQ(go->GetTransform()->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

// The parent is moved and turned so that local and world values differ. The child must take the
// parent's world position, with its local scale and rotation reset.
TEST(ExtensionTransform, NormalLizePutsTheObjectOnItsParentsOrigin) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({5, -2, 7});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("Child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 2, 3});
    child->GetTransform()->SetLocalScale({2, 2, 2});
    child->GetTransform()->SetLocalEulerAngles({30, 40, 50});

    Extension::NormalLize(child);
    EXPECT_EQ(child->GetTransform()->Position(), (Vector3{5, -2, 7}));
    EXPECT_EQ(child->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_EQ(child->GetTransform()->LocalRotation(), Quaternion::Identity());
}

// The last argument chooses what survives the change of parent: true keeps the local values, false
// keeps the world position.
TEST(ExtensionHierarchy, SetParentKeepsLocalValuesOrTheWorldPosition) {
    GameObject* list = GameObject::Create("List");
    list->GetTransform()->SetPosition({10, 0, 0});
    list->GetTransform()->SetLocalScale({2, 2, 2});

    GameObject* item = GameObject::Create("Item");
    item->GetTransform()->SetLocalPosition({1, 2, 3});
    // Local (1, 2, 3) is kept, so under a parent at x 10 with scale 2 the item's world position
    // moves to (12, 4, 6).
    Extension::SetParent(item, list->GetTransform(), true);
    EXPECT_EQ(item->GetTransform()->Parent(), list->GetTransform());
    EXPECT_EQ(item->GetTransform()->LocalPosition(), (Vector3{1, 2, 3}));

    GameObject* marker = GameObject::Create("Marker");
    marker->GetTransform()->SetLocalPosition({1, 2, 3});
    // Here the world position stays, so the local one has to become (-4.5, 1, 1.5) to make up for
    // the parent's offset and scale.
    Extension::SetParent(marker, list, false);
    EXPECT_EQ(marker->GetTransform()->Parent(), list->GetTransform());
    EXPECT_EQ(marker->GetTransform()->Position(), (Vector3{1, 2, 3}));

    // The cast picks the GameObject overload, as a bare nullptr would fit the Transform one
    // equally well. A null parent moves the object to the top level.
    Extension::SetParent(marker, static_cast<GameObject*>(nullptr), false);
    EXPECT_EQ(marker->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(marker->GetTransform()->Position(), (Vector3{1, 2, 3}));
}

// The new item goes in front of A and B, and its local position is kept, not its world position.
TEST(ExtensionHierarchy, SetParentInFirstPlacesTheObjectFirstWithItsLocalValues) {
    GameObject* list = GameObject::Create("List");
    list->GetTransform()->SetPosition({10, 0, 0});
    GameObject::Create("A", list->GetTransform());
    GameObject::Create("B", list->GetTransform());
    GameObject* item = GameObject::Create("Item");
    item->GetTransform()->SetLocalPosition({1, 0, 0});

    Extension::SetParentInFirst(item, list->GetTransform());
    EXPECT_EQ(list->GetTransform()->GetChild(0), item->GetTransform());
    EXPECT_EQ(list->GetTransform()->ChildCount(), 3);
    EXPECT_EQ(item->GetTransform()->LocalPosition(), (Vector3{1, 0, 0}));
}

TEST(ExtensionHierarchy, ExtFindChildGivesNullForAMissingPath) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* buttons = GameObject::Create("Buttons", panel->GetTransform());
    GameObject* ok = GameObject::Create("Ok", buttons->GetTransform());
    ok->SetActive(false);

    EXPECT_EQ(Extension::ExtFindChild(panel, "Buttons/Ok"), ok->GetTransform())
        << "inactive children are found";
    EXPECT_EQ(Extension::ExtFindChild(panel, "Buttons/Cancel"), nullptr);
    EXPECT_EQ(Extension::ExtFindChild(panel, "Ok"), nullptr) << "paths start at the direct children";

    // Capturing starts here, so the single warning counted comes from the lookup with a null root.
    LogCapture log;
    EXPECT_EQ(Extension::ExtFindChild(nullptr, "Buttons"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(ScreenFit, ScaleRateShrinksOnlyOnScreensNarrowerThanTheStandard) {
    struct Case {
        int32_t width;
        int32_t height;
        float rate;
    };
    // The rate is the screen's width / height over the standard's, capped at 1. For 1080 x 2340
    // that is 0.4615 / 0.5625 = 0.8205, while 1440 x 1920 would give 1.333 and is cut to 1.
    const std::vector<Case> cases{
        {1080, 2340, 0.820513f}, {1080, 1920, 1.0f}, {1440, 1920, 1.0f}, {720, 1920, 0.666667f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(Extension::VerticalScreenGetScaleRate(1080, 1920), c.rate, 1e-5f)
            << c.width << "x" << c.height;
    }
}

// The rate is how far the screen's width / height has gone from the standard's 0.5625 towards the
// aim's 0.4618. At 1080 x 2160 it is (0.5625 - 0.5) / 0.1007 = 0.6208. Wider screens stop at 0,
// but narrower ones go past 1, as 1080 x 2700 does with 1.614, unless the limit is asked for.
TEST_F(ScreenFit, PercentRateRunsFromTheStandardScreenToTheAim) {
    struct Case {
        int32_t width;
        int32_t height;
        bool withLimit;
        float rate;
    };
    // The skin preview's call: 0 on a 9:16 screen, 1 on a screen of the aim's shape.
    const std::vector<Case> cases{
        {1080, 1920, false, 0.0f},   {1125, 2436, false, 1.0f}, {1440, 1920, false, 0.0f},
        {1080, 2700, false, 1.614f}, {1080, 2700, true, 1.0f},  {1080, 2160, false, 0.6208f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 2436, c.withLimit), c.rate,
                    1e-3f)
            << c.width << "x" << c.height << (c.withLimit ? " limited" : "");
    }
}

// A zero height on the screen, the standard or the aim would mean dividing by zero. The scale rate
// then falls back to 1, no shrinking, and the percent rate to 0.
TEST_F(ScreenFit, DegenerateSizesGiveAFiniteRateAndALogLine) {
    LogCapture log;
    Screen::SetSize(1080, 0);
    EXPECT_EQ(Extension::VerticalScreenGetScaleRate(1080, 1920), 1.0f);
    EXPECT_EQ(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 2436, false), 0.0f);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Extension::VerticalScreenGetScaleRate(1080, 0), 1.0f);
    EXPECT_EQ(Extension::VerticalScreenBetweenPercentRate(1080, 0, 1125, 2436, false), 0.0f);
    EXPECT_EQ(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 0, false), 0.0f);
    // One warning for each of the five calls above.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);

    // An aim of the standard's own shape leaves no band between them.
    EXPECT_EQ(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1080, 1920, false), 0.0f);
    // With no band to measure across, the result is a plain step: 0 on the standard shape and 1 on
    // a narrower screen.
    Screen::SetSize(1080, 2340);
    EXPECT_EQ(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1080, 1920, false), 1.0f);
}

// The angle is the full one in three dimensions, as (1, 1, 0) against (1, 0, 0) gives 45 although
// the two agree in x and z. The sign follows the y of vec x other: for x against z it is 0 x 0 - 1
// x 1 = -1, hence -90. When that y is zero the angle stays positive, so opposite vectors give 180,
// and a zero vector gives 0.
TEST(ExtensionAngle, IncludedAngleIsSignedByTheYOfTheCrossProduct) {
    struct Case {
        Vector3 vec;
        Vector3 other;
        float signedAngle;
    };
    const std::vector<Case> cases{
        {{1, 0, 0}, {0, 0, 1}, -90.0f},
        {{0, 0, 1}, {1, 0, 0}, 90.0f},
        {{0, 0, 2}, {0, 0, 5}, 0.0f},
        {{1, 1, 0}, {1, 0, 0}, 45.0f},
        {{0, 0, 1}, {1, 0, 1}, 45.0f},
        {{1, 0, 0}, {-1, 0, 0}, 180.0f},
        {{0.1f, 0.2f, 0.3f}, {-0.1f, -0.2f, -0.3f}, 180.0f},
        {{0.3f, 0.7f, 0.1f}, {0.3f, 0.7f, 0.1f}, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 0, 0}, 0.0f},
    };
    // Near 0 and 180 degrees the arc cosine of a single-precision cosine is good to a few hundredths.
    for (const Case& c : cases) {
        const float angle = Extension::GetIncludedAngleInXZ(c.vec, c.other);
        // Rounding can push the cosine of parallel or opposite vectors slightly outside -1 to 1,
        // where the arc cosine is not a number.
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.signedAngle, 0.05f) << c.vec.x << "," << c.vec.y << "," << c.vec.z;
        EXPECT_NEAR(Extension::GetIncludedAngleInXZWithABS(c.vec, c.other), std::fabs(c.signedAngle), 0.05f);
    }
}

// Text without the character comes back whole, and text that ends with it gives an empty string.
// Later occurrences are kept, so a_b_c gives b_c.
TEST(ExtensionText, SubStringBeginsAfterTheFirstOccurrence) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"KUI_BlindBox", "BlindBox"},
        {"Panel", "Panel"},
        {"KUI_", ""},
        {"a_b_c", "b_c"},
        {"", ""},
        {"_x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extension::getSubStringBeginWithChar(c.text, '_'), c.expected) << c.text;
}
