/*
 * Plays bursts of icons that scatter from a start point, wait for each other, then fly together to
 * an end point. The three StartFly methods go through StartBurst, which takes a free burst of that
 * kind or builds one and puts it on the running list. Update advances the running bursts each
 * frame; a finished burst goes back to its kind's free list with its icons for later use. Within a
 * burst, FlyCoinsItem counts the results its units report and uses the counts to start the second
 * leg and to detect the end.
 */
#include "home/UI_Animation_FlyCoins.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/CurveMono.h"
#include "framework/Extension.h"
#include "framework/RandomExtension.h"

using namespace engine;

// ---- FlyCoinsItem::Unit

FlyCoinsItem::Unit::Unit(GameObject* coin, CurveMono* curve1, CurveMono* curve2, FlyType type)
    : mCoin(coin),
      mCurveMono1(curve1),
      mCurveMono2(curve2),
      mFirstLerp(0.0f, Vector3::Zero(), Vector3::Zero(), false),
      mScaleValue(Vector3::One()),
      mFirstScale(0.5f, Vector3::Zero(), Vector3::One(), false),
      mSecTimeLerp(0.0f, Vector3::Zero(), Vector3::Zero(), false),
      mFlyType(type) {
    // Two coins in three are drawn at half size.
    if (type == FlyType::eCoin && Random::Range(0, 3) != 0) mScaleValue = Vector3(0.5f, 0.5f, 0.5f);
    // The initializer list set the growth to full size before the size was chosen, so the target
    // is set again here.
    mFirstScale.resetVector(Vector3::Zero(), mScaleValue);
}

// Draws a new direction, distance and pair of times for this icon, so icons of one burst spread
// out and arrive at different moments. The scatter offset is distance times disRatio times unit: a
// distance of 100 with a ratio of 0.5 and a unit of 0.01 scales the direction by 0.5.
void FlyCoinsItem::Unit::Start(const Vector3& bornPos, const Vector3& endPos, float minDis, float maxDis,
                               float disRatio, float minTime1, float maxTime1, float minTime2, float maxTime2,
                               const Callback& cb, float unit) {
    mBornPos = bornPos;
    mEndPos = endPos;
    const Vector3 direction = RandomExtension::RandomVector3In2D();
    const float distance = Random::Range(minDis, maxDis);
    const Vector3 scatter = bornPos + direction * (distance * disRatio * unit);
    const float t1 = Random::Range(minTime1, maxTime1);
    // Move and growth share one duration, so the icon reaches full size as it reaches its scatter
    // point.
    mFirstLerp.resetTime(t1);
    mFirstLerp.resetVector(bornPos, scatter);
    mFirstScale.resetTime(t1);
    mFirstScale.resetVector(Vector3::Zero(), mScaleValue);
    // The second leg begins exactly where the first one ends, so the icon doesn't jump. It is only
    // prepared here; FlyCoinsItem::Run starts it once the whole burst has scattered.
    mSecTimeLerp.resetTime(Random::Range(minTime2, maxTime2));
    mSecTimeLerp.resetVector(scatter, endPos);
    mFirstLerp.mbIsStarted = true;
    mFirstScale.mbIsStarted = true;
    if (GameObject* icon = mCoin.Get()) {
        icon->SetActive(true);
        icon->GetTransform()->SetPosition(bornPos);
        // Zero scale keeps the icon from showing at its old size before the first Run.
        icon->GetTransform()->SetLocalScale(Vector3::Zero());
    }
    mFinishCallBack = cb;
}

// Bends the timer's linear progress through the curve; without a curve the progress stays linear.
// Run uses it for the movement of both legs, while the growth in size doesn't pass through it.
float FlyCoinsItem::Unit::Rate(const clTimerBetweenValue& timer) const {
    const float rate = timer.getRate();
    const CurveMono* curve = mCurveMono1.Get();
    return curve != nullptr ? curve->GetCurveValue(rate) : rate;
}

