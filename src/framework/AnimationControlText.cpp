/*
 * Plays the short effects on currency counters, floating texts, hints and icons. A floating text
 * rises by a tween and is then faded and switched off by a static routine, which StartOnUtils can
 * run beyond the life of this object. Counters instead change their text step by step in a
 * coroutine, either on digit strings or on floats. Later stages hang on the completion of earlier
 * ones and test their Refs first, so a destroyed target ends its effect quietly.
 */
#include <cmath>
#include <optional>
#include <string>

#include "battle/GameModeManager.h"
#include "board/CoinUnit.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/AnimationControl.h"

using namespace engine;

namespace {

void SetLocalScale(Transform* trans, float scale) {
    trans->SetLocalScale({scale, scale, scale});
}

// The power text of the board model (NewCompositeManager.GetPowerTxtShow) is not in the build yet: the
// whole number stands in for it.
std::string PowerText(float power) {
    Log::Debug("AnimationControl: NewCompositeManager.GetPowerTxtShow missing; shows the whole number");
    return std::to_string(static_cast<int64_t>(power));
}

// a + b or a - b on digit amounts; a subtraction that would go below zero has no result, held as the
// empty text (which the unit text shows as empty).
std::string Step(const std::string& a, const std::string& b, bool isAdd) {
    if (isAdd) return CoinUnit::GetStringAdd(a, b);
    const std::optional<DigitAmount> rest = CoinUnit::GetStringSub(a, b);
    return rest ? *rest : std::string();
}

}  // namespace

