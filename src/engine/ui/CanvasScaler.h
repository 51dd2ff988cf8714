#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Script.h"

namespace engine {

// How big the UI of a root canvas is on a screen of any size. With ScaleWithScreenSize the canvas is
// laid out at the reference resolution and scaled so that its width, its height or something between
// fits the screen; ConstantPixelSize uses a fixed factor.
class CanvasScaler : public Script {
    LANEKEEP_COMPONENT(CanvasScaler)

public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler& other) = default;

    ScaleMode UiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode);
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& resolution);
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height; between, the factor is interpolated in log2 space.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // The factor of ConstantPixelSize.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);

    // The canvas scale on a screen of this size (pixels).
    float ComputeScaleFactor(const Vector2& screenSize) const;

    // "uiScaleMode" ("ConstantPixelSize", "ScaleWithScreenSize"), "referenceResolution" [w, h],
    // "screenMatchMode" ("MatchWidthOrHeight", "Expand", "Shrink"), "matchWidthOrHeight", "scaleFactor".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    void Refresh();

    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
