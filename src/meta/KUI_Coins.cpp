/*
 * Turns a reward amount into a burst of flying icons and hands it to the UI_Animation_FlyCoins
 * component on the panel's root. Callers fetch the overlay through Current(), which opens the
 * panel when needed, and then call one of the three Start methods. Each of these counts the
 * flight, raises the panel and starts the burst. Without the component the callbacks run at once,
 * so a caller waiting for them still goes on.
 */
#include "meta/KUI_Coins.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "home/UI_Animation_FlyCoins.h"

using namespace engine;

namespace {

// Runs cb before finishCb, both inside the caller's Start call, so code after that call already
// sees their effects. Either may be empty.
void Land(const KUI_Coins::Callback& finishCb, const KUI_Coins::Callback& cb) {
    if (cb) cb();
    if (finishCb) finishCb();
}

}  // namespace

// Nothing here calls Init() on this object, so mFlyCoins stays empty and its Start methods go to
// Land(). It keeps its own flights count.
KUI_Coins* KUI_Coins::StandIn() {
    static KUI_Coins standIn;
    return &standIn;
}

KUI_Coins* KUI_Coins::Current() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_Coins")) panels->OpenUI("KUI_Coins", true, nullptr, 1.0f, true, {});
    KUI_Coins* coins = panels->GetUI<KUI_Coins>("KUI_Coins");
    // A panel without the component is treated like no panel at all, so the result is never null.
    if (coins != nullptr && coins->mFlyCoins) return coins;
    static bool logged = false;
    if (!logged) {
        logged = true;
        Log::Warning("KUI_Coins: the fly overlay has no burst engine; rewards land at once");
    }
    return StandIn();
}

void KUI_Coins::Init() {
    if (GameObject* root = Resource())
        mFlyCoins = Ref<UI_Animation_FlyCoins>(root->GetComponent<UI_Animation_FlyCoins>());
    UIBase::Init();
}

// Only the length of the text matters, not its value; an empty text falls into the first case and
// gives 15.
int32_t KUI_Coins::FlyCoinCounts(const std::string& coinCount) {
    const size_t digits = CodePointCount(coinCount);
    if (digits <= 2) return 15;
    if (digits == 3) return 25;
    if (digits == 4) return 32;
    if (digits == 5) return 42;
    return 50;
}

// The result is negative from 5 characters on, so subtracting it widens the scatter: 5 characters
// give 0.3 - 0.42 = -0.12 and maxDis grows by 0.12; longer texts give -0.2.
float KUI_Coins::ScatterAdjustment(const std::string& coinCount) {
    if (CodePointCount(coinCount) < 5) return 0.0f;
    return 0.3f - 0.01f * static_cast<float>(FlyCoinCounts(coinCount));
}

void KUI_Coins::Raise() {
    ABUIManagerDepend::m_Instance()->PushUp("KUI_Coins");
}

void KUI_Coins::StartFlyCoins(const std::string& coinCount, const Vector3& startPos, const Vector3& endPos,
                              float minDis, float maxDis, float disRatio, float minTime1, float maxTime1,
                              float minTime2, float maxTime2, const Callback& finishCb, const Callback& cb) {
    ++flights;
    UI_Animation_FlyCoins* engine = mFlyCoins.Get();
    if (engine == nullptr) return Land(finishCb, cb);
    Raise();
    engine->StartFlyCoins(FlyCoinCounts(coinCount), startPos, endPos, minDis,
                          maxDis - ScatterAdjustment(coinCount), disRatio, minTime1, maxTime1, minTime2,
                          maxTime2, finishCb, cb);
}

void KUI_Coins::StartFlyVit(const std::string& /*coinCount*/, const Vector3& startPos, const Vector3& endPos,
                            float minDis, float maxDis, float disRatio, float minTime1, float maxTime1,
                            float minTime2, float maxTime2, const Callback& finishCb, const Callback& cb) {
    ++flights;
    UI_Animation_FlyCoins* engine = mFlyCoins.Get();
    if (engine == nullptr) return Land(finishCb, cb);
    Raise();
    // The icon count is fixed, so the amount is not used. The 0.05 equals 0.3 - 0.01 × 25 and
    // narrows the scatter a little.
    engine->StartFlyVits(25, startPos, endPos, minDis, maxDis - 0.05f, disRatio, minTime1, maxTime1, minTime2,
                         maxTime2, finishCb, cb);
}

void KUI_Coins::StartFlyTicket(const std::string& /*coinCount*/, const Vector3& startPos,
                               const Vector3& endPos, float minDis, float maxDis, float disRatio,
                               float minTime1, float maxTime1, float minTime2, float maxTime2,
                               const Callback& finishCb, const Callback& cb) {
    ++flights;
    UI_Animation_FlyCoins* engine = mFlyCoins.Get();
    if (engine == nullptr) return Land(finishCb, cb);
    Raise();
    engine->StartFlyTickess(25, startPos, endPos, minDis, maxDis - 0.05f, disRatio, minTime1, maxTime1,
                            minTime2, maxTime2, finishCb, cb);
}
