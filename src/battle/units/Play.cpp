/*
 * Builds a soldier on a pooled scene object, applies its stats, takes hits for it, plays its death
 * and gives the object back. Create makes the unit and Build resets what the object's last use
 * left behind; a timer then runs Bind, which attaches the behaviour and starts the unit through
 * InitGame. While it fights, Blood lowers HP and records a death style that Dead later turns into
 * a clip, and PlayDead takes the unit off the mode's list and schedules the dissolve and the
 * return. Timers outlive units here, so each one tests the PoolUse it captured before touching the
 * object.
 */
#include "battle/units/Play.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonsterTag.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/KUI_GamePanel.h"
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
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/LocalizationManager.h"
#include "framework/PoolManager.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

constexpr const char* kDieOff = "_Die_off";
// The children that go dark when a bomber explodes.
constexpr const char* kBomberParts[] = {"Bip001", "Role_zhdan", "mode"};
// Monsters nearer than this to an exploding bomber take half their HP.
constexpr float kBlastRadius = 2.0f;
// Levels up to this one take exactly one HP per hit.
constexpr int32_t kGentleLevels = 3;

// Null while no battle mode is running; the callers here test for that.
ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

// Logs a problem once per key, so a model that lacks a child is named once rather than every spawn.
void LogOnce(const std::string& key, const std::string& text) {
    // The set lives as long as the program, so a key stays silent across battles too.
    static std::set<std::string> logged;
    if (logged.insert(key).second) Log::Warning(text);
}

