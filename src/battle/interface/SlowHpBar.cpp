/*
 * Shows hit points as two image fills that ease towards the same value at different speeds. SetUp
 * binds the images and builds the timers, Init sets value and maximum, and SubHp only starts
 * eases, blink and shake, which Step then advances every frame. Each effect runs while its timer's
 * mbIsStarted flag is set, so stopping one means clearing that flag. mCurValue already holds the
 * final value while the fills are still on their way. Step also counts the time since the last
 * Init or SubHp and fades the bar out when it reaches mMaxTime.
 */
#include "battle/interface/SlowHpBar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObjectPath.h"
#include "framework/CurveMono.h"
#include "framework/GameMain.h"

using namespace engine;

namespace {

// A missing child gives an empty Ref, which Fill and the colour changes skip, so a bar may lack
// any of its layers.
Ref<Image> ChildImage(Transform* self, const char* name) {
    Transform* found = FindRelative(self, name);
    return found != nullptr ? Ref<Image>(found->GetGameObject()->GetComponent<Image>()) : Ref<Image>{};
}

void Fill(const Ref<Image>& image, float amount) {
    if (image) image->SetFillAmount(amount);
}

}  // namespace

void SlowHpBar::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    // The durations are copied into the timers here, so LoadFields has to run first; later changes
    // to the cost fields do not reach them.
    mHpLerp = clTimerBetweenValue(mHpCostTime, 0.0f, 1.0f, false);
    mBloodLerp = clTimerBetweenValue(mBloodCostTime, 0.0f, 1.0f, false);
    mBlindLerp = clTimerBetweenValue(mBlindCostTime * 0.5f, 0.0f, 1.0f, false);
    mBlindLerpExit = clTimerBetweenValue(mBlindCostTime * 0.5f, 1.0f, 0.0f, false);
    // Offsets from the rest position. The shake visits them in order and returns to the first,
    // which makes five legs, each a fifth of the duration: 0.25 s gives 0.05 s per leg.
    mVibrateNode = {Vector3{}, Vector3::Up() * mVibrateRange, Vector3::Down() * mVibrateRange,
                    Vector3::Left() * mVibrateRange, Vector3::Right() * mVibrateRange};
    mVibrateLerp = clTimerBetweenValue(mVibrateCostTime / 5.0f, Vector3{}, Vector3{}, false);
    Transform* self = GetTransform();
    rest_ = self->LocalPosition();
    mDown = ChildImage(self, "down");
    mBlood = ChildImage(self, "blood");
    mUp = ChildImage(self, "up");
    if (!hpCurvePath_.empty()) {
        if (Transform* curve = FindRelative(self, hpCurvePath_))
            mHpCurve = Ref<CurveMono>(curve->GetGameObject()->GetComponent<CurveMono>());
    }
    mBloodCurve = Ref<CurveMono>(GetGameObject()->GetComponent<CurveMono>());
    // The placed colours are kept because the fade-out changes the images' alpha; HpShow restores
    // them from here.
    if (mDown) mNorDownColor = mDown->GetColor();
    if (mBlood) mNorBloodColor = mBlood->GetColor();
    if (mUp) mNorUpColor = mUp->GetColor();
    // Every ease starts stopped.
    for (clTimerBetweenValue* lerp : {&mHpLerp, &mBloodLerp, &mBlindLerp, &mBlindLerpExit, &mVibrateLerp})
        lerp->mbIsStarted = false;
}

void SlowHpBar::Init(float hp, float maxHp) {
    // Covers a call that comes before Awake; otherwise it returns at once.
    SetUp();
    // Written as a negation so that NaN is reported too. Rate then returns 0 instead of dividing.
    if (!(maxHp > 0.0f))
        Log::Warning("SlowHpBar: a maximum of " + std::to_string(maxHp) + " shows an empty bar");
    mCurValue = static_cast<int32_t>(hp);
    mTotalValue = maxHp;
    Fill(mBlood, Rate(hp));
    Fill(mUp, Rate(hp));
    mHpLerp.mbIsStarted = false;
    mBloodLerp.mbIsStarted = false;
    mBloodLerp.reset();
    mBloodLerp.mbIsStarted = false;
    if (mBlood) mBlood->SetColor(mBloodColor);
    mBlindLerp.reset();
    mBlindLerpExit.reset();
    mBlindLerp.mbIsStarted = mBlindLerpExit.mbIsStarted = false;
    if (!isShow) {
        isShow = true;
        HpShow(true);
    }
    mCurTime = 0.0f;
}

