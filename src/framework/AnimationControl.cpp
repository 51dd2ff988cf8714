/*
 * Slides or scales pop-up panels onto the screen and off it again. A panel is handled as three
 * parts: the root that moves or scales, the mask image whose alpha fades, and the content object
 * whose scale of 1 or 0 shows or hides it. A show sets its starting pose at once and then starts
 * the tweens; a hide tweens first and collapses the content from a completion, so the exit stays
 * visible. The overshoot curves come from the constructor until LoadFields replaces them. The list
 * variant continues in a coroutine that staggers its items.
 */
#include "framework/AnimationControl.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

// Overshoots, then settles at 1: the shape scene data gives these curves; used until a scene sets them.
AnimationCurve DefaultOutBack() {
    // Keys are time and progress: at 70% of the time the value is 110% of the way. A 0.2 s slide
    // from -1080 to 0 passes 0, reaches about 108 at 0.14 s and comes back to 0.
    AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.7f, 1.1f);
    curve.AddKey(1.0f, 1.0f);
    return curve;
}

void ReadCurve(const nlohmann::json& fields, const char* key, AnimationCurve& out,
               const LoadContext& context) {
    // A missing key silently keeps the curve already in out. A value that does not parse keeps it
    // too, but logs a warning with the parser's reason.
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    std::string error;
    if (std::optional<AnimationCurve> curve = AnimationCurve::FromJson(*it, &error)) {
        out = std::move(*curve);
    } else {
        WarnField(context, key, "an animation curve (" + error + ")");
    }
}

void SetLocalScale(Transform* trans, float scale) {
    trans->SetLocalScale({scale, scale, scale});
}

}  // namespace

AnimationControl::AnimationControl()
    : outBackCurve(DefaultOutBack()), outBackCurve2(DefaultOutBack()), outBackCurve3(DefaultOutBack()) {}

void AnimationControl::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadCurve(fields, "outBackCurve", outBackCurve, context);
    ReadCurve(fields, "outBackCurve2", outBackCurve2, context);
    ReadCurve(fields, "outBackCurve3", outBackCurve3, context);
}

void AnimationControl::StartOnUtils(Routine routine) {
    // An inactive Utils is treated like a missing one, also when only a parent of it is switched
    // off; the routine then runs on this object.
    Utils* utils = Utils::Instance();
    if (utils != nullptr && utils->GetGameObject()->ActiveInHierarchy()) {
        utils->StartCoroutine(std::move(routine));
    } else {
        StartCoroutine(std::move(routine));
    }
}

void AnimationControl::P_ShowHidePanelRoot(bool isShow, Transform* Root_scale, Image* Img_mask,
                                           GameObject* ui_compoment, PanelAnimType animType,
                                           Action callBack) {
    // Only the first two styles take callBack. The other four have no parameter for it, so a
    // caller must not wait on it there.
    switch (animType) {
        case PanelAnimType::Panel_CenterScale:
            P_PanelCenterScale(isShow, Root_scale, Img_mask, ui_compoment, std::move(callBack));
            break;
        case PanelAnimType::Panel_LeftInLeftOut:
            P_PanelLeftInLeftOut(isShow, Root_scale, Img_mask, ui_compoment, std::move(callBack));
            break;
        case PanelAnimType::Panel_DownInRightOut:
            P_PanelDownInRightOut(isShow, Root_scale, Img_mask, ui_compoment);
            break;
        case PanelAnimType::Panel_UpInRightOut:
            P_PanelUpInRightOut(isShow, Root_scale, Img_mask, ui_compoment);
            break;
        case PanelAnimType::LeftInLeftOut:
            P_LeftInLeftOut(isShow, Root_scale, Img_mask, ui_compoment);
            break;
        case PanelAnimType::RighetInLeftOut:
            P_RightInLeftOut(isShow, Root_scale, Img_mask, ui_compoment);
            break;
    }
}

void AnimationControl::P_PanelCenterScale(bool isShow, Transform* Root_scale, Image* Img_mask,
                                          GameObject* ui_compoment, Action callBack) {
    if (isShow) {
        // The last hide may have left the content at 0, so it goes back to 1 before the root
        // grows. callBack hangs on the mask fade, which lasts the same 0.2 s as the scaling.
        SetLocalScale(ui_compoment->GetTransform(), 1.0f);
        SetLocalScale(Root_scale, 0.0f);
        Tweens::LocalScale(Root_scale, 1.0f, 0.2f).SetEase(Ease::OutBack);
        Tweens::Alpha(Img_mask, 0.6f, 0.2f).OnComplete([callBack] {
            if (callBack) callBack();
        });
        return;
    }
    Tweens::LocalScale(Root_scale, 0.0f, 0.2f);
    // The panel may be destroyed while the tweens run, so the completion holds Refs and tests them
    // before use; callBack runs either way.
    const Ref<Transform> root(Root_scale);
    const Ref<GameObject> content(ui_compoment);
    Tweens::Alpha(Img_mask, 0.0f, 0.2f).OnComplete([root, content, callBack] {
        if (root) SetLocalScale(root.Get(), 0.0f);
        if (content) SetLocalScale(content->GetTransform(), 0.0f);
        if (callBack) callBack();
    });
}

