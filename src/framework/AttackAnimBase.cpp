/*
 * Drives one show fighter as a small state machine: walking, attacking, dying, then back to the
 * pool. Construction places the model and starts the walk; Run then checks for arrival, starts
 * attacks and counts towards death. The sword and mage attack loops and the steps after death run
 * later as delayed calls that hold a shared_ptr to the fighter, so it must be owned by one before
 * Run is first called. Dissolves are kept in GameManager's coroutineDic by model, which lets the
 * next fighter on the same model stop an old one.
 */
#include "framework/AttackAnimBase.h"
#include "engine/scene/PoolUse.h"

#include <algorithm>
#include <array>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/LocalizationManager.h"
#include "framework/PoolManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

struct TimedAttack {
    const char* name;
    float time;
};

// The sword's four attacks, drawn uniformly.
constexpr std::array<TimedAttack, 4> kSwordAttacks{
    {{"Attack1", 1.0f}, {"Attack2", 1.1f}, {"Super0", 2.5f}, {"Super1", 1.2f}}};
constexpr float kMageAttackTime = 2.2f;
// Seconds from death to the dissolve, and to the return to the pool.
constexpr float kDissolveDelay = 1.0f;
// Both delays count from the death, so the dissolve has 2 s before the model goes back; its waits
// alone add up to about 0.9 s.
constexpr float kHideDelay = 3.0f;
// How close to its end point a fighter stops walking.
constexpr float kArriveMargin = 0.2f;
constexpr const char* kShowHostName = "AttackShow";

bool ShowOn() {
    return ModeLogicManager::m_Instance()->Is_CompoundPanel;
}

}  // namespace

AttackAnimBase::AttackAnimBase(int32_t typeId, bool isPlay, GameObject* obj)
    : mType(typeId), isPlayer(isPlay), mObj(obj) {
    if (obj != nullptr) {
        mNavMesh = Ref<NavMeshAgent>(obj->GetComponent<NavMeshAgent>());
        mAnimtor = Ref<Animator>(obj->GetComponent<Animator>());
        mMaterial = ModeMaterial(Mode());
    }
    // Runs last because it uses the agent, animator and material taken above. It must not reach
    // Self(): no shared_ptr owns the fighter until construction has ended.
    EnterUpdatePos();
}

GameObject* AttackAnimBase::Mode() const {
    if (!mObj) return nullptr;
    Transform* mode = mObj->GetTransform()->Find("mode");
    return mode != nullptr ? mode->GetGameObject() : nullptr;
}

std::shared_ptr<AttackAnimBase> AttackAnimBase::Self() {
    std::shared_ptr<AttackAnimBase> self = weak_from_this().lock();
    if (!self) Log::Error("AttackAnimBase: a fighter must be owned by a shared_ptr to schedule its steps");
    return self;
}

std::shared_ptr<Material> AttackAnimBase::ModeMaterial(GameObject* mode) {
    if (mode == nullptr) return nullptr;
    auto* sprite = mode->GetComponent<SpriteRenderer>();
    if (sprite != nullptr && sprite->Materials().Shared())
        return sprite->Materials().Instance();  // the model met before: its own copy
    // Reached when the model has no sprite or its sprite has no material yet. Either way a null
    // result is replaced below by a bare material of the same name.
    const std::shared_ptr<Material> shared = ABManagerDepend::m_Instance()->GetResource<Material>(
        ABManagerDepend::KeyOf(GameModeManager::kModelBundle, true), kDissolveMaterial);
    if (sprite == nullptr) {
        // Nothing draws it; the fighter still counts its dissolve on a copy of its own.
        return shared ? shared->Instantiate() : std::make_shared<Material>(kDissolveMaterial, "Dissolve");
    }
    // The model's sprite draws with its own copy, so its dissolve shows on it alone.
    sprite->Materials().SetShared(shared ? shared
                                         : std::make_shared<Material>(kDissolveMaterial, "Dissolve"));
    return sprite->Materials().Instance();
}

GameObject* AttackAnimBase::ShowHost() {
    Scene* scene = World::Current().Scenes().ActiveScene();
    if (scene == nullptr) return nullptr;
    for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->Name() == kShowHostName) return root;
    }
    return nullptr;
}

Vector3 AttackAnimBase::StageToWorld(const Vector3& point) {
    const GameObject* host = ShowHost();
    return host != nullptr ? host->GetTransform()->TransformPoint(point) : point;
}

Vector3 AttackAnimBase::WorldToStage(const Vector3& point) {
    const GameObject* host = ShowHost();
    return host != nullptr ? host->GetTransform()->InverseTransformPoint(point) : point;
}

void AttackAnimBase::SetModelVisible(GameObject* model, bool visible) {
    if (model == nullptr) return;
    for (SpriteRenderer* renderer : model->GetComponentsInChildren<SpriteRenderer>(true))
        renderer->SetEnabled(visible);
}

