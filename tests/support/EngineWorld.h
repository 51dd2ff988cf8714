#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceServices.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"

// A fresh world of the engine alone for one test: fixed step of 1/60 s, seeded random, an in-memory
// preferences store, scripted device services, clock and HTTP, the real content, every engine module
// installed and an empty scene "Test". Every test runs in its own process, so the engine's singletons
// start fresh too. HeadlessWorld adds the game on top.
class EngineWorld : public ::testing::Test {
protected:
    void SetUp() override;

    void RunFrames(int32_t frames) { engine::World::Current().RunFrames(frames); }
    void RunSeconds(double seconds);
    // Presses a key in the next frame and releases it in the one after; runs both frames.
    void PressKey(engine::KeyCode key);
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    // As Find, but the object below the first path element may be inactive.
    engine::GameObject* FindAny(const std::string& path);
    // The text of the Text at `path`, or a note that there is none.
    std::string TextAt(const std::string& path);

    // The screen point at the centre of a UI object's rectangle (origin bottom-left).
    static engine::Vector2 ScreenCentre(engine::GameObject* target);
    // The same for the object at `path`; fails the test when there is none.
    engine::Vector2 ScreenCentre(const std::string& path);
    // A finger taps: down in one frame, up in the next.
    void TapAt(engine::Vector2 point);
    void Tap(const std::string& path) { TapAt(ScreenCentre(path)); }
    // A finger presses at `from`, moves to `to` over `steps` frames and lifts there.
    void DragBetween(engine::Vector2 from, engine::Vector2 to, int32_t steps);

    engine::ScriptedDeviceServices& Device() { return *device_; }
    engine::ScriptedClock& Clock() { return *clock_; }
    // Log lines written during the test (expected warnings are asserted, not printed).
    engine::LogCapture& Log() { return log_; }
    // The persistent data folder of the test's device; removed when the test ends.
    std::string DataDir() const { return dataDir_.String(); }

private:
    // What the world runs on top of the services: the engine's modules; the game world installs the
    // game as well.
    virtual void Install();

    engine::LogCapture log_;
    TempFolder dataDir_{"lanekeep-test"};
    engine::ScriptedDeviceServices* device_ = nullptr;
    engine::ScriptedClock* clock_ = nullptr;
};