float SlowHpBar::EaseValue(const clTimerBetweenValue& lerp, const Ref<CurveMono>& curve) {
    const float rate = lerp.getRate();
    return lerp.fGetValueByRate(curve ? curve->GetCurveValue(rate) : rate);
}

// A running ease continues from the value it shows, so a second hit causes no jump. A stopped one
// starts at mCurValue, which therefore must still hold the value before the hit. Example without a
// curve: a hit of 40 at 200 eases to 160; a second hit of 40 when the front shows 180 eases from
// 180 to 120.
void SlowHpBar::RestartEase(clTimerBetweenValue& lerp, const Ref<CurveMono>& curve, float to) const {
    const float from = lerp.mbIsStarted ? EaseValue(lerp, curve) : static_cast<float>(mCurValue);
    lerp.resetFloat(from, to);
    lerp.mbIsStarted = true;
}

void SlowHpBar::SubHp(float value) {
    // An empty bar ignores further hits, so its eases and callbacks do not start again.
    if (mCurValue <= 0) return;
    const float next = std::max(static_cast<float>(mCurValue) - value, 0.0f);
    RestartEase(mHpLerp, mHpCurve, next);
    RestartEase(mBloodLerp, mBloodCurve, next);
    if (mIsUseBlind) {
        mBlindLerp.reset();
        mBlindLerp.mbIsStarted = true;
        // A hit during the way back restarts the blink from its first half.
        mBlindLerpExit.mbIsStarted = false;
    }
    if (mIsUseVibrate) StartVibrateLeg(0);
    // Must follow both RestartEase calls, which read the old value. The fraction is dropped here,
    // while the eases keep it.
    mCurValue = static_cast<int32_t>(next);
    if (!isShow) {
        isShow = true;
        HpShow(true);
    }
    mCurTime = 0.0f;
}

// Healing jumps to the new value, capped at the maximum: 190 + 40 of 200 gives 200. The stopped
// eases do not call their callbacks, and the hide timer runs on.
void SlowHpBar::AddHp(float value) {
    if (value <= 0.0f) return;
    mCurValue = std::min(static_cast<int32_t>(static_cast<float>(mCurValue) + value),
                         static_cast<int32_t>(mTotalValue));
    mHpLerp.mbIsStarted = false;
    mBloodLerp.mbIsStarted = false;
    Fill(mUp, Rate(static_cast<float>(mCurValue)));
    Fill(mBlood, Rate(static_cast<float>(mCurValue)));
}

void SlowHpBar::InitWithSub(float hp, float maxHp, float value) {
    HpShow(true);
    Init(hp, maxHp);
    SubHp(value);
}

void SlowHpBar::SetCallBack(std::function<void(int32_t)> front, std::function<void(int32_t)> trailing,
                            std::function<void()> finish) {
    mHpLerpFinishCallBack = std::move(front);
    mBloodLerpFinishCallBack = std::move(trailing);
    mFinishCallBack = std::move(finish);
}

void SlowHpBar::KillFades() {
    for (TweenHandle& fade : fades_)
        fade.Kill();
}

void SlowHpBar::HpShow(bool show) {
    // A fade still running would go on lowering the alpha of the colours restored below.
    KillFades();
    if (show) {
        GetGameObject()->SetActive(true);
        if (mDown) mDown->SetColor(mNorDownColor);
        if (mBlood) mBlood->SetColor(mNorBloodColor);
        if (mUp) mUp->SetColor(mNorUpColor);
        return;
    }
    // Only the alpha goes to 0; the object stays active, so Step keeps running.
    if (mUp) fades_[0] = Tweens::Alpha(mUp.Get(), 0.0f, 0.15f);
    if (mBlood) fades_[1] = Tweens::Alpha(mBlood.Get(), 0.0f, 0.15f);
    if (mDown) fades_[2] = Tweens::Alpha(mDown.Get(), 0.0f, 0.15f).SetDelay(0.03f);
}

void SlowHpBar::StartVibrateLeg(int32_t index) {
    mCurVibrateIndex = index;
    const size_t from = static_cast<size_t>(index);
    // Wraps the last leg to the rest point: from index 4, (4 + 1) % 5 = 0.
    const size_t to = (from + 1) % mVibrateNode.size();
    mVibrateLerp.resetVector(mVibrateNode[from], mVibrateNode[to]);
    mVibrateLerp.mbIsStarted = true;
}