void AttackAnimBase::SetDieOff(Material& material, float value) {
    material.SetFloat(kDieOff, value);
}

void AttackAnimBase::EnterUpdatePos() {
    // A dissolve left from the model's previous use would keep fading the new fighter.
    auto& routines = GameManager::m_Instance()->coroutineDic;
    if (auto found = routines.find(mObj); found != routines.end()) {
        if (Utils* host = Utils::Instance()) host->StopCoroutine(found->second);
        // The entry must go even if its dissolve has finished: the delayed step in Dead starts no
        // new dissolve while the model has one.
        routines.erase(found);
    }
    // With the panel active the sides meet along the stage's z axis: a player walks down from 6 to
    // somewhere in 0 to 0.5, an enemy up from -6 to somewhere in -0.5 to 0.
    if (isPlayer) {
        Pos_StartZ = 6.0f;
        Pos_EndZ = Random::Range(0.0f, 0.5f);
    } else if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel")) {
        Pos_StartZ = -6.0f;
        Pos_EndZ = Random::Range(-0.5f, 0.0f);
    } else {
        Pos_StartZ = 146.0f;
        Pos_EndZ = 145.0f;
    }
    // The material stays with the model between uses, so the value of about 0.9 left by the last
    // dissolve has to be cleared, or the new fighter would start out dissolved.
    if (mMaterial) SetDieOff(*mMaterial, 0.0f);
    Pos_StartAttackAnim = Vector3{0.0f, 0.0f, Pos_StartZ};
    Pos_EndAttackAnim = Vector3{0.0f, 0.0f, Pos_EndZ};
    if (mObj) mObj->GetTransform()->SetPosition(StageToWorld(Pos_StartAttackAnim));
    mMaxDeadTime = 999.0f;
    // ChangeAttack turns the agent off; it has to be on before ChangeMove, which sets a
    // destination only on an enabled agent.
    if (mNavMesh) mNavMesh->SetEnabled(true);
    if (mObj) {
        // Children 0 and 1 are the model itself; the rest are effects left from an earlier use.
        Transform* root = mObj->GetTransform();
        for (int32_t i = 2; i < root->ChildCount(); ++i)
            root->GetChild(i)->GetGameObject()->SetActive(false);
    }
    ChangeMove();
}

void AttackAnimBase::ChangeMove() {
    Is_Attack = false;
    isPlayAttack = false;
    Is_Dead = false;
    Is_Move = true;
    mTime = 0.0f;
    StopAnim();
    PlayAnim("Move", true);
    if (!mObj) return;
    mObj->SetActive(true);
    if (!mNavMesh) return;
    mNavMesh->SetSpeed(Speed_StartAttack);
    if (mNavMesh->Enabled() && mObj->ActiveInHierarchy())
        mNavMesh->SetDestination(StageToWorld(Pos_EndAttackAnim));
}

void AttackAnimBase::ChangeAttack() {
    if (mNavMesh) mNavMesh->SetEnabled(false);
    PlayAnim("Move", false);
    Is_Move = false;
    Is_Attack = true;
}

void AttackAnimBase::Run(float SecTime) {
    if (!ShowOn()) return;
    if (Is_Move && mObj) {
        // Compared in the stage's own frame, so the test holds however the scene turns the show. A
        // player with end 0.3 attacks below 0.5; an enemy with end -0.3 attacks above -0.5.
        const float z = WorldToStage(mObj->GetTransform()->Position()).z;
        if ((isPlayer && z < Pos_EndZ + kArriveMargin) || (!isPlayer && z > Pos_EndZ - kArriveMargin))
            ChangeAttack();
    }
    if (Is_Attack) Attack();
    if (!Is_Dead) {
        mTime += SecTime;
        if (mTime >= mMaxDeadTime) {
            // Set before the call so that the clock stops and Run ends the fighter once;
            // ChangeMove clears it for the next walk.
            Is_Dead = true;
            Dead();
        }
    }
}

void AttackAnimBase::Attack() {
    // Tested again here because the delayed step of WaitTimeChangeAttack calls this outside Run: a
    // fighter that died or a show that closed meanwhile ends its loop here.
    if (!ShowOn() || !Is_Attack) return;
    switch (mType) {
        case 0:
            Type0Attack();
            break;
        case 1:
            Type1Attack();
            break;
        case 2:
            Type2Attack();
            break;
        default:
            break;
    }
}

void AttackAnimBase::Type0Attack() {
    if (isPlayAttack) return;
    const TimedAttack& pick = kSwordAttacks[static_cast<size_t>(Random::Range(0, 4))];
    WaitTimeChangeAttack(pick.time, pick.name);
}

void AttackAnimBase::Type1Attack() {
    if (isPlayAttack) return;
    // The shooter's animator loops its attack by itself.
    isPlayAttack = true;
    // No timer clears the flag for this type, so it stays set until the fighter walks again, dies
    // or is hidden.
    PlayAnim("Attack", true);
}

