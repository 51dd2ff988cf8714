#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceServices.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// A fresh headless world for one test: fixed step of 1/60 s, seeded random, an in-memory preferences
// store, scripted device services, clock and HTTP, and the real content. Every test runs in its own
// process, so the game's singletons start fresh too.
class HeadlessWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game as the executable does (loading scene first) and runs until the main scene has
    // taken over and its objects have started. Fails the test when it does not happen in time.
    void StartGame();

    void RunFrames(int32_t frames) { engine::World::Current().RunFrames(frames); }
    void RunSeconds(double seconds);
    // Presses a key in the next frame and releases it in the one after; runs both frames.
    void PressKey(engine::KeyCode key);
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }

    engine::ScriptedDeviceServices& Device() { return *device_; }
    engine::ScriptedClock& Clock() { return *clock_; }
    // Log lines written during the test (expected warnings are asserted, not printed).
    engine::LogCapture& Log() { return log_; }
    const std::string& DataDir() const { return dataDir_; }

private:
    engine::LogCapture log_;
    engine::ScriptedDeviceServices* device_ = nullptr;
    engine::ScriptedClock* clock_ = nullptr;
    std::string dataDir_;
};
