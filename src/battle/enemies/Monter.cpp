#include "battle/enemies/Monter.h"

#include <algorithm>
#include <array>

#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/DirectorFlags.h"
#include "battle/enemies/MonsterTag.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/PlayBase.h"
#include "battle/units/TriggerEnter.h"
#include "data/LevelMessage.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr float kBindDelay = 0.1f;
constexpr float kEliteSlotDelay = 0.1f;
// A small monster lies this long before its body fades; a leader, boss or bomb thrower fades sooner.
constexpr float kFadeDelaySmall = 3.0f;
constexpr float kFadeDelayLarge = 0.5f;
constexpr float kReturnDelay = 3.0f;
// A player unit this deep in the enemy's half marks the player's army as exposed to a raid.
constexpr float kRaidScoutZ = 60.0f;
constexpr float kAttackRowAfter = 60.0f;
constexpr int32_t kAttackRowFighters = 8;

bool IsSmall(MonterArmyType type) {
    return static_cast<int32_t>(type) >= 0 && type <= MonterArmyType::eArmyMill_4;
}

bool HasAura(MonterArmyType type) {
    return static_cast<int32_t>(type) >= 0 && type <= MonterArmyType::eArmyMaster_3;
}

void SetActive(GameObject* obj, bool active) {
    if (obj != nullptr) obj->SetActive(active);
}

GameObject* FindChild(GameObject* root, const char* path) {
    Transform* found = root != nullptr ? Extension::ExtFindChild(root, path) : nullptr;
    return found != nullptr ? found->GetGameObject() : nullptr;
}

ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

// On an elite level the elites in play take the elite slots in list order (there are three).
void PlaceElites(ModeLogicBase& mode) {
    if (LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelElite) return;
    size_t slot = 0;
    for (const std::weak_ptr<MonterBase>& weak : mode.jinyingList) {
        if (slot >= mode.jingYinv3.size()) break;
        if (const std::shared_ptr<MonterBase> elite = weak.lock()) elite->mEndPos = mode.jingYinv3[slot++];
    }
}

}  // namespace

Monter::Monter(int32_t monterId, MonterArmyType armyType, GameObject* obj, std::shared_ptr<MonterType> play,
               float scaleNum, bool /*isSpe*/)
    : MonterBase(obj) {
    id = monterId;
    type = armyType;
    this->monterType = std::move(play);
    Is_big = scaleNum == kBigScale;
    Is_jingying = Is_big;
    if (LevelMessage::m_Instance()->mAttacktype == LevelAttackType::LevelStrike) RaiseRaidFlags();
    if (obj == nullptr) return;
    use_ = PoolUse::Of(obj);
    MonsterTag* tag = obj->GetComponent<MonsterTag>();
    if (tag == nullptr) tag = obj->AddComponent<MonsterTag>();
    tag->isMonster = true;
    tag->pb.reset();
    ModeLogicBase* mode = Mode();
    if (armyType == MonterArmyType::eArmyMill_4 && mode != nullptr && mode->monterIs_zao) {
        Is_zao = true;
        mode->monterIs_zao = false;
    }
    obj->SetLayer(kMonsterLayer);
    obj->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    obj->GetTransform()->SetLocalScale({scaleNum, scaleNum, scaleNum});
    // A pooled object keeps what its last monster left: its aura, coin, death effect and body.
    if (HasAura(armyType)) SetActive(FindChild(obj, "eff_jingyingguai"), Is_big);
    SetActive(FindChild(obj, "eff_jinbi"), false);
    SetActive(FindChild(obj, "eff_dead"), false);
    SetActive(FindChild(obj, "mode"), true);
    if (NavMeshAgent* agent = GetNavMeshAgent()) {
        agent->SetEnabled(true);
        agent->SetAcceleration(10.0f);
    }
}

void Monter::RaiseRaidFlags() {
    using namespace director_flags;
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    const int32_t fighters = mode->PlayAttackNum();
    const auto& units = mode->playBaseList;
    for (int32_t i = 0; i < fighters && i < static_cast<int32_t>(units.size()); ++i) {
        const Transform* at = units[static_cast<size_t>(i)]->GetTrs();
        if (at != nullptr && at->LocalPosition().z >= kRaidScoutZ) {
            SetIsQixiTance(*director, true);
            break;
        }
    }
    const bool engaged = ModeLogicManager::IsBreak && GetIsQixiTance(*director);
    if (engaged && !GetIsCanRaid(*director)) {
        SetIsCanRaid(*director, true);
        SetIsRaid(*director, true);
    }
    if (engaged && GetIsCanRaid(*director) && GetskirtTime(*director) >= kAttackRowAfter &&
        fighters >= kAttackRowFighters && !GetIsCanRaidInterdict(*director)) {
        SetIsCanRaidInterdict(*director, true);
        SetIsRaidInterdict(*director, true);
    }
}

