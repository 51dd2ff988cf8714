#pragma once

#include <cstdint>

#include "engine/scene/Script.h"

namespace engine {

// What the layout system asks of an object's components. A layout pass first lets every element
// compute its sizes (children before parents), then lets controllers set sizes and positions (parents
// before children), the horizontal axis before the vertical one, so a text's height can follow the
// width its layout gave it.

// Something with minimum, preferred and flexible sizes. A negative value means "no opinion"; among the
// elements of one object the highest priority that has an opinion wins, the largest value among equals.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0.0f; }
    virtual float PreferredWidth() const { return 0.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return 0.0f; }
    virtual float PreferredHeight() const { return 0.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int32_t LayoutPriority() const { return 0; }
};

// Sets rect sizes and positions: of its children (layout groups) or of its own object (fitters).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};
class ILayoutSelfController : public ILayoutController {};

// An object whose layout element says so is left alone by its parent's layout group.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

// Sizes set by hand for the layout group of the parent, over what the object's other elements say.
class LayoutElement : public Script, public ILayoutElement, public ILayoutIgnorer {
    LANEKEEP_COMPONENT(LayoutElement)

public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement& other) = default;

    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float value);
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float value);
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value);
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value);
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value);
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value);
    int32_t LayoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int32_t value);

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // "ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
    // "flexibleHeight", "layoutPriority".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    void SetDirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int32_t layoutPriority_ = 1;
};

}  // namespace engine
