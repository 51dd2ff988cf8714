/*
 * Carries one enemy monster from a pooled model to its removal. The constructor resets what an
 * earlier life left on the model, SetMonsterAttribute sets the combat figures and schedules Bind,
 * and after that Run passes the battle ticks to the behaviour object. Hits lower Hp and choose a
 * death style, which Dead turns into an animation clip; removal then takes the monster off the
 * mode's lists and lets the body fade before it returns to the pool. Delayed steps hold weak
 * pointers or a pool use, because the monster may be gone and its model reused. The object must be
 * owned by a shared_ptr before SetMonsterAttribute is called.
 */
#include "battle/enemies/Monter.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonsterTag.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/Play.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "battle/units/TriggerEnter.h"
#include "data/BattleConfig.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/LocalizationManager.h"
#include "framework/PoolManager.h"
#include "framework/Utils.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr float kBindDelay = 0.1f;
constexpr float kEliteSlotDelay = 0.1f;
constexpr float kHitEffectSeconds = 1.0f;
// Damage numbers start 0.8 above the monster and the words for special hits 1.0 above it, so the
// words sit 0.2 higher.
constexpr float kNumberRise = 0.8f;
constexpr float kTextRise = 1.0f;
// A player unit this deep in the enemy's half marks the player's army as exposed to a raid.
constexpr float kRaidScoutZ = 60.0f;
// The director holds skirtTime at 60, so a larger value here would never be reached.
constexpr float kAttackRowAfter = 60.0f;
constexpr int32_t kAttackRowFighters = 8;
// With 100 maximum HP, a miner's flag goes up at 25 HP or less.
constexpr float kMinerFleeShare = 0.25f;
// A blast reaches player units nearer than 2 and monsters nearer than 5, so at a distance of 3 it
// hurts monsters alone.
constexpr float kBlastOnUnits = 2.0f;
constexpr float kBlastOnMonsters = 5.0f;
constexpr int32_t kFeedback = 0;

// This and the two tests below rely on the order of the MonterArmyType values; an enumerator
// inserted in between changes which group it falls into. The lower bound keeps out negative
// values.
bool IsSmall(MonterArmyType type) {
    return static_cast<int32_t>(type) >= 0 && type <= MonterArmyType::eArmyMill_4;
}

bool HasAura(MonterArmyType type) {
    return static_cast<int32_t>(type) >= 0 && type <= MonterArmyType::eArmyMaster_3;
}

// The bomb type lies in the boss range by its value, so it has to be excluded by name.
bool IsBoss(MonterArmyType type) {
    return type > MonterArmyType::eArmyLingTou_5 && type != MonterArmyType::eArmyBoss_ZhaDanRen_9;
}

// Accepts null so that the result of FindChild can be passed straight in for children a model may
// lack.
void SetActive(GameObject* obj, bool active) {
    if (obj != nullptr) obj->SetActive(active);
}

// Logs a missing piece of content the first time it comes up.
void WarnOnce(const std::string& text) {
    static std::unordered_set<std::string> logged;
    if (logged.insert(text).second) Log::Warning(text);
}

// The named child of a monster model. A child the model must have (`needed`) and lacks is logged once
// per model and name; the monster goes on without it.
GameObject* FindChild(GameObject* root, const char* path, bool needed = false) {
    if (root == nullptr) return nullptr;
    Transform* found = Extension::ExtFindChild(root, path);
    if (found == nullptr && needed)
        WarnOnce("Monter: model '" + root->Name() + "' has no child '" + path + "'; it goes on without it");
    return found != nullptr ? found->GetGameObject() : nullptr;
}

// The result is null while no mode is running; delayed steps in particular must check it, since
// the battle may have ended meanwhile.
ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

// The body's own material, made from the shared one on first use.
std::shared_ptr<Material> BodyMaterial(GameObject* obj) {
    GameObject* body = FindChild(obj, "mode", true);
    SpriteRenderer* sprite = body != nullptr ? body->GetComponent<SpriteRenderer>() : nullptr;
    if (sprite == nullptr) return nullptr;
    // The instance is made from the shared material, so a sprite without one gets a dissolve
    // material first. Each body fades through its own instance, which keeps one fade from showing
    // on other bodies.
    if (!sprite->Materials().Shared())
        sprite->Materials().SetShared(std::make_shared<Material>("unit_dissolve", "Dissolve"));
    return sprite->Materials().Instance();
}

