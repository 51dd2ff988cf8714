#pragma once

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/AnimationControl.h"
#include "support/HeadlessWorld.h"

// A headless world with tweens running and the toolbox on its own object, plus builders for the
// objects its calls animate.
class AnimationControlFixture : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        engine::InstallTweens();
        control_ = engine::GameObject::Create("AnimationControl")->AddComponent<AnimationControl>();
    }
    void TearDown() override {
        engine::TweenSystem::Instance().KillAll();
        HeadlessWorld::TearDown();
    }

    static engine::Transform* MakeObject(const std::string& name) {
        return engine::GameObject::Create(name)->GetTransform();
    }
    static engine::Image* MakeImage(const std::string& name, float alpha) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::RectTransform>();
        auto* image = object->AddComponent<engine::Image>();
        image->SetColor({1.0f, 1.0f, 1.0f, alpha});
        return image;
    }
    // One frame of exactly `seconds` (tweens and routines advance by it); at most 1/3 s, the longest frame.
    static void Step(double seconds) { engine::World::Current().Step(seconds); }
    // Frames of 1/60 s until `seconds` have passed.
    static void Run(double seconds) {
        const double step = engine::World::Current().FixedStep();
        for (double t = 0.0; t + 1e-9 < seconds; t += step)
            engine::World::Current().Step();
    }

    AnimationControl* control_ = nullptr;
};
