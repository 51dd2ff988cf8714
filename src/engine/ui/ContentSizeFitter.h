#pragma once

#include "engine/scene/Script.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// Sizes its own rect to the minimum or preferred size of the layout elements on the same object (a text
// that grows with its words, a list that grows with its rows).
class ContentSizeFitter : public Script, public ILayoutSelfController {
    LANEKEEP_COMPONENT(ContentSizeFitter)

public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter& other) = default;

    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // "horizontalFit", "verticalFit": "Unconstrained", "MinSize" or "PreferredSize".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    void Fit(int axis);
    void SetDirty();

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
