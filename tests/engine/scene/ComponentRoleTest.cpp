/*
 * Checks that an object's list of Script components stays in the order of adding after one is
 * destroyed, and that a copy gets a list of its own. Labels set on the scripts stand for their
 * identity, so each check compares plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"

using namespace engine;

namespace {

class Named : public Script {
    LANEKEEP_COMPONENT(Named)

public:
    std::string label;
};

// The labels of an object's scripts as its role list has them, after checking that each belongs to it.
std::vector<std::string> ScriptLabels(const GameObject* object) {
    std::vector<std::string> labels;
    // The cast below needs every Script-role component to be a Named, which holds because this
    // test adds no other script to its objects.
    for (Component* component : object->ComponentsWithRole(ComponentRole::Script)) {
        EXPECT_EQ(component->GetGameObject(), object);
        labels.push_back(static_cast<Named*>(component)->label);
    }
    return labels;
}

}  // namespace

TEST(ComponentRole, ListsKeepTheOrderOfAddingThroughRemovalsAndCopies) {
    GameObject* object = GameObject::Create("Holder");
    Named* middle = nullptr;
    for (const char* label : {"first", "middle", "last"}) {
        auto* named = object->AddComponent<Named>();
        named->label = label;
        if (std::string(label) == "middle") middle = named;
    }
    EXPECT_EQ(ScriptLabels(object), (std::vector<std::string>{"first", "middle", "last"}));
    EXPECT_TRUE(object->ComponentsWithRole(ComponentRole::Graphic).empty()) << "a role no component has";

    Object::DestroyImmediate(middle);
    EXPECT_EQ(ScriptLabels(object), (std::vector<std::string>{"first", "last"}));

    GameObject* copy = Instantiate(object);
    EXPECT_EQ(ScriptLabels(copy), (std::vector<std::string>{"first", "last"})) << "the copy's own components";
    // With the original gone, the copy's list still reads, so it cannot hold the original's
    // components.
    Object::DestroyImmediate(object);
    EXPECT_EQ(ScriptLabels(copy), (std::vector<std::string>{"first", "last"}));
}