// Advances one icon and reports each leg's end once. The timers run even when the icon is missing,
// so the unit still counts towards the burst's end and can't hold it up.
FlyCoinsItem::Unit::ResuleType FlyCoinsItem::Unit::Run(float secTime) {
    GameObject* icon = mCoin.Get();
    Transform* trans = icon != nullptr ? icon->GetTransform() : nullptr;
    if (mFirstLerp.mbIsStarted) {
        mFirstLerp.vRun(secTime);
        if (trans != nullptr) trans->SetPosition(mFirstLerp.VGetValueByRate(Rate(mFirstLerp)));
        if (mFirstLerp.isFinished()) mFirstLerp.mbIsStarted = false;
    }
    if (mFirstScale.mbIsStarted) {
        const Vector3 scale = mFirstScale.vRun(secTime);
        if (trans != nullptr) trans->SetLocalScale(scale);
        if (mFirstScale.isFinished()) mFirstScale.mbIsStarted = false;
    }
    // Clearing both finished flags makes this result a one-time event. Left set, they would be
    // counted again every frame, and the early return would keep the second leg below from ever
    // running.
    if (mFirstLerp.isFinished() && mFirstScale.isFinished()) {
        mFirstLerp.mbIsFinished = false;
        mFirstScale.mbIsFinished = false;
        return ResuleType::eFinishFirst;
    }
    // Between its own arrival and the start of the second leg, the icon rests at its scatter point
    // and reports nothing.
    if (!mSecTimeLerp.mbIsStarted) return ResuleType::eNone;
    mSecTimeLerp.vRun(secTime);
    if (trans != nullptr) trans->SetPosition(mSecTimeLerp.VGetValueByRate(Rate(mSecTimeLerp)));
    if (!mSecTimeLerp.isFinished()) return ResuleType::eNone;
    mSecTimeLerp.mbIsStarted = false;
    // Called once for each arriving icon, unlike the burst's finish callback, which
    // FlyCoinsItem::Run calls once at the end.
    if (mFinishCallBack) mFinishCallBack();
    if (icon != nullptr) icon->SetActive(false);
    return ResuleType::eFinishSecond;
}

// Stops all timers as well as hiding the icon, so no leg from an earlier burst stays started.
void FlyCoinsItem::Unit::Hide() {
    mFirstLerp.mbIsStarted = false;
    mFirstScale.mbIsStarted = false;
    mSecTimeLerp.mbIsStarted = false;
    if (GameObject* icon = mCoin.Get()) icon->SetActive(false);
}

// ---- FlyCoinsItem

FlyCoinsItem::FlyCoinsItem(GameObject* coinTemplate, Transform* root, int32_t count, CurveMono* curve1,
                           CurveMono* curve2, FlyType type, float unit)
    : template_(coinTemplate), mMono1(curve1), mMono2(curve2), mRoot(root), type_(type), unit_(unit) {
    // A negative count is treated as zero; cast directly to size_t it would ask for an enormous
    // reserve.
    mUnitList.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
        AddUnit();
}

// A unit is added even when the template is missing, with a null icon. The loop in Start waits for
// the list to reach the wanted size and would never end if this could return without adding one.
void FlyCoinsItem::AddUnit() {
    GameObject* original = template_.Get();
    GameObject* icon = original != nullptr ? Instantiate(original, nullptr, false) : nullptr;
    if (icon != nullptr) {
        Extension::SetParent(icon, mRoot.Get(), true);
        icon->SetActive(false);
    }
    mUnitList.emplace_back(icon, mMono1.Get(), mMono2.Get(), type_);
}

void FlyCoinsItem::Start(int32_t count, const Vector3& bornPos, const Vector3& endPos, float minDis,
                         float maxDis, float disRatio, float minTime1, float maxTime1, float minTime2,
                         float maxTime2, const Callback& finishCb, const Callback& cb, FlyType /*type*/) {
    // A reused burst may hold a different number of units than are now wanted. With 5 units and a
    // count of 8, three are added; with a count of 3, three fly and the other two are hidden but
    // kept.
    mAimCount = std::max(count, 0);
    while (static_cast<int32_t>(mUnitList.size()) < mAimCount)
        AddUnit();
    for (int32_t i = 0; i < static_cast<int32_t>(mUnitList.size()); ++i) {
        Unit& unit = mUnitList[static_cast<size_t>(i)];
        if (i < mAimCount) {
            unit.Start(bornPos, endPos, minDis, maxDis, disRatio, minTime1, maxTime1, minTime2, maxTime2, cb,
                       unit_);
        } else {
            unit.Hide();
        }
    }
    // The counters still hold the last flight's values in a reused burst, so they must be cleared
    // before it runs again.
    mFirstStepFinishCount = 0;
    mSecondStepFinishCount = 0;
    isRunning = true;
    mFinishCb = finishCb;
}