void AttackAnimBase::Type2Attack() {
    if (isPlayAttack) return;
    WaitTimeChangeAttack(kMageAttackTime, "Attack");
}

void AttackAnimBase::WaitTimeChangeAttack(float time, const std::string& animName) {
    std::shared_ptr<AttackAnimBase> self = Self();
    if (!self) return;
    isPlayAttack = true;
    PlayAnim(animName, true);
    // The lambda holds its own copies of the fighter and the name, as it runs after this call has
    // returned. For Attack2 the animator flag is on for 1.1 s; then isPlayAttack is cleared before
    // Attack is called, which would otherwise return without picking the next attack.
    CoroutineHelper::Instance()->DelayRunByTime(time, [self, animName] {
        self->isPlayAttack = false;
        self->PlayAnim(animName, false);
        self->Attack();
    });
}

void AttackAnimBase::StopAnim() {
    if (!mAnimtor) return;
    for (const std::string& name : GameManager::m_Instance()->AnimatorName) {
        if (Extension::HasParameter(mAnimtor.Get(), name)) mAnimtor->SetBool(name, false);
    }
}

void AttackAnimBase::PlayAnim(const std::string& animName, bool isPlay) {
    if (mAnimtor) mAnimtor->SetBool(animName, isPlay);
}

GameObject* AttackAnimBase::Eff_KeZhi() {
    // A found effect is kept, along with the language it was chosen for; one that was not found is
    // searched for again on the next call.
    if (!_kezhi && mObj) {
        const bool chinese = LocalizationManager::m_Instance()->IsChinese();
        Transform* effect =
            Extension::ExtFindChild(mObj.Get(), chinese ? "eff_kezhi_zhong" : "eff_kezhi_ying");
        if (effect != nullptr) _kezhi = Ref<GameObject>(effect->GetGameObject());
    }
    return _kezhi.Get();
}

void AttackAnimBase::Dead() {
    isPlayAttack = false;
    Is_Move = false;
    // With this cleared, an attack timer still pending starts no new attack.
    Is_Attack = false;
    StopAnim();
    // With the show off only the state and animation are reset: no timer is started, so this call
    // does not return the model to the pool.
    if (!ShowOn()) return;
    PlayAnim(mDeadName, true);
    if (!isPlayer) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowJinBi(true);
    }
    if (GameObject* effect = Eff_KeZhi()) effect->SetActive(true);
    std::shared_ptr<AttackAnimBase> self = Self();
    if (!self) return;
    // The dissolve and the return act only while this fighter is still on the show's list and its model
    // is still in the use it had at the death: once the home is left the list is cleared and the model
    // pooled, and a battle may have taken the model for a unit of its own meanwhile.
    const PoolUse use = PoolUse::Of(mObj.Get());
    const auto stillOnStage = [self, use] {
        if (!use.IsCurrent()) return false;
        const auto& fighters = ModeLogicManager::m_Instance()->AttackAnimBaseList;
        return std::find(fighters.begin(), fighters.end(), self) != fighters.end();
    };
    CoroutineHelper* delays = CoroutineHelper::Instance();
    delays->DelayRunByTime(kDissolveDelay, [self, stillOnStage] {
        if (!stillOnStage()) return;
        auto& routines = GameManager::m_Instance()->coroutineDic;
        if (routines.count(self->mObj) != 0 || !self->mMaterial) return;
        Utils* host = Utils::Instance();
        if (host == nullptr) return;
        const Coroutine routine = host->StartCoroutine(mMaterialFloat(self->mMaterial));
        // Recorded so that EnterUpdatePos can stop it if the model is reused before it ends.
        if (routine) routines[self->mObj] = routine;
    });
    delays->DelayRunByTime(kHideDelay, [self, stillOnStage] {
        if (stillOnStage()) self->Hide();
    });
}

void AttackAnimBase::Hide() {
    // The list may hold the last reference to this fighter.
    const std::shared_ptr<AttackAnimBase> keep = weak_from_this().lock();
    Is_Attack = false;
    isPlayAttack = false;
    auto& fighters = ModeLogicManager::m_Instance()->AttackAnimBaseList;
    std::erase_if(fighters, [this](const std::shared_ptr<AttackAnimBase>& f) { return f.get() == this; });
    if (mObj) {
        SetModelVisible(mObj.Get(), true);
        PoolManager::Instance()->Unspawn(mObj.Get());
    }
}

// The material is taken by value so the coroutine keeps it alive across its waits, even if the
// fighter is gone.
Routine AttackAnimBase::mMaterialFloat(std::shared_ptr<Material> material) {
    float value = 0.0f;
    do {
        value += 0.01f;
        SetDieOff(*material, value);
        co_await WaitForSeconds(0.01f);
    } while (value <= 0.9f);
}
