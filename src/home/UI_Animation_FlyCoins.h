#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Script.h"
#include "framework/clTimerBetweenValue.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class CurveMono;

// The kinds of currency burst; the kind decides an icon's final size.
enum class FlyType : int32_t { eCoin = 0, eVit = 1, eTicket = 2, eDiamond = 3 };

// One burst of currency icons: every icon scatters from the start point, and when the slowest has
// finished scattering they all fly to the end point. Icons are made on demand and kept; a burst run
// with fewer icons hides the rest.
class FlyCoinsItem {
public:
    using Callback = std::function<void()>;

    // One flying icon.
    class Unit {
    public:
        enum class ResuleType : int32_t { eNone = 0, eFinishFirst = 1, eFinishSecond = 2 };

        Unit(engine::GameObject* coin, CurveMono* curve1, CurveMono* curve2, FlyType type);

        // `unit` converts the scatter distance (world units of the layout) into world points.
        void Start(const engine::Vector3& bornPos, const engine::Vector3& endPos, float minDis, float maxDis,
                   float disRatio, float minTime1, float maxTime1, float minTime2, float maxTime2,
                   const Callback& cb, float unit = 1.0f);
        void StartSecond() { mSecTimeLerp.mbIsStarted = true; }
        ResuleType Run(float secTime);
        void Hide();

        engine::Ref<engine::GameObject> mCoin;
        engine::Vector3 mBornPos;
        engine::Vector3 mEndPos;
        engine::Ref<CurveMono> mCurveMono1;
        // Held, never evaluated: only the first curve shapes the motion.
        engine::Ref<CurveMono> mCurveMono2;
        clTimerBetweenValue mFirstLerp;
        engine::Vector3 mScaleValue;
        clTimerBetweenValue mFirstScale;
        clTimerBetweenValue mSecTimeLerp;
        Callback mFinishCallBack;
        FlyType mFlyType;

    private:
        float Rate(const clTimerBetweenValue& timer) const;
    };

    FlyCoinsItem(engine::GameObject* coinTemplate, engine::Transform* root, int32_t count, CurveMono* curve1,
                 CurveMono* curve2, FlyType type, float unit = 1.0f);

    void Start(int32_t count, const engine::Vector3& bornPos, const engine::Vector3& endPos, float minDis,
               float maxDis, float disRatio, float minTime1, float maxTime1, float minTime2, float maxTime2,
               const Callback& finishCb, const Callback& cb, FlyType type);
    // True in the frame in which the whole burst has arrived.
    bool Run(float secTime);

    std::vector<Unit> mUnitList;
    int32_t mFirstStepFinishCount = 0;
    int32_t mSecondStepFinishCount = 0;
    bool isRunning = false;
    Callback mFinishCb;
    int32_t mAimCount = 0;

private:
    void AddUnit();

    engine::Ref<engine::GameObject> template_;
    engine::Ref<CurveMono> mMono1;
    engine::Ref<CurveMono> mMono2;
    engine::Ref<engine::Transform> mRoot;
    FlyType type_;
    float unit_;
};

// The burst engine on the fly overlay KUI_Coins: pooled bursts of coin, stamina and ticket icons (the
// ticket kind is also every gem fly), advanced once per frame on scaled time.
//
// Layout fields (paths below the component's object): "coin", "vit", "ticket" (the icon templates),
// "root_parent" (the icons' parent), "curve1", "curve2" (objects with a CurveMono), and "unit": world
// points per scatter unit at a canvas scale of 1 (the callers' distances are those of a canvas whose
// whole height is about 10 units).
class UI_Animation_FlyCoins : public engine::Script {
    LANEKEEP_COMPONENT(UI_Animation_FlyCoins)

public:
    using Callback = FlyCoinsItem::Callback;

    UI_Animation_FlyCoins() = default;
    // A copy (an instance of the template) starts with empty pools.
    UI_Animation_FlyCoins(const UI_Animation_FlyCoins& other);

    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;
    void Update() override;
    // One frame of the bursts with `secTime` scaled seconds (Update passes the frame's).
    void Advance(float secTime);

    void StartFlyCoins(int32_t count, const engine::Vector3& bornPos, const engine::Vector3& endPos,
                       float minDis, float maxDis, float disRatio, float minTime1, float maxTime1,
                       float minTime2, float maxTime2, const Callback& finishCb, const Callback& cb);
    void StartFlyVits(int32_t count, const engine::Vector3& bornPos, const engine::Vector3& endPos,
                      float minDis, float maxDis, float disRatio, float minTime1, float maxTime1,
                      float minTime2, float maxTime2, const Callback& finishCb, const Callback& cb);
    void StartFlyTickess(int32_t count, const engine::Vector3& bornPos, const engine::Vector3& endPos,
                         float minDis, float maxDis, float disRatio, float minTime1, float maxTime1,
                         float minTime2, float maxTime2, const Callback& finishCb, const Callback& cb);

    // Bursts running and idle per kind (tests and the benchmark).
    size_t Running(FlyType type) const;
    size_t Idle(FlyType type) const;
    // Bursts made so far, of every kind.
    int32_t BurstsMade() const { return made_; }
    // World points per scatter unit now (the layout's unit times the canvas scale).
    float WorldUnit() const;

    // Layout paths.
    std::string coin = "Coin";
    std::string vit = "Vit";
    std::string ticket = "Ticket";
    std::string root_parent = "Root";
    std::string curve1 = "Curve1";
    std::string curve2 = "Curve2";
    float unit = 96.0f;

private:
    using Pool = std::vector<std::unique_ptr<FlyCoinsItem>>;
    struct Kind {
        Pool running;
        Pool back;
    };
    void StartBurst(Kind& kind, const std::string& templatePath, FlyType type, int32_t count,
                    const engine::Vector3& bornPos, const engine::Vector3& endPos, float minDis, float maxDis,
                    float disRatio, float minTime1, float maxTime1, float minTime2, float maxTime2,
                    const Callback& finishCb, const Callback& cb);
    static void RunKind(Kind& kind, float secTime);
    engine::GameObject* Child(const std::string& path) const;
    CurveMono* Curve(const std::string& path) const;
    const Kind& KindOf(FlyType type) const;

    // mRunningCoinList/mBackCoinList, mRunningVitList/mBackVitList, mRunningTicketList/mBackTicketList.
    Kind coins_;
    Kind vits_;
    Kind tickets_;
    int32_t made_ = 0;
};