// Returns true only on the frame in which the burst ends, which tells RunKind to put it away. A
// count of zero matches both counters at once, so such a burst ends, with its finish callback, on
// its first Run.
bool FlyCoinsItem::Run(float secTime) {
    if (!isRunning) return false;
    for (int32_t i = 0; i < mAimCount; ++i) {
        switch (mUnitList[static_cast<size_t>(i)].Run(secTime)) {
            case Unit::ResuleType::eFinishFirst:
                ++mFirstStepFinishCount;
                break;
            case Unit::ResuleType::eFinishSecond:
                ++mSecondStepFinishCount;
                break;
            case Unit::ResuleType::eNone:
                break;
        }
    }
    // The second leg waits for the slowest icon, so all of them leave their scatter points on the
    // same frame.
    if (mFirstStepFinishCount == mAimCount) {
        for (int32_t i = 0; i < mAimCount; ++i)
            mUnitList[static_cast<size_t>(i)].StartSecond();
        // mAimCount is never negative, so -100 can't match it and StartSecond isn't called again
        // on later frames.
        mFirstStepFinishCount = -100;
    }
    if (mSecondStepFinishCount == mAimCount) {
        // Cleared before the callback, so code called from there already finds the burst stopped.
        isRunning = false;
        if (mFinishCb) mFinishCb();
        return true;
    }
    return false;
}

// ---- UI_Animation_FlyCoins

UI_Animation_FlyCoins::UI_Animation_FlyCoins(const UI_Animation_FlyCoins& other)
    : Script(other),
      coin(other.coin),
      vit(other.vit),
      ticket(other.ticket),
      root_parent(other.root_parent),
      curve1(other.curve1),
      curve2(other.curve2),
      unit(other.unit) {}

// Except for unit, the fields are paths below this object. They are kept as text here and looked
// up by Child when a burst is built.
void UI_Animation_FlyCoins::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Script::LoadFields(fields, context);
    ReadField(fields, "coin", coin, context);
    ReadField(fields, "vit", vit, context);
    ReadField(fields, "ticket", ticket, context);
    ReadField(fields, "root_parent", root_parent, context);
    ReadField(fields, "curve1", curve1, context);
    ReadField(fields, "curve2", curve2, context);
    ReadField(fields, "unit", unit, context);
}

