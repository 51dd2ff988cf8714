#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Script.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;
class Transform;

// The colours a colour-tint transition fades its target graphic to, per state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// Base of the UI controls the pointer works (buttons, toggles, dropdowns, scrollbars): interactable or
// not (canvas groups above can veto), a visual state (normal, highlighted, pressed, disabled) and a
// transition that shows it: a colour tint of the target graphic or a scale of the target's transform.
class Selectable : public Script,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, Scale };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable itself and under canvas groups that allow it.
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    // The scale transition: the target's scale when pressed (and highlighted), as a factor of its rest
    // scale, reached over `scaleDuration` seconds of unscaled time.
    float PressedScale() const { return pressedScale_; }
    void SetPressedScale(float scale) { pressedScale_ = scale; }
    float HighlightedScale() const { return highlightedScale_; }
    void SetHighlightedScale(float scale) { highlightedScale_ = scale; }
    float ScaleDuration() const { return scaleDuration_; }
    void SetScaleDuration(float seconds) { scaleDuration_ = seconds; }

    // The graphic the transitions act on; the graphic on the same object unless set (or named in the
    // file by a path below this object).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    SelectionState CurrentSelectionState() const { return state_; }
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const RefRemap& remap) override;
    // "interactable", "transition" ("None", "ColorTint", "Scale"), "colors" ({"normalColor", ...,
    // "colorMultiplier", "fadeDuration"}), "pressedScale", "highlightedScale", "scaleDuration",
    // "targetGraphic" (a path below this object, "" for itself).
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    // Moves the visuals to the current state (instantly when asked).
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);

private:
    Transform* ScaleTarget() const;
    SelectionState ComputeState() const;

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    float pressedScale_ = 0.92f;
    float highlightedScale_ = 1.0f;
    float scaleDuration_ = 0.08f;
    mutable Ref<Graphic> targetGraphic_;
    std::string targetGraphicPath_;
    bool targetGraphicSet_ = false;

    SelectionState state_ = SelectionState::Normal;
    bool pressed_ = false;
    bool hovered_ = false;
    bool groupsAllowedLastFrame_ = true;
    // Scale transition: the rest scale and the factor being approached.
    Vector3 restScale_ = Vector3::One();
    bool restScaleKnown_ = false;
    float scaleFrom_ = 1.0f;
    float scaleTo_ = 1.0f;
    float scaleCurrent_ = 1.0f;
    float scaleElapsed_ = 0.0f;
};

}  // namespace engine
