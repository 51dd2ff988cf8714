#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Script.h"
#include "engine/tween/Tweens.h"
#include "framework/clTimerBetweenValue.h"

namespace engine {
class Image;
}  // namespace engine
class CurveMono;

// An HP bar with an eased front layer ("up"), a slower trailing layer ("blood") over its background
// ("down"), an optional blink of the trailing layer and an optional shake on damage. It hides itself
// 3 s after its last change. Durations, colours and the front curve are the placed component's fields;
// the trailing curve is a curve component on the bar's own object.
class SlowHpBar : public engine::Script {
    LANEKEEP_COMPONENT(SlowHpBar)

public:
    void Init(float hp, float maxHp);
    void SubHp(float value);
    void AddHp(float value);
    void InitWithSub(float hp, float maxHp, float value);
    void SetCallBack(std::function<void(int32_t)> front, std::function<void(int32_t)> trailing,
                     std::function<void()> finish);
    void HpShow(bool isShow);

    // The eases, the shake path and the bound images; once.
    void SetUp();
    // One frame of dt scaled seconds after the test keys.
    void Step(float dt);

    void Awake() override;
    void Update() override;
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    engine::Ref<engine::Image> mDown;
    engine::Ref<engine::Image> mBlood;
    engine::Ref<engine::Image> mUp;
    engine::Color mNorDownColor = engine::Color::White();
    engine::Color mNorBloodColor = engine::Color::White();
    engine::Color mNorUpColor = engine::Color::White();
    float mHpCostTime = 0.3f;
    float mBloodCostTime = 0.8f;
    engine::Ref<CurveMono> mHpCurve;
    engine::Ref<CurveMono> mBloodCurve;
    engine::Color mBloodColor = engine::Color::White();
    bool mIsUseBlind = false;
    float mBlindCostTime = 0.2f;
    engine::Color mBlindColor = engine::Color::White();
    bool mIsUseVibrate = false;
    float mVibrateCostTime = 0.25f;
    float mVibrateRange = 4.0f;
    clTimerBetweenValue mHpLerp{0.3f, 0.0f, 1.0f, false};
    clTimerBetweenValue mBloodLerp{0.8f, 0.0f, 1.0f, false};
    clTimerBetweenValue mBlindLerp{0.1f, 0.0f, 1.0f, false};
    clTimerBetweenValue mBlindLerpExit{0.1f, 1.0f, 0.0f, false};
    float mTotalValue = 1.0f;
    int32_t mCurValue = 0;
    std::function<void(int32_t)> mHpLerpFinishCallBack;
    std::function<void(int32_t)> mBloodLerpFinishCallBack;
    std::function<void()> mFinishCallBack;
    std::array<engine::Vector3, 5> mVibrateNode{};
    clTimerBetweenValue mVibrateLerp{0.05f, engine::Vector3{}, engine::Vector3{}, false};
    int32_t mCurVibrateIndex = -1;
    bool isShow = false;
    float mCurTime = 0.0f;
    float mMaxTime = 3.0f;

private:
    // The value of a running ease at its progress, through its curve when there is one.
    static float EaseValue(const clTimerBetweenValue& lerp, const engine::Ref<CurveMono>& curve);
    void RestartEase(clTimerBetweenValue& lerp, const engine::Ref<CurveMono>& curve, float to) const;
    float Rate(float value) const { return mTotalValue > 0.0f ? value / mTotalValue : 0.0f; }
    void StartVibrateLeg(int32_t index);
    void KillFades();

    bool setUp_ = false;
    std::string hpCurvePath_;
    engine::Vector3 rest_;
    std::array<engine::TweenHandle, 3> fades_;
};
