/*
 * Start opens the first window and sets the flag; each Update counts its frame before testing
 * whether the window is over.
 */
#include "framework/FpsCounter.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/GameMain.h"

using namespace engine;

namespace {

constexpr double kWindowSeconds = 1.0;

}  // namespace

void FpsCounter::Start() {
    bShow = true;
    frameStartTime = Time::RealtimePrecise();
}

void FpsCounter::Update() {
    ++frame;
    const double now = Time::RealtimePrecise();
    if (now - frameStartTime > kWindowSeconds) {
        // The count is not divided by the elapsed time: 61 frames in 1.02 seconds read as 61.
        fps = static_cast<float>(frame);
        frame = 0;
        frameStartTime = now;
    }
    if (GameMain::ShortcutsAllowed() && Input::GetKeyDown(KeyCode::F1)) bShow = !bShow;
}
