#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/MonterBase.h"
#include "engine/core/Color.h"
#include "engine/scene/PoolUse.h"

// A monster of the enemy army on its pooled scene object, driven by its behaviour object. Every delayed
// step it schedules on its object (the binding, the hit effect's hide, the dissolve, the return to the
// pool) belongs to this use of the object and does nothing once the pool has lent it to another monster.
class Monter : public MonterBase {
public:
    // Binds the monster to obj, which the spawner took from the pool and placed: layer 9, its MonsterTag,
    // facing the player's side at the uniform scale scaleNum (1.8 makes it big and elite), the effects of
    // an earlier life on the object hidden, the body whole again with its last dissolve stopped. On a
    // strike level it also raises the enemy director's raid flags. isSpe is not used.
    Monter(int32_t monterId, MonterArmyType armyType, engine::GameObject* obj,
           std::shared_ptr<MonterType> play, float scaleNum, bool isSpe);

    // Stores the numbers (a big or elite monster's attack doubled and HP 2.5 times) and binds the tag and
    // hit box to the monster. 0.1 s later the behaviour is bound and started, and on an elite level the
    // elites take their slots. maxNum is not used.
    void SetMonsterAttribute(float moveSpeed, float attackSpeed, float attack, float attackRang,
                             float rayDistans, float hp, int32_t maxNum, int32_t creatHaveCount);

    // The behaviour's Start and the agent on.
    void InitGame() override;
    // Hands the frame to the behaviour while the monster is bound and its object is active.
    void Run(float SecTime) override;
    void EndGame() override {}
    // One frame of the death animation: the monster stands and plays the clip of its death style; the
    // death cry on the first frame; "Dead3" slides along the knock vector.
    void Dead() override;
    // num from the player unit `playbase` (or a weapon without one), through the counter rates and the
    // damage reduction; the numbers float over the monster, a warrior's hit pushes it back and every hit
    // chooses its death style. Ignored at 0 HP, while invincible, once the fight is over, before the
    // binding and during a super attack.
    void Blood(float num, PlayBase* playbase) override;
    // Removal at the end of the death clip: out of the live list (and the elite list), its population
    // given back, the formation laid out anew, a kill counted beyond z 9 while rewards count; the body
    // dissolves and goes back to the pool at (0, 0, 80). A monster no longer listed is left alone.
    void MonterDead() override;
    // The bomb thrower's end: out of the lists, its body hidden, and beyond z 9 its blast hurts the player
    // units within 2 and every monster within 5.
    void ZhadanRenDead() override;
    void ZhaDanBlood(float num) override;

    // The death clip by the last hit's style: bosses and the bomb thrower always fall with "Dead".
    std::string DeathClip() const;
    // The use of the pooled object this monster was made on.
    const engine::PoolUse& Use() const { return use_; }

    // The big monster scale.
    static constexpr float kBigScale = 1.8f;
    // The monsters' layer; they face the player's side (turned 180 degrees).
    static constexpr int32_t kMonsterLayer = 9;
    // Where a returned body waits in the pool, behind the enemy lines.
    static constexpr engine::Vector3 kParkedPos{0.0f, 0.0f, 80.0f};
    // A monster removed at this depth or nearer the player's side is not counted as a kill.
    static constexpr float kKillCountFromZ = 9.0f;
    // From the removal to the dissolve (small monsters, and the others), and from there to the return.
    static constexpr float kFadeDelaySmall = 3.0f;
    static constexpr float kFadeDelayLarge = 0.5f;
    static constexpr float kReturnDelay = 3.0f;
    // The colour of the critical-hit text: red 248, green 0, blue 36.
    static constexpr engine::Color kDoubleHarm{0.972549f, 0.0f, 0.14117648f, 1.0f};

    // The death cry is still to be played.
    bool Is_dead = true;
    engine::Color Color_DoubleHarm = kDoubleHarm;
    // The counter marker of the language and the coin effect.
    engine::Ref<engine::GameObject> _kezhi;
    engine::Ref<engine::GameObject> _jinbi;

private:
    void Bind();
    // Leaves the live list and gives back the head count; false when the monster was not listed.
    bool LeaveLists();
    // The hit effect shows for 1 s unless it is showing already.
    void FlashHitEffect();
    // On a strike level: the raid flags of the enemy director, as this monster is made.
    static void RaiseRaidFlags();

    engine::PoolUse use_;
    bool bindScheduled_ = false;
};
