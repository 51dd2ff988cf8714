/*
 * Checks that a text item moves its object down by speed times elapsed time, returns it to the
 * top, and copes with an object that is gone.
 */
#include "data/TextDate.h"

#include <gtest/gtest.h>

#include "battle/ModeLogicManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::GameObject;
using engine::Vector3;

namespace {

TEST(ScrollingText, MovesDownByTheTextSpeedAndReturnsToTheTopBelowTheBottom) {
    ModeLogicManager::m_Instance()->textMoveSpeed = 5.0f;
    GameObject* text = GameObject::Create("Text");
    TextDate item(text, 3);
    text->GetTransform()->SetLocalPosition(Vector3{0.0f, 0.0f, 0.0f});
    item.run(1.0f);
    EXPECT_FLOAT_EQ(text->GetTransform()->LocalPosition().y, -5.0f);
    // One step moves the text by 5 * 0.016 = 0.08 below -348, which triggers the return. Starting
    // from x = 2 shows that x is reset as well.
    text->GetTransform()->SetLocalPosition(Vector3{2.0f, -348.0f, 0.0f});
    item.run(0.016f);
    const Vector3 top = text->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(top.x, 0.0f);
    EXPECT_FLOAT_EQ(top.y, 280.0f);
}

TEST(ScrollingText, AGoneTextObjectIsLeftAlone) {
    GameObject* text = GameObject::Create("Text");
    TextDate item(text, 1);
    // The item still refers to the object when it is destroyed, so run has to notice this before
    // moving anything.
    GameObject::DestroyImmediate(text);
    item.run(1.0f);
    EXPECT_FALSE(item.textGame);
}

}  // namespace
