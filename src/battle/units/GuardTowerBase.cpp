/*
 * Keeps a battle base's HP bar, floating damage numbers and navigation obstacle in step with its
 * state. The bar, the number point and the destruction effect are looked up among the object's
 * children on first use and then kept. The obstacle and the hit box instead wait for
 * TakeNavMeshObstacle and BindHitBox, the latter only once a shared_ptr owns the base. Run
 * advances the bar and switches the obstacle, and AfterDelay schedules work that lapses if the
 * base is gone first.
 */
#include "battle/units/GuardTowerBase.h"

#include <algorithm>
#include <cmath>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayBase.h"
#include "battle/units/TriggerEnter.h"
#include "engine/core/Log.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

std::string NameOf(const GameObject* go) {
    return go != nullptr ? "'" + go->Name() + "'" : "(no object)";
}

// The floating number of a hit: its whole part, kept inside the integers.
int32_t FloatingNumber(float num) {
    constexpr float kLimit = 2.0e9f;
    // Converting a float outside the int32_t range is undefined, so the clamp comes first: 12.9
    // gives 12 and 3e9 gives 2000000000.
    return static_cast<int32_t>(std::clamp(num, -kLimit, kLimit));
}

}  // namespace

GuardTowerBase::GuardTowerBase(GameObject* go, float hp, float time)
    : GuardTowerGame(go), Hp(hp), mMaxHP(hp), mGoldTime(time) {}

// Hands Hp to the bar as it stands and uses num for the floating number alone. With Hp at zero or
// below, neither is updated.
void GuardTowerBase::Blool(float num) {
    if (Hp <= 0.0f) return;
    HpShow()->ChangeHp(Hp, mMaxHP);
    if (KUI_GamePanel* hud = KUI_GamePanel::Current())
        hud->StartFlyTxt(mHpShowPoint(), FloatingNumber(num), FlyTxtType::eMinusHp);
}

void GuardTowerBase::Run(float SecTime) {
    HpShow()->Run(SecTime);
    if (NavMeshObstacle* obstacle = mNavMeshObstacle.Get()) obstacle->SetEnabled(IsNavMesh());
}

// True as soon as one unit or monster is nearer than kObstacleRange, whatever its hit points; Run
// enables the obstacle only then.
bool GuardTowerBase::IsNavMesh() const {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr || !GuardTowerGame) return false;
    const Vector3 at = GetPos();
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
        if (unit && Vector3::Distance(unit->GetPos(), at) < kObstacleRange) return true;
    }
    for (const std::shared_ptr<MonterBase>& monter : mode->monterBaseList) {
        if (monter && Vector3::Distance(monter->GetPos(), at) < kObstacleRange) return true;
    }
    return false;
}

Vector3 GuardTowerBase::GetPos() const {
    return GuardTowerGame ? GuardTowerGame->GetTransform()->Position() : Vector3::Zero();
}

GameObject* GuardTowerBase::Child(const std::string& path) const {
    if (!GuardTowerGame) return nullptr;
    Transform* found = Extension::ExtFindChild(GuardTowerGame.Get(), path);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

GameObject* GuardTowerBase::GetModeGame() const {
    if (!GuardTowerGame) return nullptr;
    Transform* found = GuardTowerGame->GetTransform()->Find("mode");
    return found != nullptr ? found->GetGameObject() : nullptr;
}

Vector3 GuardTowerBase::mHpShowPoint() {
    if (!hpShowPointLooked_) {
        // Set before the search, so a missing point is searched for and logged once rather than on
        // every hit.
        hpShowPointLooked_ = true;
        if (GameObject* point = Child("HpShowPoint")) {
            hpShowPoint_ = point->GetTransform();
        } else if (GuardTowerGame) {
            Log::Warning("GuardTowerBase: " + NameOf(GuardTowerGame.Get()) +
                         " has no 'HpShowPoint'; its numbers start at the base");
        }
    }
    // The position is read afresh on each call, so the numbers follow a point that moves.
    if (Transform* point = hpShowPoint_.Get()) return point->Position();
    return GetPos();
}

GameObject* GuardTowerBase::mEffDead() {
    if (!effDeadLooked_) {
        // A failed search counts too: later calls return null without searching or logging again.
        effDeadLooked_ = true;
        effDead_ = Child("effdead");
        if (!effDead_ && GuardTowerGame)
            Log::Warning("GuardTowerBase: " + NameOf(GuardTowerGame.Get()) +
                         " has no destruction effect 'effdead'");
    }
    return effDead_.Get();
}

// Builds the bar on the first call and hides it at once. The other methods go through here because
// hpShow_ is null until then.
GameModeHpShow* GuardTowerBase::HpShow() {
    if (!hpShow_) {
        hpShow_ = std::make_unique<GameModeHpShow>(Child("HpShow"), Child("HpShow/hpProgress"));
        hpShow_->ShowHp(false);
    }
    return hpShow_.get();
}

void GuardTowerBase::HideHpShow() {
    HpShow()->ShowHp(false);
}

void GuardTowerBase::BindHitBox() {
    GameObject* go = GuardTowerGame.Get();
    if (go == nullptr) return;
    TriggerEnter* hitBox = go->GetComponent<TriggerEnter>();
    if (hitBox == nullptr) {
        Log::Warning("GuardTowerBase: " + NameOf(go) + " has no hit box (TriggerEnter); nothing can hit it");
        return;
    }
    // weak_from_this is empty until a shared_ptr owns the base, so a call from a constructor would
    // end in the error below.
    const std::shared_ptr<GuardTowerBase> self = weak_from_this().lock();
    if (!self) {
        Log::Error("GuardTowerBase: the base on " + NameOf(go) + " is not shared; its hit box stays unbound");
        return;
    }
    hitBox->GuardSetMessage(self);
}

void GuardTowerBase::TakeNavMeshObstacle() {
    GameObject* go = GuardTowerGame.Get();
    if (go == nullptr) return;
    // Run skips the switching for as long as this reference is empty.
    mNavMeshObstacle = go->GetComponent<NavMeshObstacle>();
    if (!mNavMeshObstacle) Log::Warning("GuardTowerBase: " + NameOf(go) + " has no navigation obstacle");
}

// The timer holds the base weakly, so a pending delay neither keeps it alive nor runs step after
// its end. A step may therefore use a raw pointer to this base.
void GuardTowerBase::AfterDelay(float seconds, std::function<void()> step) {
    CoroutineHelper::Instance()->DelayRunByTime(seconds, [base = weak_from_this(), step = std::move(step)] {
        // Held for the step, so that the step itself cannot end the base under it.
        if (const std::shared_ptr<GuardTowerBase> alive = base.lock()) step();
    });
}