// Stops the dissolve of an earlier life of obj and forgets it.
void StopDissolve(GameObject* obj) {
    auto& routines = GameManager::m_Instance()->coroutineDic;
    const auto found = routines.find(Ref<GameObject>(obj));
    if (found == routines.end()) return;
    if (Utils* host = Utils::Instance()) host->StopCoroutine(found->second);
    // The entry has to go as well as the routine: StartDissolve starts nothing for an object that
    // is still registered.
    routines.erase(found);
}

// Starts the dissolve of this use of obj unless one is registered for the object.
void StartDissolve(const PoolUse& use, const std::shared_ptr<Material>& material) {
    GameObject* obj = use.Get();
    Utils* host = Utils::Instance();
    if (obj == nullptr || !material || host == nullptr) return;
    auto& routines = GameManager::m_Instance()->coroutineDic;
    const Ref<GameObject> key(obj);
    if (routines.count(key) != 0) return;
    const Coroutine routine = host->StartCoroutine(Play::mMaterialFloat(use, material));
    if (routine) routines[key] = routine;
}

// On an elite level the first three elites of the list take the elite slots by their list index; later
// elites keep their formation slot (there are only three elite slots).
void PlaceElites(ModeLogicBase& mode) {
    if (LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelElite) return;
    // The smaller of both sizes bounds the index: 5 elites and 3 slots give slots 0 to 2. When an
    // elite leaves the list, the later ones move up an index and take over its slot at the next
    // call.
    const size_t count = std::min(mode.jinyingList.size(), mode.jingYinv3.size());
    for (size_t i = 0; i < count; ++i) {
        if (const std::shared_ptr<MonterBase> elite = mode.jinyingList[i].lock())
            elite->mEndPos = mode.jingYinv3[i];
    }
}

// The number shown is truncated, so damage of 7.9 appears as 7.
void FloatNumber(const Vector3& at, float hurt) {
    if (KUI_GamePanel* hud = KUI_GamePanel::Current())
        hud->StartFlyTxt(at + Vector3{0.0f, kNumberRise, 0.0f}, static_cast<int32_t>(hurt),
                         FlyTxtType::eMinusHp);
}

// The counter rate of a monster of type `monster` hit by a player unit of type `attacker` (both 0 to 2).
float CounterRate(const BattleConfig& c, int32_t monster, int32_t attacker) {
    // Rows are the monster's type and columns the attacker's. There is no bounds check, so both
    // must have passed Fighter. The table is built from the config on each call, so a changed rate
    // counts from the next hit.
    const std::array<std::array<float, 3>, 3> rates{{
        {c.mHarmRate_Army1ToArmy1, c.mHarmRate_Army1ToArmy2, c.mHarmRate_Army1ToArmy3},
        {c.mHarmRate_Army2ToArmy1, c.mHarmRate_Army2ToArmy2, c.mHarmRate_Army2ToArmy3},
        {c.mHarmRate_Army3ToArmy1, c.mHarmRate_Army3ToArmy2, c.mHarmRate_Army3ToArmy3},
    }};
    return rates[static_cast<size_t>(monster)][static_cast<size_t>(attacker)];
}

bool Fighter(int32_t type) {
    return type >= 0 && type <= 2;
}

}  // namespace

