#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/Screen.h"
#include "framework/Monsigle.h"

// The frame-rate test and screen fit of the main scene: at start-up it applies the resolution a
// finished test stored, or works out a design size from the screen's aspect (lowering a 9:16 screen
// at once); the battle of level 2 and the battles after it sample the frame rate until a battle ends
// through the results panel, and a slow device then keeps the lowered resolution on later starts.
class FpsManager : public Monsigle<FpsManager> {
    LANEKEEP_COMPONENT(FpsManager)

public:
    static constexpr int32_t fpsArray = 8;
    static constexpr int32_t standardFps = 24;

    void Update() override;

    // Applies the stored screen resolution, or computes the design size; run at start-up.
    void StartGameJudgeChange();
    // At battle start: decides whether this battle samples the frame rate.
    void SetFpsCanTest();
    // After a battle that returns home through the results panel: ends a pending test for good.
    void StopFPSTest();
    void FpsUpdate();
    // True when the mean of the eight samples (unwritten ones count as 0) is at least 24; below that it
    // lowers the resolution for this run.
    bool BoolFps();
    void OptimizeFps();
    void IntiWidthHeight();
    // Offered and not called: the 4:3 (tablet) variant of the design size and its aspect tests.
    void JudgeFpsPid();
    bool IspadResolution() const;
    float GetAspectRatio() const;
    void IntoInfo() { CurrentTime = 0.0f; }
    void StartGameJudgeFpsByPhone() {}

    float f_UpdateInterval = 0.5f;
    float f_LastInterval = 0.0f;
    int32_t i_Frames = 0;
    float f_Fps = 0.0f;
    std::array<float, fpsArray> fps_Array{};
    int32_t fpsIndex = 0;
    float totalFps = 0.0f;
    float averageFPS = 0.0f;
    int32_t scwidth = engine::Screen::Width();
    int32_t scHight = engine::Screen::Height();
    int32_t designWidth = 0;
    int32_t designHeight = 0;
    float floatScreen = 0.0f;
    float CurrentTime = 0.0f;
    bool IsStartLevel = false;
    int32_t LimitLevel = 2;
    // Seconds, despite the name.
    float LimitMinute = 5.0f;
    bool IsFps = false;
    bool IsOverTest = false;
    int32_t width = 720;
    int32_t higth = 1280;
    int32_t fps = 60;

private:
    void ComputeDesignSize();
    void ApplyResolution(int32_t w, int32_t h);
};
