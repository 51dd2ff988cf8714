/*
 * Measures the screen once at Start, compares its aspect with the reference aspect and gives the
 * canvas scaler a match value of 0 for width or 1 for height. The field adjustor carries the
 * decision from the first step to the second.
 */
#include "framework/CameraAdptio.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// One device reports a width of 2001 for its 2436 x 1125 screen.
constexpr int32_t kMisreportedWidth = 2001;
constexpr float kMisreportedTrueWidth = 2436.0f;
constexpr float kMisreportedTrueHeight = 1125.0f;
// A screen whose interface fits better by its height although the ratio test says width.
constexpr int32_t kHeightFitWidth = 2689;
constexpr int32_t kHeightFitHeight = 1242;

}  // namespace

void CameraAdptio::Start() {
    if (Screen::Width() == kMisreportedWidth) {
        device_width = kMisreportedTrueWidth;
        device_height = kMisreportedTrueHeight;
    } else {
        device_width = static_cast<float>(Screen::Width());
        device_height = static_cast<float>(Screen::Height());
    }
    const float standardAspect = standard_width / standard_height;
    const float deviceAspect = device_width / device_height;
    // A 1536 x 2048 screen has an aspect of 0.75, so adjustor becomes 1.778 / 0.75, about 2.37; a
    // 2436 x 1125 screen, at about 2.17, leaves it at 0.
    if (deviceAspect < standardAspect) adjustor = standardAspect / deviceAspect;
    if (Screen::Width() == kHeightFitWidth && Screen::Height() == kHeightFitHeight) adjustor = 0.0f;

    sclaer = Ref<CanvasScaler>(GetComponent<CanvasScaler>());
    if (!sclaer) {
        Log::Warning("CameraAdptio: '" + GetGameObject()->Name() +
                     "' has no canvas scaler; the canvas keeps its fit");
        return;
    }
    // Just zero or not zero counts here; the size of the ratio does not change the fit.
    sclaer->SetMatchWidthOrHeight(adjustor == 0.0f ? 1.0f : 0.0f);
}