namespace {

// A whole screen in the local units of `t` (its parent's space): panels slide by whole screens, and
// a canvas scaled to a screen of fewer pixels than its reference (the lowered resolution) has more
// units than the screen has pixels.
float ScreenWidthFor(const Transform* t) {
    // Local positions are measured in the parent's space, so the parent's scale counts and not
    // that of t, which the tweens change. A 540 pixel wide screen under a parent scale of 0.5
    // gives 1080 units. With no parent, or a scale of 0 or less, one unit is one pixel, which also
    // avoids a division by zero.
    const Transform* parent = t != nullptr ? t->Parent() : nullptr;
    const float scale = parent != nullptr ? parent->LossyScale().x : 1.0f;
    return static_cast<float>(Screen::Width()) / (scale > 0.0f ? scale : 1.0f);
}

float ScreenHeightFor(const Transform* t) {
    const Transform* parent = t != nullptr ? t->Parent() : nullptr;
    const float scale = parent != nullptr ? parent->LossyScale().y : 1.0f;
    return static_cast<float>(Screen::Height()) / (scale > 0.0f ? scale : 1.0f);
}

}  // namespace

void AnimationControl::P_PanelLeftInLeftOut(bool isShow, Transform* Root_scale, Image* Img_mask,
                                            GameObject* ui_compoment, Action callBack) {
    const float w = ScreenWidthFor(Root_scale);
    const Ref<Transform> root(Root_scale);
    const Ref<GameObject> content(ui_compoment);
    if (isShow) {
        Tweens::Alpha(Img_mask, 0.6f, 0.2f);
        // The root starts one screen to the left at half size, then slides and grows together.
        // callBack is tied to the growth in this show branch; the hide branch does not run it.
        Root_scale->SetLocalPosition({-w, 0.0f, 0.0f});
        SetLocalScale(ui_compoment->GetTransform(), 1.0f);
        Tweens::LocalPositionX(Root_scale, 0.0f, 0.2f).SetEase(outBackCurve3);
        SetLocalScale(Root_scale, 0.5f);
        Tweens::LocalPositionY(Root_scale, 0.0f, 0.2f).SetEase(outBackCurve);
        Tweens::LocalScale(Root_scale, 1.0f, 0.2f).SetEase(Ease::InQuad).OnComplete([callBack] {
            if (callBack) callBack();
        });
        return;
    }
    // The content collapses only when the slide has ended, or the exit would be cut off. The root
    // stays at -w, which the next show overwrites.
    Tweens::LocalPositionX(Root_scale, -w, 0.3f).SetEase(Ease::InBack).OnComplete([root, content] {
        if (content) SetLocalScale(content->GetTransform(), 0.0f);
        if (root) SetLocalScale(root.Get(), 1.0f);
    });
    Tweens::Alpha(Img_mask, 0.0f, 0.2f);
}

namespace {

// Styles 2 and 3: in from below or above, out to the right.
void VerticalInRightOut(bool isShow, float startY, Transform* Root_scale, Image* Img_mask,
                        GameObject* ui_compoment) {
    if (isShow) {
        // The last hide left the root one screen to the right and the tween below moves only Y, so
        // X must be reset here or the panel would arrive off screen.
        Root_scale->SetLocalPosition({0.0f, startY, 0.0f});
        SetLocalScale(ui_compoment->GetTransform(), 1.0f);
        Tweens::LocalPositionY(Root_scale, 0.0f, 0.3f).SetEase(Ease::InQuart);
        Tweens::Alpha(Img_mask, 0.6f, 0.3f);
        return;
    }
    const Ref<Transform> root(Root_scale);
    const Ref<GameObject> content(ui_compoment);
    Tweens::LocalPositionX(Root_scale, ScreenWidthFor(Root_scale), 0.3f)
        .SetEase(Ease::InBack)
        .OnComplete([root, content] {
            if (content) SetLocalScale(content->GetTransform(), 0.0f);
            if (root) SetLocalScale(root.Get(), 1.0f);
        });
    Tweens::Alpha(Img_mask, 0.0f, 0.3f);
}

// Styles 4 and 5: in from one side with a full mask, out to the same side; the mask keeps its alpha.
void SideInSideOut(bool isShow, float sideX, Transform* Root_scale, Image* Img_mask,
                   GameObject* ui_compoment) {
    if (isShow) {
        Tweens::Alpha(Img_mask, 1.0f, 0.2f);
        // Root_scale's own scale is not written in this style, so the panel appears at whatever
        // scale it already has.
        Root_scale->SetLocalPosition({sideX, 0.0f, 0.0f});
        SetLocalScale(ui_compoment->GetTransform(), 1.0f);
        Tweens::LocalPositionX(Root_scale, 0.0f, 0.2f);
        Tweens::LocalPositionY(Root_scale, 0.0f, 0.2f);
        return;
    }
    const Ref<GameObject> content(ui_compoment);
    Tweens::LocalPositionX(Root_scale, sideX, 0.2f).SetEase(Ease::InBack).OnComplete([content] {
        if (content) SetLocalScale(content->GetTransform(), 0.0f);
    });
}

}  // namespace

