/*
 * Turns a screen size into the scale of the canvas on the same object. The setters store a value,
 * clamped or defaulted where its range matters, and then go through Refresh so that the canvas
 * updates its root. ComputeScaleFactor only reads the stored settings and changes nothing.
 * LoadFields writes the same settings directly, without calling Refresh.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFields.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    Refresh();
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    referenceResolution_ = resolution;
    Refresh();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Mathf::Clamp01(match);
    Refresh();
}

// Zero, a negative number or NaN fails the comparison and becomes 1.
void CanvasScaler::SetScaleFactor(float factor) {
    scaleFactor_ = factor > 0.0f ? factor : 1.0f;
    Refresh();
}

// Does nothing on an object without a Canvas; the settings are kept all the same.
void CanvasScaler::Refresh() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->RefreshRoot();
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // Keeps the divisions and logarithms below away from zero and negative sizes.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    // A 1080 x 2400 screen with a 1080 x 1920 reference gives ratios 1 and 1.25: Expand returns 1,
    // Shrink 1.25.
    const float widthRatio = screenSize.x / referenceResolution_.x;
    const float heightRatio = screenSize.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return Mathf::Min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return Mathf::Max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Interpolating the exponents keeps a half-way match fair: twice as wide and half as tall gives 1.
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    // With ratios 2 and 1 and a match of 0.5 the exponents 1 and 0 meet at 0.5, so the factor is
    // about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
}

void CanvasScaler::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Script::LoadFields(fields, context);
    ReadEnumField(fields, "uiScaleMode", scaleMode_,
                  {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                   {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}},
                  context);
    ReadField(fields, "referenceResolution", referenceResolution_, context);
    ReadEnumField(fields, "screenMatchMode", matchMode_,
                  {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                   {"Expand", ScreenMatchMode::Expand},
                   {"Shrink", ScreenMatchMode::Shrink}},
                  context);
    if (ReadField(fields, "matchWidthOrHeight", match_, context)) match_ = Mathf::Clamp01(match_);
    ReadField(fields, "scaleFactor", scaleFactor_, context);
}

}  // namespace engine