// The model may come from the pool with the state of an earlier life, so switches, flags and
// effects are set explicitly instead of relying on defaults. Without a model just the id, type and
// behaviour are stored.
Monter::Monter(int32_t monterId, MonterArmyType armyType, GameObject* obj, std::shared_ptr<MonterType> play,
               float scaleNum, bool /*isSpe*/)
    : MonterBase(obj) {
    id = monterId;
    type = armyType;
    this->monterType = std::move(play);
    if (obj == nullptr) return;
    // Remembers this use of the pooled model; delayed steps check it so that they don't touch the
    // model once it serves someone else.
    use_ = PoolUse::Of(obj);
    obj->SetLayer(kMonsterLayer);
    MonsterTag* tag = obj->GetComponent<MonsterTag>();
    if (tag == nullptr) tag = obj->AddComponent<MonsterTag>();
    ModeLogicBase* mode = Mode();
    // The mode's flag is good for one miner: the first one made while it is set takes it over and
    // clears it.
    if (armyType == MonterArmyType::eArmyMill_4 && mode != nullptr && mode->monterIs_zao) {
        Is_zao = true;
        mode->monterIs_zao = false;
    }
    tag->isMonster = true;
    // The link to a player unit is cleared because the tag may have served one. The link to this
    // monster waits for SetMonsterAttribute, as no shared_ptr owns the object during construction.
    tag->pb.reset();
    obj->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    obj->GetTransform()->SetLocalScale({scaleNum, scaleNum, scaleNum});
    NavMeshAgent* agent = GetNavMeshAgent();
    if (HasAura(armyType)) {
        SetActive(FindChild(obj, "eff_jingyingguai", true), false);
        if (agent != nullptr) agent->SetRadius(start_Radius);
    }
    if (LevelMessage::m_Instance()->mAttacktype == LevelAttackType::LevelStrike) RaiseRaidFlags();
    Is_wudi = false;
    effdiaoxueGame = Ref<GameObject>(FindChild(obj, "effdiaoxue", true));
    if (agent != nullptr) agent->SetEnabled(true);
    IsRunAway = false;
    IsRondomMoveBeak = true;
    SetActive(EffCoin(), false);
    // Here true means that the one-time sound and feedback of dying are still to come; Dead sets
    // it to false once they have been given.
    Is_dead = true;
    SetActive(FindChild(obj, "mode", true), true);
    if (armyType == MonterArmyType::eArmyBoss_ZhaDanRen_9) {
        SetActive(FindChild(obj, "Bip001"), true);
        SetActive(FindChild(obj, "Role_zhdan"), true);
    }
    mMaterial = BodyMaterial(obj);
    if (mMaterial) mMaterial->SetFloat("_Die_off", 0.0f);
    // The comparison is exact, so a caller must pass kBigScale itself to get an elite. The flags
    // switch the aura back on here and raise the figures in SetMonsterAttribute.
    Is_big = scaleNum == kBigScale;
    Is_jingying = Is_big;
    if (Is_big) SetActive(FindChild(obj, "eff_jingyingguai"), true);
    maxDistans = 17.0f;
    // A fade still registered from an earlier life would go on working on this body and would
    // block the fade of this life.
    StopDissolve(obj);
    SetActive(mEffDead(), false);
    if (agent != nullptr) agent->SetAcceleration(10.0f);
    const bool chinese = LocalizationManager::m_Instance()->IsChinese();
    _kezhi = Ref<GameObject>(FindChild(obj, chinese ? "eff_kezhi_zhong" : "eff_kezhi_ying"));
    SetActive(_kezhi.Get(), false);
    _jinbi = Ref<GameObject>(EffCoin());
    SetActive(_jinbi.Get(), false);
}

// Runs whenever a monster is built on a strike level, so the flags move on with spawning rather
// than with time. They climb in steps: a player fighter at z 60 or beyond marks the army as
// exposed, that together with IsBreak starts the raid, and a raid at 60 s against 8 or more
// fighters starts the interdiction. Nothing here lowers a flag again.
void Monter::RaiseRaidFlags() {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    const int32_t fighters = mode->PlayAttackNum();
    const auto& units = mode->playBaseList;
    // The fighter count comes from a separate call, so the list's size is checked as well to keep
    // the index in range.
    for (int32_t i = 0; i < fighters && i < static_cast<int32_t>(units.size()); ++i) {
        const Transform* at = units[static_cast<size_t>(i)]->GetTrs();
        if (at != nullptr && at->LocalPosition().z >= kRaidScoutZ) {
            director->IsQixiTance = true;
            break;
        }
    }
    const bool engaged = ModeLogicManager::IsBreak && director->IsQixiTance;
    // IsCanRaid works as a latch: IsRaid is raised once, and if it is lowered elsewhere later
    // monsters don't raise it again while the latch holds. IsCanRaidInterdict does the same for
    // the second stage.
    if (engaged && !director->IsCanRaid) {
        director->IsCanRaid = true;
        director->IsRaid = true;
    }
    if (engaged && director->IsCanRaid && director->skirtTime >= kAttackRowAfter &&
        fighters >= kAttackRowFighters && !director->IsCanRaidInterdict) {
        director->IsCanRaidInterdict = true;
        director->IsRaidInterdict = true;
    }
}