void Monter::SetMonsterAttribute(float moveSpeed, float attackSpeed, float attack, float attackRang,
                                 float rayDistans, float hp, int32_t /*maxNum*/, int32_t creatHaveCount) {
    const bool strong = Is_big || Is_jingying;
    mMoveSpeed = moveSpeed;
    mAttackSpeed = attackSpeed;
    mAttackRang = attackRang;
    mRayDistans = rayDistans;
    mAttack = strong ? attack * 2.0f : attack;
    mMaxHp = strong ? hp * 2.5f : hp;
    Hp = mMaxHp;
    CreatHaveCount = creatHaveCount;
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetSpeed(mMoveSpeed);
    const std::shared_ptr<Monter> self = std::static_pointer_cast<Monter>(weak_from_this().lock());
    if (!self || !mObj) return;
    if (MonsterTag* tag = mObj->GetComponent<MonsterTag>()) tag->mb = self;
    if (TriggerEnter* box = GetTrigger()) box->monterSetMessage(self);
    if (bindScheduled_) return;
    bindScheduled_ = true;
    const std::weak_ptr<Monter> weak = self;
    CoroutineHelper::Instance()->DelayRunByTime(kBindDelay, [weak] {
        if (const std::shared_ptr<Monter> monter = weak.lock()) monter->Bind();
    });
    if (Is_jingying) {
        CoroutineHelper::Instance()->DelayRunByTime(kEliteSlotDelay, [] {
            if (ModeLogicBase* mode = Mode()) PlaceElites(*mode);
        });
    }
}

void Monter::Bind() {
    if (!monterType || !use_.IsCurrent()) return;
    monterType->monterBase = std::static_pointer_cast<MonterBase>(shared_from_this());
    if (AnimationEvent* events = mObj ? mObj->GetComponent<AnimationEvent>() : nullptr)
        events->setMessageMonter(monterType);
    monterType->Start();
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetEnabled(true);
}

void Monter::Run(float SecTime) {
    if (!monterType || monterType->monterBase.expired() || !mObj || !mObj->ActiveInHierarchy()) return;
    monterType->Run(SecTime);
}

std::string Monter::DeathClip() const {
    if (!IsSmall(type)) return "Dead";
    static constexpr std::array<const char*, 4> kClips{"Dead2", "Dead", "Dead1", "Dead3"};
    const auto style = static_cast<size_t>(GetPlayDeath);
    return style < kClips.size() ? kClips[style] : "Dead";
}

void Monter::Dead() {
    if (NavMeshAgent* agent = GetNavMeshAgent()) {
        if (!agent->Enabled()) agent->SetEnabled(true);
        agent->SetDestination(GetPos());
    }
    GameManager::m_Instance()->AnimtorSetBool(DeathClip(), this, nullptr);
    if (Is_dead) {
        Is_dead = false;
        GameModeManager* sounds = GameModeManager::m_Instance();
        if (type == MonterArmyType::eArmyBoss_ZhaDanRen_9) {
            sounds->PlayAudio("soure_zhadanrenbaozha", GetPos(), false, false, 0.5f);
        } else if (IsSmall(type)) {
            sounds->PlayAudio("soure_xiaorendead", GetPos(), true, false, 1.0f);
        }
    }
    if (ModeLogicBase* mode = Mode()) {
        for (size_t i = 0; i < mode->monterBaseList.size(); ++i)
            mode->monterBaseList[i]->SetIdex = static_cast<int32_t>(i);
    }
    SetActive(FindChild(mObj.Get(), "eff_jinbi"), true);
}

void Monter::MonterDead() {
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // The list may hold the last reference to this monster.
    const std::shared_ptr<Character> keep = shared_from_this();
    auto& list = mode->monterBaseList;
    const auto listed =
        std::find_if(list.begin(), list.end(), [this](const auto& m) { return m.get() == this; });
    if (listed == list.end()) return;
    list.erase(listed);
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetEnabled(false);
    if (HasAura(type)) SetActive(FindChild(mObj.Get(), "eff_jingyingguai"), false);
    if (Is_jingying) {
        std::erase_if(mode->jinyingList, [this](const std::weak_ptr<MonterBase>& weak) {
            const std::shared_ptr<MonterBase> elite = weak.lock();
            return !elite || elite.get() == this;
        });
        --mode->InstansJingYingNum;
    }
    mode->MnterCreatHaveCount -= CreatHaveCount;
    const GameManager* game = GameManager::m_Instance();
    mode->LayOutMonsters(game->monterGuardZ + game->monterGuDingNum);
    PlaceElites(*mode);
    if (GetPos().z > kKillCountFromZ && !ModeLogicManager::m_Instance()->Is_rewardEnd) ++mode->monterDeadNum;

    // The body lies a while, fades with its sound and goes back to the pool behind the enemy lines; both
    // steps belong to this use of the object.
    const PoolUse use = use_;
    const Ref<GameObject> effDead(FindChild(mObj.Get(), "eff_dead"));
    CoroutineHelper::Instance()->DelayRunByTime(
        IsSmall(type) ? kFadeDelaySmall : kFadeDelayLarge, [use, effDead] {
            GameObject* body = use.Get();
            if (body == nullptr) return;
            GameModeManager::m_Instance()->PlayAudio("soure_siwangxiaoshi", body->GetTransform()->Position(),
                                                     true, false, 1.0f);
            CoroutineHelper::Instance()->DelayRunByTime(kReturnDelay, [use, effDead] {
                GameObject* obj = use.Get();
                if (obj == nullptr) return;
                if (effDead) effDead->SetActive(false);
                obj->GetTransform()->SetPosition(kParkedPos);
                PoolManager::Instance()->Unspawn(use);
            });
        });
}