// A null object and a missing child both give null, which SetActive ignores, so the two can be
// chained without a test.
GameObject* FindChild(GameObject* obj, const char* path) {
    if (obj == nullptr) return nullptr;
    Transform* found = Extension::ExtFindChild(obj, path);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

void SetActive(GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

// The own copy of the material that the child "mode" draws with; a renderer without one gets one, so the
// body still dissolves. Null (logged once) when the model has no drawn "mode".
std::shared_ptr<Material> BodyMaterial(GameObject* obj) {
    GameObject* body = FindChild(obj, "mode");
    SpriteRenderer* sprite = body != nullptr ? body->GetComponent<SpriteRenderer>() : nullptr;
    if (sprite == nullptr) {
        LogOnce("mode:" + obj->Name(),
                "Play: model '" + obj->Name() + "' has no drawn child 'mode'; it will not dissolve");
        return nullptr;
    }
    // Only a renderer with no shared material gets the new one; an existing material keeps its
    // look.
    if (!sprite->Materials().Shared())
        sprite->Materials().SetShared(std::make_shared<Material>("unit_dissolve", "Dissolve"));
    return sprite->Materials().Instance();
}

// Stops the dissolve still recorded for obj and forgets it.
void StopDissolve(GameObject* obj) {
    // The map is keyed by scene object and not by unit, so a new unit finds the dissolve that the
    // previous user of its object started.
    auto& routines = GameManager::m_Instance()->coroutineDic;
    const auto found = routines.find(Ref<GameObject>(obj));
    if (found == routines.end()) return;
    if (Utils* host = Utils::Instance()) host->StopCoroutine(found->second);
    routines.erase(found);
}

// The result serves as the animator flag in Dead(), which also compares it with "Dead3" to decide
// whether the body is thrown. Renaming a clip here means changing that test as well.
const char* DeathClip(PlayDeath style) {
    switch (style) {
        case PlayDeath::DeadPuTong:
            return "Dead2";
        case PlayDeath::DeadBeak:
            return "Dead1";
        case PlayDeath::DeadUp:
            return "Dead3";
        case PlayDeath::Deadfoword:
        default:
            return "Dead";
    }
}

// Guards the table lookup: Blood calls TypeFactor only for these three, whose enum values must be
// 0, 1 and 2 to serve as rows.
bool IsFighter(ArmyType type) {
    return type == ArmyType::eArmySword_1 || type == ArmyType::eArmyShooter_2 ||
           type == ArmyType::eArmyMaster_3;
}

// The harm-rate table: the extra share of a plain monster's hit and the factor of a boss's hit on a
// sword (row 0), archer (1) or mage (2).
float HarmRate(const BattleConfig& c, int32_t row, MonterArmyType monster) {
    // The row is not range-checked; each array holds three entries, so a row outside 0 to 2 would
    // read past its end.
    switch (monster) {
        case MonterArmyType::eArmySword_1: {
            const float rates[] = {c.mHarmRate_Army1ToArmy1, c.mHarmRate_Army2ToArmy1,
                                   c.mHarmRate_Army3ToArmy1};
            return rates[row];
        }
        case MonterArmyType::eArmyShooter_2: {
            const float rates[] = {c.mHarmRate_Army1ToArmy2, c.mHarmRate_Army2ToArmy2,
                                   c.mHarmRate_Army3ToArmy2};
            return rates[row];
        }
        case MonterArmyType::eArmyMaster_3: {
            const float rates[] = {c.mHarmRate_Army1ToArmy3, c.mHarmRate_Army2ToArmy3,
                                   c.mHarmRate_Army3ToArmy3};
            return rates[row];
        }
        case MonterArmyType::eArmyBoss_xingxing_6: {
            const float rates[] = {c.mHarmRate_BossXingXing_6ToArmy1, c.mHarmRate_BossXingXing_6ToArmy2,
                                   c.mHarmRate_BossXingXing_6ToArmy3};
            return rates[row];
        }
        case MonterArmyType::eArmyBoss_jianshi_7: {
            const float rates[] = {c.mHarmRate_BossJianShi_7ToArmy1, c.mHarmRate_BossJianShi_7ToArmy2,
                                   c.mHarmRate_BossJianShi_7ToArmy3};
            return rates[row];
        }
        case MonterArmyType::eArmyBoss_penghuo_8: {
            const float rates[] = {c.mHarmRate_BossPenHuo_8ToArmy1, c.mHarmRate_BossPenHuo_8ToArmy2,
                                   c.mHarmRate_BossPenHuo_8ToArmy3};
            return rates[row];
        }
        // As an extra share, zero leaves a hit unchanged. As a boss factor it would cancel the
        // hit, so a type added to IsBoss needs its own case here.
        default:
            return 0.0f;
    }
}

bool IsBoss(MonterArmyType type) {
    return type == MonterArmyType::eArmyBoss_xingxing_6 || type == MonterArmyType::eArmyBoss_jianshi_7 ||
           type == MonterArmyType::eArmyBoss_penghuo_8;
}

// Looks at animator layer 0; a monster without an animator counts as not being in the state.
bool InState(const MonterBase& monter, const char* state) {
    const Animator* animator = monter.GetAnimator();
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

}  // namespace

// make_shared needs a public constructor, while the private Token keeps outside code from calling
// it, so units come from Create.
Play::Play(Token, GameObject* obj) : PlayBase(obj) {}

std::shared_ptr<Play> Play::Create(int32_t id, ArmyType type, GameObject* obj, std::shared_ptr<PlayType> play,
                                   float scale) {
    if (obj == nullptr) {
        Log::Error("Play.Create: no scene object for a unit of army type " +
                   std::to_string(static_cast<int32_t>(type)) + "; no unit built");
        return nullptr;
    }
    // Build cannot run inside the constructor: it calls shared_from_this, which works only once a
    // shared_ptr owns the unit.
    auto unit = std::make_shared<Play>(Token{}, obj);
    unit->id = id;
    unit->type = type;
    unit->Build(type, std::move(play), scale);
    return unit;
}

std::shared_ptr<Play> Play::Self() {
    return std::static_pointer_cast<Play>(shared_from_this());
}

void Play::Build(ArmyType armyType, std::shared_ptr<PlayType> play, float scale) {
    GameObject* obj = mObj.Get();
    // Taken before anything else, since the timers started below and in later methods compare
    // against this use.
    use_ = PoolUse::Of(obj);
    const std::shared_ptr<Play> self = Self();

    // A reused object may already carry a tag from its last unit, so the tag is reused and both
    // its fields are overwritten.
    MonsterTag* tag = obj->GetComponent<MonsterTag>();
    if (tag == nullptr) tag = obj->AddComponent<MonsterTag>();
    tag->isMonster = false;
    tag->pb = self;

    ModeLogicBase* mode = Mode();
    // The mode's flag is a one-time request: the first eArmyMill_4 unit built while it is set
    // takes it and clears it for those that follow.
    if (armyType == ArmyType::eArmyMill_4 && mode != nullptr && mode->playIs_zao) {
        Is_zao = true;
        mode->playIs_zao = false;
    }

    obj->GetTransform()->SetLocalRotation(Quaternion::Identity());
    obj->GetTransform()->SetLocalScale({scale, scale, scale});
    NavMeshAgent* agent = GetNavMeshAgent();
    // The agent stays off until InitGame turns it on, so the unit does not navigate before its
    // behaviour is bound.
    if (agent != nullptr) agent->SetEnabled(false);
    IsRondomMoveBeak = true;

    effdiaoxueGame = Ref<GameObject>(FindChild(obj, "effdiaoxue"));
    // A drop left showing by the object's last use would never hide: its timer belonged to that use.
    SetActive(effdiaoxueGame.Get(), false);
    mMaterial = BodyMaterial(obj);
    if (mMaterial) mMaterial->SetFloat(kDieOff, 0.0f);
    // Besides ending an old dissolve, this removes its map entry. PlayDead starts a dissolve only
    // when the object has no entry, so one left behind would keep this unit's body from
    // dissolving.
    StopDissolve(obj);

    if (play) {
        // The timer holds the unit weakly, so it does not keep a removed unit alive, but holds the
        // behaviour strongly, because the unit does not store it until Bind. Both tests are
        // needed: the unit may still exist after its object has gone to another use.
        const std::weak_ptr<Play> weak = self;
        const PoolUse use = use_;
        CoroutineHelper::Instance()->DelayRunByTime(kBindDelay, [weak, use, play] {
            const std::shared_ptr<Play> unit = weak.lock();
            if (unit && use.IsCurrent()) unit->Bind(play);
        });
    } else {
        Log::Error("Play.Create: unit " + std::to_string(id) + " has no behaviour; it stays idle");
    }

    SetActive(mEffDead(), false);
    if (agent != nullptr) agent->SetAcceleration(20.0f);
    Injury = 1.0f;
    SetActive(Eff_KeZhi(), false);
    Is_dead = true;
}

void Play::Bind(const std::shared_ptr<PlayType>& play) {
    // The order matters: the behaviour needs its unit before SetEvent and UpdateIdex run, and
    // InitGame returns at once if playtype is still null.
    playtype = play;
    play->playBase = std::static_pointer_cast<PlayBase>(shared_from_this());
    play->SetEvent();
    play->UpdateIdex();
    InitGame();
}

GameObject* Play::Eff_KeZhi() {
    // The language is read when the child is first found, and the result is kept for this unit
    // even if the language changes later. A child that was not found is searched for again on the
    // next call.
    if (!_kezhi && mObj) {
        const bool chinese = LocalizationManager::m_Instance()->IsChinese();
        _kezhi = Ref<GameObject>(FindChild(mObj.Get(), chinese ? "eff_kezhi_zhong" : "eff_kezhi_ying"));
    }
    return _kezhi.Get();
}

void Play::SetMessage(float moveSpeed, float attackSpeed, float attack, float attackRang, float rayDistans,
                      float hp, int32_t creatHaveCount, int32_t /*maxNum*/, float /*SoldierMoveSpeed*/,
                      float /*SoldierAttackSpeed*/, bool isBigArym) {
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    mMoveSpeed = moveSpeed;
    mAttackSpeed = attackSpeed;
    mAttackRang = attackRang;
    mRayDistans = rayDistans;
    Is_jingying = isBigArym;
    // With hp 100 and attack 10, IsGoballistic gives 170 HP and 20 attack.
    if (battle->IsGoballistic) {
        mAttack = 2.0f * attack;
        mHP = mMaxHP = 1.7f * hp;
    } else {
        mAttack = attack;
        mHP = mMaxHP = hp;
    }
    if (isBigArym) {
        // An elite unit takes its own factor in place of the super-soldier one.
        mHP = mMaxHP = 5.0f * hp;
        mAttack = 5.0f * attack;
    }
    // Shown for an elite; hidden otherwise, so a model that carried an elite before shows no glow.
    SetActive(FindChild(mObj.Get(), "eff_jingyingguai"), isBigArym);
    mCreatHaveCount = creatHaveCount;
    attackNoBreakRang = attackRang;
    if (TriggerEnter* trigger = GetTrigger()) trigger->playSetMessage(Self());
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetSpeed(mMoveSpeed);
    if (AudioSource* audio = GetAudio()) audio->SetPlayOnAwake(!PlayerDate::mIsMute);
    // The prepared bonuses do stack on whatever was chosen above: an elite's 500 HP becomes 750
    // and its 50 attack becomes 75. HP and maximum rise together, so the unit still starts full.
    if (battle->mPrepareHp) {
        mHP *= 1.5f;
        mMaxHP *= 1.5f;
    }
    if (battle->mPrepareAttack) mAttack *= 1.5f;
}

void Play::SetGuard(const std::shared_ptr<PlayGuardTower>& play,
                    const std::shared_ptr<MonterGuardTower>& monter) {
    mPlayGuardBase = play;
    mMonterGuardBase = monter;
}

// Called by Bind once the behaviour is in place; without one it does nothing and the agent stays
// disabled.
void Play::InitGame() {
    if (!playtype) return;
    playtype->Start();
    playtype->lastArmyStateType = ArmyStateType::eGuard;
    if (NavMeshAgent* agent = GetNavMeshAgent()) {
        agent->SetEnabled(true);
        agent->SetRadius(start_Radius);
    }
}

void Play::Run(float SecTime) {
    // An unbound unit, or one whose object is inactive in the hierarchy, skips its turn.
    if (playtype && mObj && mObj->ActiveInHierarchy()) playtype->Run(SecTime);
}

// Meant to be called repeatedly while the death clip plays: the sound and the random style happen
// once, guarded by Is_dead, while the throw below advances by one frame's step per call.
void Play::Dead() {
    if (EnemyAttacked::m_Instance()->Is_LimtTime && Is_dead) {
        // Fallen at the time limit: any of the three plain falls, silently.
        GetPlayDeath = static_cast<PlayDeath>(Random::Range(0, 3));
        // Clearing the flag here skips the sound block below and keeps later calls from drawing
        // another style.
        Is_dead = false;
    }
    const bool bomber = type == ArmyType::eArmyMill_5;
    // A bomber ignores the recorded style, so it is never thrown.
    const std::string clip = bomber ? "Dead" : DeathClip(GetPlayDeath);
    if (Is_dead) {
        if (bomber) {
            GameModeManager::m_Instance()->PlayAudio("soure_zhadanrenbaozha", GetPos(), false, false, 0.5f);
        } else {
            GameModeManager::m_Instance()->PlayAudio("soure_xiaorendead", GetPos(), true, false, 1.0f);
        }
        Is_dead = false;
    }
    // Sending the agent to its own position halts the walk. It is enabled first because a disabled
    // agent cannot take a destination.
    if (NavMeshAgent* agent = GetNavMeshAgent()) {
        if (!agent->Enabled()) agent->SetEnabled(true);
        agent->SetDestination(GetPos());
    }
    GameManager::m_Instance()->AnimtorSetBool(clip, nullptr, this);
    if (clip == "Dead3" && GetTrs() != nullptr) {
        // The speed drops from 10 to 3 units per second as the clip plays: halfway through it is
        // 6.5, or 0.13 units in a 0.02 s frame. The clamp holds it at 3 once the clip has run past
        // its end; without an animator it stays at 10.
        const float t = CachedAnimator
                            ? Mathf::Clamp01(CachedAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime)
                            : 0.0f;
        // Recomputed from the current position on each call, so BreakV3 sets the direction and the
        // body does not stop at a fixed point. A zero BreakV3 leaves it in place.
        const Vector3 target = GetPos() + BreakV3 * 20.0f;
        GetTrs()->SetPosition(
            Vector3::MoveTowards(GetPos(), target, Mathf::Lerp(10.0f, 3.0f, t) * Time::DeltaTime()));
    }
    // PlayDead, not this method, removes the unit, so a dying unit still holds its index until
    // then.
    ReIndexAll();
}

void Play::ReIndexAll() {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // Integer division puts ten units in a rank: indexes 0 to 9 get the offset plus 73, 10 to 19
    // get plus 72, and index 25 gets plus 71.
    const float offset = GameManager::m_Instance()->monterGuDingNum;
    for (size_t i = 0; i < mode->playBaseList.size(); ++i) {
        PlayBase& unit = *mode->playBaseList[i];
        unit.SetIdex = static_cast<int32_t>(i);
        if (PlayType* behaviour = unit.GetPlayType())
            behaviour->moveMaxZ = offset + static_cast<float>(73 - unit.SetIdex / 10);
    }
}

void Play::Blood(float num, MonterBase* monter) {
    // The mode's flag and the behaviour's own Blood come before the test below, so they also react
    // to hits that cost no HP.
    if (ModeLogicBase* mode = Mode()) mode->Isplay_bloofd = true;
    if (playtype) {
        bool isBlood = false;
        playtype->Blood(isBlood);
    }
    // No HP is lost by a unit that is already down, has no behaviour, is in the super state or is
    // a bomber; such hits also leave the death style alone.
    if (mHP <= 0.0f || !playtype || playtype->isSuperState || type == ArmyType::eArmyMill_5) return;

    // While the drop is showing, further hits neither restart nor extend its second, so only one
    // timer runs for it at a time.
    if (effdiaoxueGame && !effdiaoxueGame->ActiveSelf()) {
        effdiaoxueGame->SetActive(true);
        const Ref<GameObject> drop = effdiaoxueGame;
        const PoolUse use = use_;
        CoroutineHelper::Instance()->DelayRunByTime(1.0f, [drop, use] {
            if (use.IsCurrent() && drop) drop->SetActive(false);
        });
    }
    if (monter != nullptr && IsFighter(type)) num = TypeFactor(num, *monter);

    // At level 4 a hit of 10 from a plain monster with rate 0.2 becomes 12, and a guarding unit
    // loses 6 of it. Up to level 3 the base is 1 whatever the attacker, but the share still
    // applies, so a guarding unit loses 0.5.
    const float damage = PlayerDate::mPlayLevel <= kGentleLevels ? 1.0f : num;
    // Guarding replaces Injury instead of multiplying with it.
    const float share = stateType == PlayStateType::graud ? 0.5f : Injury;
    mHP -= damage * share;

    // A sword monster's hit pushes the unit back along z, by 1 when the draw is above 5 and by 0.5
    // otherwise. The destination moves with it, or the agent would go on steering for its old
    // goal.
    if (monter != nullptr && monter->type == MonterArmyType::eArmySword_1 && GetTrs() != nullptr) {
        const float step = Random::Range(0, 10) > 5 ? 1.0f : 0.5f;
        const Vector3 pushed = GetPos() - Vector3{0.0f, 0.0f, step};
        GetTrs()->SetPosition(pushed);
        if (NavMeshAgent* agent = GetNavMeshAgent(); agent != nullptr && agent->Enabled())
            agent->SetDestination(pushed);
    }
    // The flag is set at exactly half as well: with a maximum of 100, at 50 HP. Nothing here
    // clears it again.
    if (type == ArmyType::eArmyMill_4 && mHP <= 0.5f * mMaxHP &&
        LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelSnatch)
        Is_millBeak = true;
    if (monter == nullptr) return;
    // The style is chosen on each hit with a known attacker, not just the fatal one, so the latest
    // hit that set a style decides how the unit falls.
    ChooseDeath(*monter);
}

// The same rate means different things: with num 10 and rate 0.2, a plain monster's hit grows to
// 12, while a boss's hit shrinks to 2. A boss rate of 1 is therefore neutral, and for a plain
// monster 0 is.
float Play::TypeFactor(float num, const MonterBase& monter) const {
    const BattleConfig* config = BattleConfig::Instance();
    if (config == nullptr) {
        LogOnce("BattleConfig", "Play.Blood: no BattleConfig in the scene; hits take no harm rate");
        return num;
    }
    const int32_t row = static_cast<int32_t>(type);
    const float rate = HarmRate(*config, row, monter.type);
    if (IsBoss(monter.type)) return num * rate;
    // Relies on the enum's order: the plain types must sort no later than eArmyMaster_3. Other
    // types that are not bosses pass the damage through unchanged.
    if (monter.type <= MonterArmyType::eArmyMaster_3) return num + num * rate;
    return num;
}

void Play::ChooseDeath(const MonterBase& monter) {
    const auto plainFall = [this] {
        GetPlayDeath = Random::Range(0, 10) <= 5 ? PlayDeath::DeadPuTong : PlayDeath::Deadfoword;
    };
    switch (monter.type) {
        case MonterArmyType::eArmySword_1:
            // A crashing sword monster throws the unit: DeadUp maps to "Dead3", the one clip
            // during which Dead() moves the body.
            if (monter.stateType == PlayStateType::crash) {
                GetPlayDeath = PlayDeath::DeadUp;
            } else {
                plainFall();
            }
            break;
        case MonterArmyType::eArmyMaster_3:
            plainFall();
            break;
        case MonterArmyType::eArmyShooter_2: {
            const Transform* mine = GetTrs();
            const Transform* theirs = monter.mObj ? monter.mObj->GetTransform() : nullptr;
            if (mine == nullptr || theirs == nullptr) break;
            // An angle under 90 degrees means both face roughly the same way, so the shot came
            // from behind. Facing each other gives about 180 and the forward fall.
            GetPlayDeath = Vector3::Angle(mine->Forward(), theirs->Forward()) < 90.0f ? PlayDeath::DeadBeak
                                                                                      : PlayDeath::Deadfoword;
            break;
        }
        // Bosses change the style only during the named attack; for their other hits the style
        // from an earlier hit stands.
        case MonterArmyType::eArmyBoss_xingxing_6:
            if (InState(monter, "Attack1")) GetPlayDeath = PlayDeath::DeadUp;
            break;
        case MonterArmyType::eArmyBoss_penghuo_8:
            if (InState(monter, "Attack")) GetPlayDeath = PlayDeath::DeadUp;
            break;
        default:
            break;
    }
}

void Play::PlayDead() {
    // The list may hold the last reference to this unit.
    const std::shared_ptr<Play> keep = Self();
    if (NavMeshAgent* agent = GetNavMeshAgent()) agent->SetEnabled(false);
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_ChatPanel")) {
        GameChatManager::m_Instance()->CloseSoloChat(this);
        GameChatManager::m_Instance()->CloseSoundChat(this);
    }
    const bool bomber = type == ArmyType::eArmyMill_5;
    // Runs before the unit leaves the list and while its object still marks the centre of the
    // blast.
    if (bomber) Explode();

    ModeLogicBase* mode = Mode();
    if (mode != nullptr)
        std::erase_if(mode->playBaseList,
                      [this](const std::shared_ptr<PlayBase>& p) { return p.get() == this; });
    // The counter, the formation and the list's sorting come after the removal, so what they read
    // from the list no longer includes this unit.
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) {
        hud->UpdateTxt_HeroCount();
        hud->UpdateItemTipsWarnAnim();
    }
    GameManager::m_Instance()->ChangeTheShape({0.0f, 0.0f, GameManager::PlayGuardZ()});
    if (mode != nullptr) mode->PlayBaseListShort();
    // A bomber has no body left to dissolve, and its object is not returned here; ZhaDanRenDead is
    // the method that unspawns without a delay.
    if (bomber) return;

    // The body lies 4 s, dissolves and goes back to the pool 3 s later; both steps belong to this use of
    // the object and leave it alone once the pool has handed it to someone else.
    const PoolUse use = use_;
    // The unit may be destroyed before the timers fire, so they capture copies of what they need
    // and not the unit itself.
    const std::shared_ptr<Material> material = mMaterial;
    const Ref<GameObject> effDead(mEffDead());
    CoroutineHelper::Instance()->DelayRunByTime(kDissolveDelay, [use, material, effDead] {
        GameObject* obj = use.Get();
        if (obj == nullptr) return;
        auto& routines = GameManager::m_Instance()->coroutineDic;
        const Ref<GameObject> key(obj);
        Utils* host = Utils::Instance();
        // An existing entry means a dissolve was already started for this object. The new entry
        // remains after the routine ends, until Build clears it for the next unit.
        if (routines.count(key) == 0 && material && host != nullptr) {
            const Coroutine routine = host->StartCoroutine(mMaterialFloat(use, material));
            if (routine) routines[key] = routine;
        }
        GameModeManager::m_Instance()->PlayAudio("soure_siwangxiaoshi", obj->GetTransform()->Position(), true,
                                                 false, 1.0f);
        // Started inside the first timer, so the return comes 7 s after PlayDead. The use is
        // tested again because the object may have changed hands in those 3 s.
        CoroutineHelper::Instance()->DelayRunByTime(kReturnDelay, [use, effDead] {
            GameObject* body = use.Get();
            if (body == nullptr) return;
            if (effDead) effDead->SetActive(false);
            // The effect and the position are reset before Unspawn, while the object still belongs
            // to this use.
            body->GetTransform()->SetPosition(Vector3::Zero());
            PoolManager::Instance()->Unspawn(use);
        });
    });
}