void Monter::SetMonsterAttribute(float moveSpeed, float attackSpeed, float attack, float attackRang,
                                 float rayDistans, float hp, int32_t /*maxNum*/, int32_t creatHaveCount) {
    CreatHaveCount = creatHaveCount;
    mAttack = attack;
    mMoveSpeed = moveSpeed;
    mAttackSpeed = attackSpeed;
    mAttackRang = attackRang;
    mRayDistans = rayDistans;
    Hp = mMaxHp = hp;
    // An elite given attack 10 and 100 HP ends up with attack 20 and 250 HP. The values start from
    // the parameters, so a repeated call doesn't multiply them twice.
    if (Is_big || Is_jingying) {
        mAttack = 2.0f * attack;
        Hp = mMaxHp = 2.5f * hp;
    }
    attackNoBreakRang = attackRang;
    // Without an owning shared_ptr self is null; then the tag and trigger aren't linked and Bind
    // isn't scheduled.
    const std::shared_ptr<Monter> self = std::static_pointer_cast<Monter>(weak_from_this().lock());
    if (self && mObj) {
        if (MonsterTag* tag = mObj->GetComponent<MonsterTag>()) tag->mb = self;
        if (TriggerEnter* box = GetTrigger()) box->monterSetMessage(self);
    }
    mPlayNum = 0;
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetSpeed(mMoveSpeed);
    if (AudioSource* audio = GetAudio()) audio->SetPlayOnAwake(!PlayerDate::mIsMute);
    // The figures may be set again later, but the behaviour must be bound and started just once.
    if (!self || bindScheduled_) return;
    bindScheduled_ = true;
    // The weak pointer keeps the delay from prolonging the life of a monster that is removed
    // before Bind.
    const std::weak_ptr<Monter> weak = self;
    CoroutineHelper::Instance()->DelayRunByTime(kBindDelay, [weak] {
        if (const std::shared_ptr<Monter> monter = weak.lock()) monter->Bind();
    });
    CoroutineHelper::Instance()->DelayRunByTime(kEliteSlotDelay, [] {
        if (ModeLogicBase* mode = Mode()) PlaceElites(*mode);
    });
}

void Monter::Bind() {
    if (!monterType) return;
    // The back link comes first: SetEvent and Start may need the monster, and
    // BossKit::BindClipEvents does nothing without it.
    monterType->monterBase = std::static_pointer_cast<MonterBase>(shared_from_this());
    monterType->SetEvent();
    InitGame();
}

void Monter::InitGame() {
    if (monterType) monterType->Start();
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetEnabled(true);
}

void Monter::Run(float SecTime) {
    // Until Bind has set the back link it counts as expired, so the behaviour isn't ticked before
    // its Start. An inactive model pauses it too.
    if (!monterType || monterType->monterBase.expired() || !mObj || !mObj->ActiveInHierarchy()) return;
    monterType->Run(SecTime);
}

void Monter::FlashHitEffect() {
    GameObject* effect = effdiaoxueGame.Get();
    // A hit during a running flash doesn't extend it: with hits at 0 s and 0.5 s the effect still
    // goes off at 1 s.
    if (effect == nullptr || effect->ActiveSelf()) return;
    effect->SetActive(true);
    CoroutineHelper::Instance()->DelayRunByTime(kHitEffectSeconds, [use = use_, effect = effdiaoxueGame] {
        if (use.IsCurrent() && effect) effect->SetActive(false);
    });
}