void AnimationControl::P_PanelDownInRightOut(bool isShow, Transform* Root_scale, Image* Img_mask,
                                             GameObject* ui_compoment) {
    // On a screen 1920 units high the start is -1820, 100 units short of a whole screen below the
    // rest position.
    VerticalInRightOut(isShow, 100.0f - ScreenHeightFor(Root_scale), Root_scale, Img_mask, ui_compoment);
}

void AnimationControl::P_PanelUpInRightOut(bool isShow, Transform* Root_scale, Image* Img_mask,
                                           GameObject* ui_compoment) {
    // With the same 1920 units the start is 2020, 100 units more than a whole screen above.
    VerticalInRightOut(isShow, ScreenHeightFor(Root_scale) + 100.0f, Root_scale, Img_mask, ui_compoment);
}

void AnimationControl::P_LeftInLeftOut(bool isShow, Transform* Root_scale, Image* Img_mask,
                                       GameObject* ui_compoment) {
    // The sign picks the side for both entry and exit: a width of 1080 gives -1080 here and 1080
    // in P_RightInLeftOut.
    SideInSideOut(isShow, -ScreenWidthFor(Root_scale), Root_scale, Img_mask, ui_compoment);
}

void AnimationControl::P_RightInLeftOut(bool isShow, Transform* Root_scale, Image* Img_mask,
                                        GameObject* ui_compoment) {
    SideInSideOut(isShow, ScreenWidthFor(Root_scale), Root_scale, Img_mask, ui_compoment);
}

void AnimationControl::P_PanelLeftInLeftOutWithScale(bool isShow, Transform* Root_scale,
                                                     const std::vector<Transform*>& Trans, Image* Img_mask,
                                                     GameObject* ui_compoment, Action callBack) {
    const float w = ScreenWidthFor(Root_scale);
    if (!isShow) {
        const Ref<Transform> root(Root_scale);
        const Ref<GameObject> content(ui_compoment);
        Tweens::LocalPositionX(Root_scale, -w, 0.3f).SetEase(Ease::InBack).OnComplete([root, content] {
            if (content) SetLocalScale(content->GetTransform(), 0.0f);
            if (root) SetLocalScale(root.Get(), 1.0f);
        });
        Tweens::Alpha(Img_mask, 0.0f, 0.2f);
        return;
    }
    Tweens::Alpha(Img_mask, 0.6f, 0.2f);
    SetLocalScale(ui_compoment->GetTransform(), 1.0f);
    std::vector<Ref<Transform>> list;
    for (size_t i = 0; i < Trans.size(); ++i) {
        Transform* item = Trans[i];
        const Vector3 p = item->LocalPosition();
        // Only X changes, so the items keep their rows. The first one also gets a Y scale of 0.1,
        // to be opened to 1 after its slide.
        item->SetLocalPosition({-w, p.y, p.z});
        if (i == 0) {
            const Vector3 s = item->LocalScale();
            item->SetLocalScale({s.x, 0.1f, s.z});
        }
        list.emplace_back(item);
    }
    // A hide leaves the root at -w; it returns to zero without a tween, so the sliding is done by
    // the items alone.
    Root_scale->SetLocalPosition(Vector3::Zero());
    // The list must hold at least one item: the first leads, and the others follow from its
    // completion.
    Transform* first = Trans.front();
    const Ref<Transform> firstRef(first);
    const Ref<AnimationControl> self(this);
    // Three stages hand over to each other: a 0.2 s slide, a 0.2 s unfold, then the routine for
    // the remaining items. If the first item is gone after its slide, or this object is gone after
    // the unfold, the chain stops and callBack does not run.
    Tweens::PositionX(first, 0.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([firstRef, self, list, callBack] {
        if (!firstRef) return;
        Tweens::LocalScaleY(firstRef.Get(), 1.0f, 0.2f)
            .SetEase(Ease::OutBack)
            .OnComplete([self, list, callBack] {
                if (self) self->StartCoroutine(self->IE_LeftOutWithScale(list, callBack));
            });
    });
}

Routine AnimationControl::IE_LeftOutWithScale(std::vector<Ref<Transform>> Trans, Action callBack) {
    // Index 0 has already arrived. Slides start 0.1 s apart but last 0.3 s, so callBack runs
    // before the last ones land: with four items they start at 0, 0.1 and 0.2 s, callBack comes at
    // about 0.3 s and the last landing at 0.5 s. A destroyed item still uses up its 0.1 s.
    for (size_t i = 1; i < Trans.size(); ++i) {
        if (Trans[i]) Tweens::PositionX(Trans[i].Get(), 0.0f, 0.3f).SetEase(Ease::OutBack);
        co_await WaitForSeconds(0.1f);
    }
    if (callBack) callBack();
}
