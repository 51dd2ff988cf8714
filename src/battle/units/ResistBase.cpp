/*
 * Keeps a barricade's hit points and takes it out of the battle when they run out. Create builds
 * the object and binds its hit box; Blood then subtracts damage, marks the side that was hit and
 * calls Dead at zero or below. Dead hides the object, shows the effect and removes the barricade
 * from the mode's list. The flag dead_ makes this happen once.
 */
#include "battle/units/ResistBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayBase.h"
#include "battle/units/TriggerEnter.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// The fighters of a live list whose barricade target is `resist`.
template <class List>
int32_t Targeting(const List& list, const ResistBase* resist) {
    int32_t count = 0;
    for (const auto& fighter : list) {
        // An expired target locks to null, which matches no barricade.
        if (fighter->playResist.lock().get() == resist) ++count;
    }
    return count;
}

std::string NameOf(const GameObject* go) {
    return go != nullptr ? "'" + go->Name() + "'" : "(no object)";
}

GameObject* Descendant(GameObject* obj, const char* path) {
    if (obj == nullptr) return nullptr;
    Transform* found = Extension::ExtFindChild(obj, path);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

// The hit and fall sounds are heard where the battle camera is.
Vector3 MainCameraPos() {
    // Falls back from the animated battle camera to the main camera, and then to the origin.
    if (const CameraAnimatior* moves = CameraAnimatior::Instance(); moves != nullptr && moves->MainCameraObj)
        return moves->MainCameraObj->GetTransform()->Position();
    if (const Camera* camera = Camera::Main()) return camera->GetTransform()->Position();
    return Vector3::Zero();
}

void PlaySound(const char* name, const Vector3& at) {
    GameModeManager::m_Instance()->PlayAudio(name, at, true, false, 1.0f);
}

// The floating number of a hit: its whole part, kept inside the integers.
int32_t FloatingNumber(float num) {
    // Lies below the largest int32_t, 2147483647, because converting a float beyond the range is
    // undefined. A hit of 12.7 shows 12. NaN would pass through clamp, but Blood has already
    // turned it away.
    constexpr float kLimit = 2.0e9f;
    return static_cast<int32_t>(std::clamp(num, -kLimit, kLimit));
}

}  // namespace

// Binding needs a shared pointer to the finished object, which the constructor cannot supply, so
// barricades should be made here. Blood's weak_from_this also relies on shared ownership.
std::shared_ptr<ResistBase> ResistBase::Create(GameObject* obj, float hp, GameObject* eff) {
    auto resist = std::make_shared<ResistBase>(obj, hp, eff);
    if (TriggerEnter* hitBox = resist->GetTrigger()) {
        hitBox->ResistBaseMessage(resist);
    } else if (obj != nullptr) {
        Log::Warning("ResistBase: barricade " + NameOf(obj) +
                     " has no hit box (TriggerEnter); nothing can hit it");
    }
    return resist;
}

ResistBase::ResistBase(GameObject* obj, float hp, GameObject* eff)
    : mObj(obj), mEff(eff), mHp(hp), mMaxHp(hp) {
    if (obj == nullptr) Log::Warning("ResistBase: a barricade without a scene object is built");
    // Depth 49.9 gives 1 and depth 50 gives 0; without an object the type is 0. It must be known
    // before the bar is coloured.
    type = obj != nullptr && obj->GetTransform()->Position().z < kSideZ ? 1 : 0;
    HpShow()->ChangeHpColor(type == 1);
    HpShow()->ShowHp(false);
    if (eff != nullptr) eff->SetActive(false);
}

Vector3 ResistBase::GetPos() const {
    return mObj ? mObj->GetTransform()->Position() : Vector3::Zero();
}

TriggerEnter* ResistBase::GetTrigger() const {
    return mObj ? mObj->GetComponent<TriggerEnter>() : nullptr;
}

float ResistBase::GetCount(bool IsPlay) const {
    // With no current mode there are no lists to walk, so the count is 0.
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return 0.0f;
    return static_cast<float>(IsPlay ? Targeting(mode->playBaseList, this)
                                     : Targeting(mode->monterBaseList, this));
}

// Walks both live lists on each call; playNum is only as fresh as the last call.
int32_t ResistBase::GetNum() {
    playNum = static_cast<int32_t>(GetCount(true) + GetCount(false));
    return playNum;
}

GameModeHpShow* ResistBase::HpShow() {
    if (!hpShow_) {
        GameObject* obj = mObj.Get();
        GameObject* bar = Descendant(obj, "HpShow");
        GameObject* progress = Descendant(obj, "HpShow/hpProgress");
        if (obj != nullptr && (bar == nullptr || progress == nullptr))
            Log::Warning("ResistBase: barricade " + NameOf(obj) + " lacks 'HpShow' or 'HpShow/hpProgress'");
        // Built even when parts are missing, so the warning comes once and callers always get a
        // bar object.
        hpShow_ = std::make_unique<GameModeHpShow>(bar, progress);
    }
    return hpShow_.get();
}

void ResistBase::Blood(float num) {
    if (dead_) return;
    // A NaN would stick in mHp and make the test for zero false from then on, so the barricade
    // could never fall.
    if (!std::isfinite(num)) {
        Log::Warning("ResistBase: a hit of " + std::to_string(num) + " is ignored");
        return;
    }
    // Dead may drop the list's hold on this barricade.
    const std::shared_ptr<ResistBase> keep = weak_from_this().lock();
    // A negative num raises mHp with no cap at mMaxHp, and floats no number.
    mHp -= num;
    if (ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get()) {
        if (type == 1) {
            mode->Isplay_bloofd = true;
        } else {
            mode->Ismonter_blood = true;
        }
    }
    // The lines below also run for the killing hit; the object is only inactive by then, so its
    // position can still be read.
    if (mHp <= 0.0f) Dead();
    PlaySound("soure_jizhong", MainCameraPos());
    HpShow()->ChangeHp(mHp, mMaxHp);
    if (num > 0.0f) {
        if (KUI_GamePanel* hud = KUI_GamePanel::Current())
            hud->StartFlyTxt(GetPos(), FloatingNumber(num), FlyTxtType::eMinusHp);
    }
}

void ResistBase::Dead() {
    // Set first, so a hit that arrives during the steps below returns at once.
    dead_ = true;
    const Vector3 at = GetPos();
    if (mObj) mObj->SetActive(false);
    // An effect already showing is neither moved nor started again, and its sound is skipped.
    if (GameObject* eff = mEff.Get(); eff != nullptr && !eff->ActiveSelf()) {
        eff->GetTransform()->SetPosition(at + Vector3{0.0f, kEffectLift, 0.0f});
        eff->SetActive(true);
        PlaySound("soure_qiaojishuijing", at);
    }
    PlaySound("soure_zhangaiwubaozha", MainCameraPos());
    ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return;
    std::vector<std::shared_ptr<ResistBase>>& list = mode->resistBaseList;
    // Matched by address; the caller's own hold keeps this object alive through the erase.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& b) { return b.get() == this; }),
               list.end());
    // The count is the player's barricades still standing; the enemy's do not enter it.
    if (type == 1) --mode->zhaLanNum;
}