void Monter::Blood(float num, PlayBase* playbase) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Damage counts while IsEnd is true; a false value blocks it. The expired back link also
    // rejects hits that land before Bind.
    if (Hp <= 0.0f || Is_wudi || !battle->IsEnd || !monterType || monterType->monterBase.expired() ||
        monterType->isSuperState)
        return;
    ModeLogicBase* mode = Mode();
    if (mode != nullptr) mode->Ismonter_blood = true;
    FlashHitEffect();
    const int32_t monsterType = static_cast<int32_t>(type);
    // The -1 for a hit without an attacker fails the Fighter test and so can't reach the rate
    // table.
    const int32_t attackerType = playbase != nullptr ? static_cast<int32_t>(playbase->type) : -1;
    if (playbase != nullptr && Fighter(monsterType) && Fighter(attackerType))
        num += num * CounterRate(*BattleConfig::Instance(), monsterType, attackerType);
    const float hurt = Is_jianshang ? num * 0.5f : num;
    Hp -= hurt;
    if (type == MonterArmyType::eArmyMill_4 &&
        LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelSnatch &&
        Hp <= mMaxHp * kMinerFleeShare)
        Is_kuangBingBreak = true;
    const Vector3 at = GetPos();
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    if (playbase == nullptr) FloatNumber(at, hurt);
    // The bar gets the damage after rate and halving, the same amount that Hp lost, so the two
    // stay in step.
    if (IsBoss(type) && hud != nullptr) hud->UpdateBossHpShow(hurt);
    if (playbase != nullptr) {
        const bool chinese = LocalizationManager::m_Instance()->IsChinese();
        const Vector3 textAt = at + Vector3{0.0f, kTextRise, 0.0f};
        // One hit shows one word at most: a critical hit takes precedence over rebound damage.
        if (hud != nullptr && playbase->Is_crit) {
            hud->StartFlyTxt1(textAt, chinese ? "\u66b4\u51fb" : "CRIT", FlyTxtType::eMinusHp,
                              Color_DoubleHarm);
        } else if (hud != nullptr && playbase->Is_injury) {
            hud->StartFlyTxt1(textAt, chinese ? "\u53cd\u4f24" : "Rebound Damage", FlyTxtType::eMinusHp,
                              Color::Blue());
        }
        FloatNumber(at, hurt);
        if (attackerType == 0 && IsSmall(type)) {
            // A draw of 6 or more pushes the monster 1 unit, a lower one 0.5, along world +z and
            // so back toward the enemy's side.
            const float push = Random::Range(0, 10) >= 6 ? 1.0f : 0.5f;
            const Vector3 pushed = at + Vector3{0.0f, 0.0f, push};
            GetTrs()->SetPosition(pushed);
            // The agent's goal moves to the pushed place too; otherwise it would keep walking to
            // its old one.
            if (NavMeshAgent* agent = GetNavMeshAgent(); agent != nullptr && agent->Enabled())
                agent->SetDestination(pushed);
        }
        // Each hit with an attacker chooses the style anew, so the last one before death decides
        // the clip. Type 3 leaves the earlier choice as it is.
        switch (attackerType) {
            case 0:
                GetPlayDeath = playbase->stateType == PlayStateType::crash ? PlayDeath::DeadUp
                               : Random::Range(0, 10) < 6                  ? PlayDeath::DeadPuTong
                                                                           : PlayDeath::Deadfoword;
                break;
            case 1: {
                const Transform* mine = GetTrs();
                const Transform* theirs = playbase->GetTrs();
                // Comparing facings tells the side: an attacker looking the same way as the
                // monster (angle 0) is taken to be behind it, one face to face (angle 180) in
                // front.
                const bool behind = mine != nullptr && theirs != nullptr &&
                                    Vector3::Angle(mine->Forward(), theirs->Forward()) < 90.0f;
                GetPlayDeath = behind ? PlayDeath::DeadBeak : PlayDeath::Deadfoword;
                break;
            }
            case 2:
                GetPlayDeath = Random::Range(0, 10) < 6 ? PlayDeath::DeadPuTong : PlayDeath::Deadfoword;
                break;
            case 3:
                break;
            default:
                GetPlayDeath = PlayDeath::Deadfoword;
                break;
        }
    }
    battle->harmEnd += static_cast<int32_t>(hurt);
    SDKManager::ImpactFeedBack(kFeedback);
}