void AnimationControl::AddCoinsAni(Transform* trans, Action callBack) {
    Tweens::LocalScale(trans, 1.1f, 0.15f);
    const Ref<Transform> ref(trans);
    // The second stage hangs on the Y tween, which lasts the same 0.15 s as the scaling above.
    // callBack comes after 0.15 + 0.2 = 0.35 s and is dropped if trans is gone by the second
    // stage.
    Tweens::LocalScaleY(trans, 0.8f, 0.15f).OnComplete([ref, callBack] {
        if (!ref) return;
        Tweens::LocalScaleX(ref.Get(), 1.0f, 0.2f).SetEase(Ease::OutBack);
        Tweens::LocalScaleY(ref.Get(), 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([callBack] {
            if (callBack) callBack();
        });
    });
}

void AnimationControl::AddCoinsTxtAnim(Text* txtTrans, Action callBack, float offsetY) {
    txtTrans->GetGameObject()->SetActive(true);
    Transform* trans = txtTrans->GetTransform();
    // Position and colour are read before the text is changed, and WaitToHideTxt puts them back at
    // the end. Call this on a text at rest: values read in the middle of a rise would become its
    // new resting state.
    const Vector3 pos = trans->Position();
    const Color color = txtTrans->GetColor();
    txtTrans->SetColor(Color::White());
    const Ref<Text> text(txtTrans);
    const Ref<AnimationControl> self(this);
    Tweens::PositionY(trans, pos.y + offsetY, 0.6f)
        .SetEase(Ease::OutCubic)
        .OnComplete([self, text, pos, color, callBack] {
            // callBack runs at the top of the rise, while the text is still visible; the fade of
            // 0.4 s follows.
            if (callBack) callBack();
            if (self && text) self->StartOnUtils(WaitToHideTxt(text, pos, color));
        });
    Tweens::Alpha(txtTrans, 1.0f, 0.1f);
}

Routine AnimationControl::WaitToHideTxt(Ref<Text> txtTrans, Vector3 pos, Color color) {
    co_await NextFrame();
    if (!txtTrans) co_return;
    Tweens::Alpha(txtTrans.Get(), 0.0f, 0.4f).OnComplete([txtTrans, pos, color] {
        if (!txtTrans) return;
        // The text is put back while it has faded out and then switched off, so the next
        // AddCoinsTxtAnim starts from the same place and colour.
        txtTrans->GetTransform()->SetPosition(pos);
        txtTrans->SetColor(color);
        txtTrans->GetGameObject()->SetActive(false);
    });
}

void AnimationControl::P_HintTransAnim(Text* txt, float startPosY, float floatY, float timer,
                                       Action /*callBack*/) {
    Transform* trans = txt->GetTransform();
    const Vector3 p = trans->Position();
    // Y comes from startPosY and not from the text, so repeated hints start at the same height
    // although the fade leaves the text elsewhere.
    trans->SetPosition({p.x, startPosY, p.z});
    txt->SetColor(Color::Red());
    txt->GetGameObject()->SetActive(true);
    const Ref<Text> text(txt);
    const Ref<AnimationControl> self(this);
    Tweens::PositionY(trans, startPosY + floatY, timer).OnComplete([self, text, startPosY] {
        if (self && text) self->StartOnUtils(WaitToHideP_HintTransAnim(text, startPosY));
    });
}

Routine AnimationControl::WaitToHideP_HintTransAnim(Ref<Text> txt, float startPosY) {
    co_await NextFrame();
    if (!txt) co_return;
    Tweens::Alpha(txt.Get(), 0.0f, 0.3f).OnComplete([txt] {
        if (txt) txt->GetGameObject()->SetActive(false);
    });
    // The goal counts from startPosY, not from the height reached: with startPosY 1 and floatY 3
    // the text rises to 4 and drifts back to 3 while it fades.
    Tweens::PositionY(txt->GetTransform(), startPosY + 2.0f, 0.3f);
}

void AnimationControl::P_TextContentUpAnimStr(Text* textStr, bool isAdd, const std::string& startCount,
                                              const std::string& growCount, Action callBack) {
    // A fifth of the growth, truncated: times 2, last digit dropped.
    const std::string intervalStr = CoinUnit::GetStringMultiplyDecimal(growCount, "2", 1);
    Camera* camera = Camera::Main();
    const Vector3 at = camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero();
    GameModeManager::m_Instance()->PlayAudio("soure_daliangjinbi", at, false, false, 1.0f);
    StartCoroutine(
        WaitToP_TextContentUpAnimIe(textStr, isAdd, startCount, intervalStr, growCount, std::move(callBack)));
}

Routine AnimationControl::WaitToP_TextContentUpAnimIe(Ref<Text> textStr, bool isAdd, std::string startCount,
                                                      std::string intervalStr, std::string growCount,
                                                      Action callBack) {
    // The first change shows after 0.5 s and callBack runs after about 0.9 s. From 1300, taking
    // away 1234, the text shows 1054, 808, 562, 316 and 70, then the exact 66. A destroyed text
    // does not stop the timing or callBack.
    co_await WaitForSeconds(0.5f);
    std::string tempStr = startCount;
    for (int i = 0; i < 5; ++i) {
        tempStr = Step(tempStr, intervalStr, isAdd);
        if (textStr) textStr->SetText(CoinUnit::UnitConversion(tempStr, true));
        co_await WaitForSeconds(0.08f);
    }
    // The exact result, so the truncated steps never show in the final text.
    if (textStr) textStr->SetText(CoinUnit::UnitConversion(Step(startCount, growCount, isAdd), true));
    if (callBack) callBack();
}

void AnimationControl::P_TextContentUpAnimInt(Text* textStr, float startCount, float endCount,
                                              Action callBack) {
    // A growth of 57 gives steps of 5. A growth of 4 would give 0.4, which truncates to 0 and
    // would keep the loop from advancing, so the step is raised to 1 first.
    const float interval = std::trunc(std::max((endCount - startCount) / 10.0f, 1.0f));
    StartCoroutine(IE_P_TextContentUpAnimInt(textStr, startCount, endCount, interval, std::move(callBack)));
}

Routine AnimationControl::IE_P_TextContentUpAnimInt(Ref<Text> textStr, float startCount, float endCount,
                                                    float interval, Action callBack) {
    // If endCount is not above startCount the loop is skipped: the text stays as it is and
    // callBack runs at once.
    while (startCount < endCount) {
        startCount += interval;
        if (textStr) textStr->SetText(PowerText(startCount));
        co_await WaitForSeconds(0.04f);
    }
    if (callBack) callBack();
}

void AnimationControl::P_ShowHintInfoAnim(GameObject* bg) {
    // A hint in progress is not restarted.
    if (bg->ActiveSelf()) return;
    // The active state doubles as the busy flag: it is set here and cleared by the last tween,
    // about 1.7 s later. Position and scale are reset because the previous run ended 60 units
    // higher with a Y scale of 0.
    bg->SetActive(true);
    Transform* trans = bg->GetTransform();
    trans->SetLocalPosition(Vector3::Zero());
    SetLocalScale(trans, 0.0f);
    const Ref<GameObject> ref(bg);
    Tweens::LocalScale(trans, 1.0f, 0.3f).SetEase(Ease::OutBack).OnComplete([ref] {
        if (!ref) return;
        Transform* t = ref->GetTransform();
        Tweens::LocalPositionY(t, t->LocalPosition().y + 60.0f, 1.0f).OnComplete([ref] {
            if (!ref) return;
            Tweens::LocalScaleY(ref->GetTransform(), 0.0f, 0.4f).OnComplete([ref] {
                if (ref) ref->SetActive(false);
            });
        });
    });
}

void AnimationControl::P_LargenAnimTwo(Transform* trans, Transform* trans1, Action callBack) {
    const Ref<Transform> ref(trans);
    Tweens::LocalScale(trans, 1.1f, 0.15f).OnComplete([ref] {
        if (ref) Tweens::LocalScale(ref.Get(), 1.0f, 0.15f).SetEase(Ease::OutBack);
    });
    // The routine runs alongside the pulse of trans and reaches trans1 after 0.13 s, just before
    // trans has finished its 0.15 s growth.
    StartCoroutine(wait(trans, trans1, std::move(callBack)));
}

Routine AnimationControl::wait(Ref<Transform> /*trans*/, Ref<Transform> trans1, Action callBack) {
    co_await WaitForSeconds(0.13f);
    // callBack runs before the pulse of trans1 and does not depend on it; trans1 is tested
    // afterwards because the callback may have destroyed it.
    if (callBack) callBack();
    if (!trans1) co_return;
    // Two beats of 0.1 s legs, 2, 0.8, 2 and back to 1, take 0.4 s in all.
    Tweens::LocalScale(trans1.Get(), 2.0f, 0.1f).OnComplete([trans1] {
        if (!trans1) return;
        Tweens::LocalScale(trans1.Get(), 0.8f, 0.1f).OnComplete([trans1] {
            if (!trans1) return;
            Tweens::LocalScale(trans1.Get(), 2.0f, 0.1f).OnComplete([trans1] {
                if (trans1) Tweens::LocalScale(trans1.Get(), 1.0f, 0.1f);
            });
        });
    });
}

void AnimationControl::P_LargenSmallAnim(Transform* trans, bool isBig, Action callBack, float timer,
                                         float scaleBig) {
    const Ref<Transform> ref(trans);
    // callBack runs at the turning point after timer seconds, not at the end; the way back to 1
    // takes the same time again.
    Tweens::LocalScale(trans, isBig ? scaleBig : 0.85f, timer).OnComplete([ref, isBig, timer, callBack] {
        if (callBack) callBack();
        if (!ref) return;
        TweenHandle back = Tweens::LocalScale(ref.Get(), 1.0f, timer);
        if (isBig) back.SetEase(Ease::OutBack);
    });
}
