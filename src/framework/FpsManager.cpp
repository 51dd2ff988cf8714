/*
 * Measures the frame rate in battle and lowers the screen resolution when it is too low, with the
 * outcome kept in PlayerPrefs. StartGameJudgeChange must run before a test ends, because it
 * computes the design size that OptimizeFps and StopFPSTest use. SetFpsCanTest then opens
 * sampling, Update waits out a warm-up and feeds FpsUpdate, and StopFPSTest judges the samples
 * through BoolFps.
 */
#include "framework/FpsManager.h"

#include <algorithm>
#include <cmath>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

// Absent until a test is first opened, 0 while it is pending, 1 once it has ended.
constexpr const char* kOverTestKey = "FPSOverTest";
constexpr const char* kChangeFpsKey = "ChangeFPS";
constexpr const char* kWidthKey = "ChangeWidth";
constexpr const char* kHeightKey = "ChangeHeight";
constexpr float kPortrait916 = 0.5625f;
// The design size is the screen scaled by its aspect ratio plus this margin.
constexpr float kDesignMargin = 0.08f;
// The two bounds lie 0.05 either side of 4:3 (1.3333) and are themselves excluded.
constexpr float kTabletLow = 1.2833f;
constexpr float kTabletHigh = 1.3833f;
constexpr int32_t kRefreshRate = 60;

}  // namespace

void FpsManager::Update() {
    if (!IsStartLevel) return;
    // The first seconds after the reset are not sampled; LimitMinute sets how long.
    if (CurrentTime < LimitMinute) {
        CurrentTime += Time::DeltaTime();
        return;
    }
    FpsUpdate();
}

void FpsManager::StartGameJudgeChange() {
    if (PlayerPrefs::GetInt(kOverTestKey) != 1) {
        IntiWidthHeight();
        return;
    }
    // Both sizes are needed. A finished test that stored none leaves the resolution untouched.
    if (PlayerPrefs::HasKey(kWidthKey) && PlayerPrefs::HasKey(kHeightKey))
        ApplyResolution(PlayerPrefs::GetInt(kWidthKey), PlayerPrefs::GetInt(kHeightKey));
}

// A 1080 x 2340 screen has the aspect 0.4615, so the factor is 0.5415 and the design size 584 x
// 1267, rounded down.
void FpsManager::ComputeDesignSize() {
    designWidth = static_cast<int32_t>(std::floor(floatScreen * static_cast<float>(Screen::Width())));
    designHeight = static_cast<int32_t>(std::floor(floatScreen * static_cast<float>(Screen::Height())));
}

void FpsManager::ApplyResolution(int32_t w, int32_t h) {
    Screen::SetResolution(w, h, true, kRefreshRate);
    if (!Screen::FullScreen()) Screen::SetFullScreen(true);
    Log::Info("FpsManager: resolution set to " + ToText(w) + " x " + ToText(h));
}

void FpsManager::IntiWidthHeight() {
    const float r = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // Exact comparison works because 9/16 is exactly representable as a float. Other shapes only
    // get their design size here; the resolution changes later, if the test fails.
    if (r != kPortrait916) {
        floatScreen = r + kDesignMargin;
        ComputeDesignSize();
        return;
    }
    // Stops a repeated reduction: 720 x 1280 becomes 405 x 720, which is again exactly 9:16 and
    // would otherwise shrink once more.
    if (IsFps) return;
    floatScreen = r;
    ComputeDesignSize();
    if (designWidth >= scwidth && designHeight >= scHight) return;
    ApplyResolution(designWidth, designHeight);
    IsFps = true;
}

void FpsManager::SetFpsCanTest() {
    if (PlayerDate::mPlayLevel == LimitLevel) {
        CurrentTime = 0.0f;
        // Keys are created only when absent, so playing this level again leaves the stored 1 of a
        // finished test in place.
        if (!PlayerPrefs::HasKey(kOverTestKey)) PlayerPrefs::SetInt(kOverTestKey, 0);
        if (!PlayerPrefs::HasKey(kChangeFpsKey)) PlayerPrefs::SetInt(kChangeFpsKey, 0);
        IsStartLevel = true;
    } else if (PlayerPrefs::HasKey(kOverTestKey)) {
        // A test still pending from an earlier battle or run goes on. CurrentTime is not reset
        // here, so a warm-up already served is not repeated.
        if (PlayerPrefs::GetInt(kOverTestKey) == 0) IsStartLevel = true;
    } else {
        IsStartLevel = false;
    }
}

void FpsManager::FpsUpdate() {
    ++i_Frames;
    const float now = Time::RealtimeSinceStartup();
    if (now > f_LastInterval + f_UpdateInterval) {
        // Divides by the real length of the interval: 15 frames in 0.51 seconds give 29.4.
        f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
        fps_Array[static_cast<size_t>(fpsIndex)] = f_Fps;
        // Wraps after the eighth sample, so the oldest is overwritten.
        fpsIndex = (fpsIndex + 1) % fpsArray;
        i_Frames = 0;
        f_LastInterval = now;
    }
}

bool FpsManager::BoolFps() {
    // Six samples of 30 and two unwritten ones give 180 / 8 = 22.5, which is below 24 and fails.
    for (float sample : fps_Array)
        totalFps += sample;
    averageFPS = totalFps / static_cast<float>(fpsArray);
    const float average = averageFPS;
    // The sum is a member, so without this reset the next call would add to the old total.
    totalFps = 0.0f;
    averageFPS = 0.0f;
    if (average < static_cast<float>(standardFps)) {
        OptimizeFps();
        return false;
    }
    return true;
}

void FpsManager::OptimizeFps() {
    // Zero means that no design size was computed in this run.
    if (designWidth <= 0 || designHeight <= 0) return;
    // Both sides must be below the size read at construction. A wide screen fails this, as its
    // aspect plus the margin exceeds 1 and enlarges the design size.
    if (designWidth < scwidth && designHeight < scHight) ApplyResolution(designWidth, designHeight);
}

void FpsManager::StopFPSTest() {
    // Acts only on a pending test, so later calls cannot judge or store again.
    if (!PlayerPrefs::HasKey(kOverTestKey) || PlayerPrefs::GetInt(kOverTestKey) != 0) return;
    IsStartLevel = false;
    PlayerPrefs::SetInt(kOverTestKey, 1);
    // Only a device that proved too slow keeps the design size for later starts; a fast one stays at
    // its native resolution.
    if (BoolFps()) return;
    if (designWidth <= 0 || designHeight <= 0 || designWidth > scwidth || designHeight > scHight) return;
    if (!PlayerPrefs::HasKey(kWidthKey)) PlayerPrefs::SetInt(kWidthKey, designWidth);
    if (!PlayerPrefs::HasKey(kHeightKey)) PlayerPrefs::SetInt(kHeightKey, designHeight);
}

// Longer side over shorter, so portrait and landscape give the same ratio: 1536 x 2048 and 2048 x
// 1536 are both 1.333.
float FpsManager::GetAspectRatio() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    return std::max(w, h) / std::min(w, h);
}

bool FpsManager::IspadResolution() const {
    const float ratio = GetAspectRatio();
    return ratio > kTabletLow && ratio < kTabletHigh;
}

void FpsManager::JudgeFpsPid() {
    if (!IspadResolution()) return;
    // For 1536 x 2048 the factor is 0.75 + 0.08 = 0.83 and the size 1274 x 1699.
    floatScreen = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) + kDesignMargin;
    ComputeDesignSize();
    ApplyResolution(designWidth, designHeight);
}