// Damage from a bomb's blast is taken as given, without counter rate or halving, and it fixes the
// death style whatever earlier hits chose.
void Monter::ZhaDanBlood(float num) {
    if (Hp <= 0.0f) return;
    FlashHitEffect();
    FloatNumber(GetPos(), num);
    Hp -= num;
    ModeLogicManager::m_Instance()->harmEnd += static_cast<int32_t>(num);
    GetPlayDeath = PlayDeath::DeadBeak;
}

std::string Monter::DeathClip() const {
    // Types past this value, the bomb included, use the one clip whatever the last hit was.
    if (type > MonterArmyType::eArmyLingTou_5) return "Dead";
    // The order must match the values of PlayDeath, which serve as the index: 2 gives "Dead1". A
    // value past the end falls back to "Dead".
    static constexpr std::array<const char*, 4> kClips{"Dead2", "Dead", "Dead1", "Dead3"};
    const auto style = static_cast<size_t>(GetPlayDeath);
    return style < kClips.size() ? kClips[style] : "Dead";
}

// Meant to be called repeatedly while the monster dies: the throw moves it a little per call, and
// Is_dead limits sound and feedback to the first one.
void Monter::Dead() {
    const std::string clip = DeathClip();
    if (NavMeshAgent* agent = GetNavMeshAgent()) {
        // An agent must be enabled to accept a destination; its own position then keeps the
        // monster from walking on.
        if (!agent->Enabled()) agent->SetEnabled(true);
        agent->SetDestination(GetPos());
    }
    GameManager* game = GameManager::m_Instance();
    game->AnimtorSetBool(clip, this, nullptr);
    GameModeManager* sounds = GameModeManager::m_Instance();
    if (clip == "Dead3") {
        if (Is_dead) {
            SDKManager::ImpactFeedBack(kFeedback);
            game->AnimtorSetBool(clip, this, nullptr);
            sounds->PlayAudio("soure_xiaorendead", GetPos(), true, false, 1.0f);
            Is_dead = false;
        }
        const Animator* anim = GetAnimator();
        // The normalised time can pass 1 when a clip runs on, so it is clamped before it sets the
        // speed. The body slows from 6 to 3 units a second over the clip, with 4.5 at half time.
        const float t =
            anim != nullptr ? Mathf::Clamp01(anim->GetCurrentAnimatorStateInfo(0).normalizedTime) : 0.0f;
        if (Transform* trs = GetTrs()) {
            const Vector3 at = trs->Position();
            // The target, 20 times BreakV3 away, gives the direction; the speed comes from the
            // step length. A zero BreakV3 leaves the body in place.
            trs->SetPosition(Vector3::MoveTowards(at, at + BreakV3 * 20.0f,
                                                  Mathf::Lerp(6.0f, 3.0f, t) * Time::DeltaTime()));
        }
    } else if (Is_dead) {
        if (type == MonterArmyType::eArmyBoss_ZhaDanRen_9) {
            sounds->PlayAudio("soure_zhadanrenbaozha", GetPos(), false, false, 0.5f);
        } else if (IsSmall(type)) {
            sounds->PlayAudio("soure_xiaorendead", GetPos(), true, false, 1.0f);
        }
        SDKManager::ImpactFeedBack(kFeedback);
        Is_dead = false;
    }
    if (ModeLogicBase* mode = Mode()) {
        for (size_t i = 0; i < mode->monterBaseList.size(); ++i)
            mode->monterBaseList[i]->SetIdex = static_cast<int32_t>(i);
    }
    SetActive(EffCoin(), true);
    // Without its death clip no clip event would ever remove the monster: it goes at once.
    const Animator* anim = GetAnimator();
    if (anim == nullptr || !anim->HasState(0, clip)) {
        WarnOnce("Monter: model '" + (mObj ? mObj->Name() : std::string("?")) + "' has no death state '" +
                 clip + "'; the monster is removed without it");
        MonterDead();
    }
}