void SlowHpBar::Step(float dt) {
    if (mHpLerp.mbIsStarted) {
        mHpLerp.fRun(dt);
        const float value = EaseValue(mHpLerp, mHpCurve);
        Fill(mUp, Rate(value));
        if (mHpLerp.isFinished()) {
            // Cleared before the callback, so that a callback which calls SubHp can start the ease
            // again.
            mHpLerp.mbIsStarted = false;
            if (mHpLerpFinishCallBack) mHpLerpFinishCallBack(static_cast<int32_t>(value));
        }
    }
    if (mBloodLerp.mbIsStarted) {
        mBloodLerp.fRun(dt);
        const float value = EaseValue(mBloodLerp, mBloodCurve);
        Fill(mBlood, Rate(value));
        if (mBloodLerp.isFinished()) {
            mBloodLerp.mbIsStarted = false;
            if (mBloodLerpFinishCallBack) mBloodLerpFinishCallBack(static_cast<int32_t>(value));
            // The cast drops the fraction, so an ease that ends at 0.6 also counts as empty,
            // matching mCurValue.
            if (static_cast<int32_t>(value) == 0 && mFinishCallBack) mFinishCallBack();
        }
    }
    if (mBlindLerp.mbIsStarted) {
        const float t = mBlindLerp.fRun(dt);
        if (mBlood) mBlood->SetColor(Color::Lerp(mBloodColor, mBlindColor, t));
        if (mBlindLerp.isFinished()) {
            mBlindLerp.mbIsStarted = false;
            mBlindLerpExit.reset();
            mBlindLerpExit.mbIsStarted = true;
        }
    } else if (mBlindLerpExit.mbIsStarted) {
        // This timer runs from 1 to 0, so the same Lerp leads back to mBloodColor.
        const float t = mBlindLerpExit.fRun(dt);
        if (mBlood) mBlood->SetColor(Color::Lerp(mBloodColor, mBlindColor, t));
        if (mBlindLerpExit.isFinished()) mBlindLerpExit.mbIsStarted = false;
    }
    if (mVibrateLerp.mbIsStarted) {
        GetTransform()->SetLocalPosition(rest_ + mVibrateLerp.vRun(dt));
        if (mVibrateLerp.isFinished()) {
            mVibrateLerp.mbIsStarted = false;
            // After the leg back to the rest point the shake is over.
            if (mCurVibrateIndex + 1 < static_cast<int32_t>(mVibrateNode.size()))
                StartVibrateLeg(mCurVibrateIndex + 1);
        }
    }
    if (isShow) {
        mCurTime += dt;
        if (mCurTime >= mMaxTime) {
            mCurTime = 0.0f;
            isShow = false;
            HpShow(false);
        }
    }
}

void SlowHpBar::Awake() {
    SetUp();
}

void SlowHpBar::Update() {
    // Test keys: Z fills the bar to 200 of 200, X takes 40 off. They run before Step, so their
    // effect starts in the same frame.
    if (GameMain::ShortcutsAllowed()) {
        if (Input::GetKeyDown(KeyCode::Z)) Init(200.0f, 200.0f);
        if (Input::GetKeyDown(KeyCode::X)) SubHp(40.0f);
    }
    Step(Time::DeltaTime());
}

void SlowHpBar::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Script::LoadFields(fields, context);
    ReadField(fields, "mHpCostTime", mHpCostTime, context);
    ReadField(fields, "mBloodCostTime", mBloodCostTime, context);
    // Only the path is stored; SetUp looks the curve object up relative to the bar.
    ReadField(fields, "mHpCurve", hpCurvePath_, context);
    ReadField(fields, "mBloodColor", mBloodColor, context);
    ReadField(fields, "mIsUseBlind", mIsUseBlind, context);
    ReadField(fields, "mBlindCostTime", mBlindCostTime, context);
    ReadField(fields, "mBlindColor", mBlindColor, context);
    ReadField(fields, "mIsUseVibrate", mIsUseVibrate, context);
    ReadField(fields, "mVibrateCostTime", mVibrateCostTime, context);
    ReadField(fields, "mVibrateRange", mVibrateRange, context);
}