void Play::Explode() {
    for (const char* part : kBomberParts)
        SetActive(FindChild(mObj.Get(), part), false);
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // Works on a copy, because a monster's Blood may change the mode's list and invalidate the
    // loop. The shared pointers also keep each monster alive until the loop ends.
    const std::vector<std::shared_ptr<MonterBase>> monsters = mode->monterBaseList;
    for (const std::shared_ptr<MonterBase>& monster : monsters) {
        // A monster with 40 HP is dealt 20; one at a distance of exactly 2 is spared. The bomber
        // is passed as the attacker.
        if (Vector3::Distance(GetPos(), monster->GetPos()) < kBlastRadius)
            monster->Blood(monster->Hp * 0.5f, this);
    }
}

// Both parameters are taken by value so that they live in the coroutine's frame; references could
// dangle after the first wait. The material must not be null, which PlayDead checks before
// starting.
Routine Play::mMaterialFloat(PoolUse use, std::shared_ptr<Material> material) {
    float value = 0.0f;
    do {
        // Tested before each step, so a reused object's material is not changed by the old
        // dissolve. About ninety steps of 0.01 s take at least 0.9 s, which fits within the 3 s
        // before the return.
        if (!use.IsCurrent()) co_return;
        value += 0.01f;
        material->SetFloat(kDieOff, value);
        co_await WaitForSeconds(0.01f);
    } while (value <= 0.9f);
}

void Play::ZhaDanRenDead() {
    // The erase below may drop the last reference, and the code after it still reads use_ and
    // mObj.
    const std::shared_ptr<Play> keep = Self();
    if (ModeLogicBase* mode = Mode())
        std::erase_if(mode->playBaseList,
                      [this](const std::shared_ptr<PlayBase>& p) { return p.get() == this; });
    // An object that has already passed to another use is neither returned nor moved.
    if (use_.IsCurrent()) {
        PoolManager::Instance()->Unspawn(use_);
        if (mObj) mObj->GetTransform()->SetPosition(Vector3::Zero());
    }
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->UpdateTxt_HeroCount();
}