// Null when this script has no object or nothing lies at the path; callers pass that null on or
// test it.
GameObject* UI_Animation_FlyCoins::Child(const std::string& path) const {
    GameObject* self = GetGameObject();
    if (self == nullptr) return nullptr;
    Transform* found = self->GetTransform()->Find(path);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

CurveMono* UI_Animation_FlyCoins::Curve(const std::string& path) const {
    GameObject* object = Child(path);
    return object != nullptr ? object->GetComponent<CurveMono>() : nullptr;
}

// Converts the configured unit to the canvas's current scale: a unit of 0.01 under a scale factor
// of 2 gives 0.02. Without a canvas above this object the factor is 1.
float UI_Animation_FlyCoins::WorldUnit() const {
    GameObject* self = GetGameObject();
    const Canvas* canvas = self != nullptr ? self->GetComponentInParent<Canvas>() : nullptr;
    return unit * (canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
}

// The template, parent and curves are looked up only when a burst must be built; a reused one
// keeps those it was made with. `count` sets the number of icons made at first, and Start adds
// more if a later flight needs them.
void UI_Animation_FlyCoins::StartBurst(Kind& kind, const std::string& templatePath, FlyType type,
                                       int32_t count, const Vector3& bornPos, const Vector3& endPos,
                                       float minDis, float maxDis, float disRatio, float minTime1,
                                       float maxTime1, float minTime2, float maxTime2,
                                       const Callback& finishCb, const Callback& cb) {
    std::unique_ptr<FlyCoinsItem> burst;
    if (!kind.back.empty()) {
        // The pointer is moved out before pop_back, which would otherwise destroy the burst with
        // its list entry.
        burst = std::move(kind.back.back());
        kind.back.pop_back();
    } else {
        GameObject* root = Child(root_parent);
        burst = std::make_unique<FlyCoinsItem>(Child(templatePath),
                                               root != nullptr ? root->GetTransform() : nullptr, count,
                                               Curve(curve1), Curve(curve2), type, WorldUnit());
        // Counts bursts built, not bursts started; taking one from the free list leaves it
        // unchanged.
        ++made_;
    }
    // Ownership passes to the running list first, so the burst is started through the list and no
    // longer through `burst`, which is now null.
    kind.running.push_back(std::move(burst));
    kind.running.back()->Start(count, bornPos, endPos, minDis, maxDis, disRatio, minTime1, maxTime1, minTime2,
                               maxTime2, finishCb, cb, type);
}

void UI_Animation_FlyCoins::StartFlyCoins(int32_t count, const Vector3& bornPos, const Vector3& endPos,
                                          float minDis, float maxDis, float disRatio, float minTime1,
                                          float maxTime1, float minTime2, float maxTime2,
                                          const Callback& finishCb, const Callback& cb) {
    // Each kind has its own lists because a burst's icons are copies of one template; a free coin
    // burst could not serve for stamina or tickets.
    StartBurst(coins_, coin, FlyType::eCoin, count, bornPos, endPos, minDis, maxDis, disRatio, minTime1,
               maxTime1, minTime2, maxTime2, finishCb, cb);
}

void UI_Animation_FlyCoins::StartFlyVits(int32_t count, const Vector3& bornPos, const Vector3& endPos,
                                         float minDis, float maxDis, float disRatio, float minTime1,
                                         float maxTime1, float minTime2, float maxTime2,
                                         const Callback& finishCb, const Callback& cb) {
    StartBurst(vits_, vit, FlyType::eVit, count, bornPos, endPos, minDis, maxDis, disRatio, minTime1,
               maxTime1, minTime2, maxTime2, finishCb, cb);
}

void UI_Animation_FlyCoins::StartFlyTickess(int32_t count, const Vector3& bornPos, const Vector3& endPos,
                                            float minDis, float maxDis, float disRatio, float minTime1,
                                            float maxTime1, float minTime2, float maxTime2,
                                            const Callback& finishCb, const Callback& cb) {
    StartBurst(tickets_, ticket, FlyType::eTicket, count, bornPos, endPos, minDis, maxDis, disRatio, minTime1,
               maxTime1, minTime2, maxTime2, finishCb, cb);
}

void UI_Animation_FlyCoins::RunKind(Kind& kind, float secTime) {
    // A finished burst moves to the end of the free list; the walk goes on with the one that took its
    // place. A finish callback may start a new burst of the same kind: it is appended and runs from the
    // next entry on.
    for (size_t i = 0; i < kind.running.size();) {
        // The list may grow and move its entries while Run is calling back, which is why the walk
        // uses an index; the burst itself stays in place behind its unique_ptr. It joins the free
        // list only after Run returns, so a callback can't be given the burst that is still
        // finishing.
        if (kind.running[i]->Run(secTime)) {
            kind.back.push_back(std::move(kind.running[i]));
            kind.running.erase(kind.running.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Takes the time step as a parameter, so the bursts can be moved on by a chosen time as well as by
// Update's frame time.
void UI_Animation_FlyCoins::Advance(float secTime) {
    RunKind(coins_, secTime);
    RunKind(vits_, secTime);
    RunKind(tickets_, secTime);
}

void UI_Animation_FlyCoins::Update() {
    Advance(Time::DeltaTime());
}

// Any value other than eCoin and eVit falls to the ticket lists, so a reference to a real Kind is
// returned in every case.
const UI_Animation_FlyCoins::Kind& UI_Animation_FlyCoins::KindOf(FlyType type) const {
    switch (type) {
        case FlyType::eCoin:
            return coins_;
        case FlyType::eVit:
            return vits_;
        default:
            return tickets_;
    }
}

size_t UI_Animation_FlyCoins::Running(FlyType type) const {
    return KindOf(type).running.size();
}

// Bursts waiting for reuse, not icons; a burst counts here from the moment RunKind puts it away
// until StartBurst takes it again.
size_t UI_Animation_FlyCoins::Idle(FlyType type) const {
    return KindOf(type).back.size();
}
