/*
 * Combines pointer flags, the control's own interactable flag and its canvas groups into one
 * state, and shows that state as a colour tint or a scale. Pointer handlers and setters end in
 * EvaluateAndTransition, which computes the state and passes it to DoStateTransition. A colour
 * fade is handed to the graphic, while a scale change is only started there and then advanced by
 * Update. Update also polls the canvas groups, so a change in them is noticed on the next frame.
 * OnDisable drops the pointer flags and restores the resting look.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFields.h"

namespace engine {

// Only settings are copied. Pressed and hovered flags and a running scale animation stay with the
// original, so copying a control that is held down does not carry the press over.
Selectable::Selectable(const Selectable& other)
    : Script(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      interactable_(other.interactable_),
      transition_(other.transition_),
      colors_(other.colors_),
      pressedScale_(other.pressedScale_),
      highlightedScale_(other.highlightedScale_),
      scaleDuration_(other.scaleDuration_),
      targetGraphic_(other.targetGraphic_),
      targetGraphicPath_(other.targetGraphicPath_),
      targetGraphicSet_(other.targetGraphicSet_) {}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void Selectable::SetTransition(Transition transition) {
    transition_ = transition;
    // A changed setting is shown at once; fades are kept for changes of state.
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    EvaluateAndTransition(true);
}

// Tries the stored reference, then the path, then a graphic on this object. The last one is not
// stored, so a path that finds nothing yet is searched again on later calls.
Graphic* Selectable::TargetGraphic() const {
    if (Graphic* graphic = targetGraphic_.Get()) return graphic;
    if (!targetGraphicPath_.empty() && GetTransform() != nullptr) {
        Transform* found = GetTransform()->Find(targetGraphicPath_);
        Graphic* graphic = found != nullptr ? found->GetGameObject()->GetComponent<Graphic>() : nullptr;
        targetGraphic_ = Ref<Graphic>(graphic);
        if (graphic != nullptr) return graphic;
    }
    return GetGameObject() != nullptr ? GetGameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = Ref<Graphic>(graphic);
    targetGraphicPath_.clear();
    // Records whether a target was chosen explicitly, which ScaleTarget needs because
    // TargetGraphic falls back to this object's graphic and cannot tell the two cases apart.
    targetGraphicSet_ = graphic != nullptr;
    EvaluateAndTransition(true);
}

Transform* Selectable::ScaleTarget() const {
    if (targetGraphicSet_) {
        if (Graphic* graphic = TargetGraphic()) return graphic->GetTransform();
    }
    return GetTransform();
}

Selectable::SelectionState Selectable::ComputeState() const {
    // The order is the priority: disabled hides a press, and a press hides hovering. A control
    // held down while the pointer slides off therefore still looks pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    // Changes made while inactive are not lost, since OnEnable evaluates the state again.
    if (!IsActiveAndEnabled()) return;
    state_ = ComputeState();
    DoStateTransition(state_, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition_) {
        case Transition::None:
            return;
        case Transition::ColorTint: {
            Graphic* graphic = TargetGraphic();
            if (graphic == nullptr) return;
            Color color = colors_.normalColor;
            switch (state) {
                case SelectionState::Normal:
                    break;
                case SelectionState::Highlighted:
                    color = colors_.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    color = colors_.pressedColor;
                    break;
                case SelectionState::Selected:
                    color = colors_.selectedColor;
                    break;
                case SelectionState::Disabled:
                    color = colors_.disabledColor;
                    break;
            }
            graphic->CrossFadeColor(color * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration,
                                    true, true);
            return;
        }
        case Transition::Scale: {
            Transform* target = ScaleTarget();
            if (target == nullptr) return;
            const float wanted = state == SelectionState::Pressed       ? pressedScale_
                                 : state == SelectionState::Highlighted ? highlightedScale_
                                                                        : 1.0f;
            // The resting scale is captured only on leaving rest. Capturing it again in
            // mid-animation would compound the factors: a rest of 1 pressed to 0.9 would be read
            // as a rest of 0.9 and then shrink to 0.81.
            if (!restScaleKnown_) {
                if (wanted == 1.0f) return;  // at rest and staying there: leave the scale to others
                restScale_ = target->LocalScale();
                restScaleKnown_ = true;
                scaleCurrent_ = 1.0f;
            }
            // Starts from the factor reached so far, so an interrupted animation does not jump:
            // released at 0.95 on the way to 0.9, it grows from 0.95 back to 1 over a full
            // scaleDuration_.
            scaleFrom_ = scaleCurrent_;
            scaleTo_ = wanted;
            scaleElapsed_ = 0.0f;
            if (instant || scaleDuration_ <= 0.0f) {
                scaleCurrent_ = wanted;
                target->SetLocalScale(restScale_ * wanted);
                // Back at rest, the captured scale is forgotten, so other code may change the
                // scale and the next press captures it afresh.
                if (wanted == 1.0f) restScaleKnown_ = false;
            }
            return;
        }
    }
}

void Selectable::Update() {
    const bool allowed = CanvasGroup::EffectOn(GetGameObject()).interactable;
    // Only a flip of the groups' permission starts a transition; evaluating on every frame would
    // keep restarting the fade.
    if (allowed != groupsAllowedLastFrame_) {
        groupsAllowedLastFrame_ = allowed;
        EvaluateAndTransition(false);
    }
    if (transition_ != Transition::Scale || !restScaleKnown_) return;
    Transform* target = ScaleTarget();
    if (target == nullptr) return;
    // Unscaled time keeps the animation running while game time is paused.
    scaleElapsed_ += Time::UnscaledDeltaTime();
    const float t = scaleDuration_ > 0.0f ? Mathf::Clamp01(scaleElapsed_ / scaleDuration_) : 1.0f;
    scaleCurrent_ = Mathf::Lerp(scaleFrom_, scaleTo_, t);
    // While the target factor is not 1 this goes on every frame, even after the animation ends, so
    // a scale set from elsewhere during a press is overwritten.
    target->SetLocalScale(restScale_ * scaleCurrent_);
    if (t >= 1.0f && scaleTo_ == 1.0f) restScaleKnown_ = false;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Recorded even when the control is not interactable; ComputeState hides it then, and it shows
    // if the control becomes interactable while still held.
    pressed_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // The hover flag is left alone, so a release over the control leads to Highlighted rather than
    // Normal.
    pressed_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    hovered_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    hovered_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnEnable() {
    // Taken before the first Update, which would otherwise see a stale value as a change and start
    // a second transition.
    groupsAllowedLastFrame_ = CanvasGroup::EffectOn(GetGameObject()).interactable;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // A release or exit may not be delivered while disabled, and a leftover flag would show the
    // control as pressed or hovered when it is enabled again.
    pressed_ = false;
    hovered_ = false;
    state_ = SelectionState::Normal;
    // The resting look is set directly, because EvaluateAndTransition does nothing for an inactive
    // component and could choose the disabled colour.
    if (transition_ == Transition::ColorTint) {
        if (Graphic* graphic = TargetGraphic())
            graphic->CrossFadeColor(colors_.normalColor, 0.0f, true, true);
    } else if (transition_ == Transition::Scale && restScaleKnown_) {
        if (Transform* target = ScaleTarget()) target->SetLocalScale(restScale_);
        restScaleKnown_ = false;
        scaleCurrent_ = 1.0f;
    }
}

void Selectable::RemapReferences(const RefRemap& remap) {
    remap.Apply(targetGraphic_);
}

void Selectable::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    ReadField(fields, "interactable", interactable_, context);
    ReadEnumField(
        fields, "transition", transition_,
        {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"Scale", Transition::Scale}},
        context);
    if (auto it = fields.find("colors"); it != fields.end()) {
        // A value of the wrong kind is reported and the current colours stay.
        if (!it->is_object()) {
            WarnField(context, "colors", "an object of state colours");
        } else {
            ReadField(*it, "normalColor", colors_.normalColor, context);
            ReadField(*it, "highlightedColor", colors_.highlightedColor, context);
            ReadField(*it, "pressedColor", colors_.pressedColor, context);
            ReadField(*it, "selectedColor", colors_.selectedColor, context);
            ReadField(*it, "disabledColor", colors_.disabledColor, context);
            ReadField(*it, "colorMultiplier", colors_.colorMultiplier, context);
            ReadField(*it, "fadeDuration", colors_.fadeDuration, context);
        }
    }
    ReadField(fields, "pressedScale", pressedScale_, context);
    ReadField(fields, "highlightedScale", highlightedScale_, context);
    ReadField(fields, "scaleDuration", scaleDuration_, context);
    if (ReadField(fields, "targetGraphic", targetGraphicPath_, context)) {
        // A path counts as an explicit target even before it is resolved. Dropping the stored
        // reference makes TargetGraphic look up the new path.
        targetGraphicSet_ = true;
        targetGraphic_.Reset();
    }
}

}  // namespace engine