// Returns true just for the call that really removed the monster, which is what lets MonterDead
// run its bookkeeping once. The agent is switched off even when the monster was no longer listed.
bool Monter::LeaveLists() {
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return false;
    auto& list = mode->monterBaseList;
    const auto listed =
        std::find_if(list.begin(), list.end(), [this](const auto& m) { return m.get() == this; });
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetEnabled(false);
    if (listed == list.end()) return false;
    list.erase(listed);
    // The population is lowered together with the entry, so a second call can't subtract it again.
    mode->MnterCreatHaveCount -= CreatHaveCount;
    return true;
}

void Monter::MonterDead() {
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // The list may hold the last reference to this monster.
    const std::shared_ptr<Character> keep = shared_from_this();
    // Several paths can lead here, such as a clip event and the fallback in Dead; a repeated call
    // ends at this point and doesn't count the kill or schedule the fade twice.
    if (!LeaveLists()) return;
    if (HasAura(type)) SetActive(FindChild(mObj.Get(), "eff_jingyingguai"), false);
    if (Is_jingying) {
        // Entries whose monster no longer exists are swept out along with this one, since they
        // would otherwise hold an elite slot.
        std::erase_if(mode->jinyingList, [this](const std::weak_ptr<MonterBase>& weak) {
            const std::shared_ptr<MonterBase> elite = weak.lock();
            return !elite || elite.get() == this;
        });
        --mode->InstansJingYingNum;
    }
    const GameManager* game = GameManager::m_Instance();
    mode->LayOutMonsters(game->monterGuardZ + game->monterGuDingNum);
    // Comes after the general layout so that the elite slots have the last word on mEndPos.
    PlaceElites(*mode);
    if (GetPos().z > kKillCountFromZ && !ModeLogicManager::m_Instance()->Is_rewardEnd) ++mode->monterDeadNum;

    // The body lies a while, fades with its sound and goes back to the pool behind the enemy lines.
    const PoolUse use = use_;
    // The delayed steps get copies of what they need and no pointer to the monster, which may be
    // destroyed as soon as this method returns.
    const std::shared_ptr<Material> material = mMaterial;
    const Ref<GameObject> effDead(mEffDead());
    const bool small = IsSmall(type);
    CoroutineHelper::Instance()->DelayRunByTime(
        small ? kFadeDelaySmall : kFadeDelayLarge, [use, material, effDead, small] {
            GameObject* body = use.Get();
            if (body == nullptr) return;
            StartDissolve(use, material);
            if (small)
                GameModeManager::m_Instance()->PlayAudio("soure_siwangxiaoshi",
                                                         body->GetTransform()->Position(), true, false, 1.0f);
            CoroutineHelper::Instance()->DelayRunByTime(kReturnDelay, [use, effDead] {
                // The object is fetched before Unspawn ends this use, because it still has to be
                // moved to the parking place afterwards.
                GameObject* obj = use.Get();
                if (obj == nullptr) return;
                if (effDead) effDead->SetActive(false);
                PoolManager::Instance()->Unspawn(use);
                obj->GetTransform()->SetPosition(kParkedPos);
            });
        });
}

void Monter::ZhadanRenDead() {
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // LeaveLists may drop the last other reference, and the blast below still needs mAttack and
    // this.
    const std::shared_ptr<Character> keep = shared_from_this();
    // Leaving the list first keeps the bomb out of its own blast, as the copy of the monsters is
    // taken later.
    LeaveLists();
    for (const char* part : {"mode", "Bip001", "Role_zhdan"})
        SetActive(FindChild(mObj.Get(), part), false);
    const Vector3 at = GetPos();
    // At or below this line the bomb goes off without damage and isn't counted as a kill.
    if (at.z <= kKillCountFromZ) return;
    if (!ModeLogicManager::m_Instance()->Is_rewardEnd) ++mode->monterDeadNum;
    // Both lists are copied, because a hit may remove its victim from the list during the loop.
    const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units) {
        if (unit && Vector3::Distance(unit->GetPos(), at) < kBlastOnUnits) unit->Blood(mAttack, this);
    }
    const std::vector<std::shared_ptr<MonterBase>> monsters = mode->monterBaseList;
    for (const std::shared_ptr<MonterBase>& monster : monsters) {
        if (monster && Vector3::Distance(monster->GetPos(), at) < kBlastOnMonsters)
            monster->ZhaDanBlood(mAttack);
    }
}
