#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "battle/enemies/MonterBase.h"
#include "engine/scene/PoolUse.h"

// A monster of the enemy army on its pooled scene object, driven by its behaviour object.
class Monter : public MonterBase {
public:
    // Binds the monster to obj (whose MonsterTag then leads colliders to it) and keeps its behaviour;
    // scale 1.8 marks a big, elite monster. It sets no position. On a strike level it also raises the
    // enemy director's raid flags when the player's army stands deep and the armies are engaged.
    Monter(int32_t monterId, MonterArmyType armyType, engine::GameObject* obj,
           std::shared_ptr<MonterType> play, float scaleNum, bool isSpe);

    // Stores the stats, a big or elite monster's attack doubled and HP 2.5 times; HP starts full. Then
    // binds the monster's tag and hit box to it, so shots and zones find it, and 0.1 s later hands the
    // monster to its behaviour and starts it (a monster not yet shared stays unbound).
    void SetMonsterAttribute(float moveSpeed, float attackSpeed, float attack, float attackRang,
                             float rayDistans, float hp, int32_t maxNum, int32_t creatHaveCount);

    // Hands the frame to the behaviour while the monster is bound and its object is active.
    void Run(float SecTime) override;
    // One frame of the death animation: the monster stands and plays the clip of its death style, which
    // ends in the clip event that removes it; the death cry on the first frame.
    void Dead() override;
    // Removal at the end of the death clip: out of the live list (and the elite list), its population
    // given back, the formation laid out anew, a kill counted beyond z 9 while rewards count; the body
    // goes back to the pool at (0, 0, 80) a few seconds later. A monster no longer listed is left alone.
    void MonterDead() override;
    void ZhadanRenDead() override { MonterDead(); }

    // The death clip by the last hit's style: bosses and the bomb thrower always fall with "Dead".
    std::string DeathClip() const;

    // The big monster scale.
    static constexpr float kBigScale = 1.8f;
    // The monsters' layer; they face the player's side (turned 180 degrees).
    static constexpr int32_t kMonsterLayer = 9;
    // Where a returned body waits in the pool, behind the enemy lines.
    static constexpr engine::Vector3 kParkedPos{0.0f, 0.0f, 80.0f};
    // A monster removed at this depth or nearer the player's side is not counted as a kill.
    static constexpr float kKillCountFromZ = 9.0f;

    // The death cry is still to be played.
    bool Is_dead = true;

private:
    void Bind();
    // On a strike level: the raid flags of the enemy director, as this monster is made.
    static void RaiseRaidFlags();

    engine::PoolUse use_;
    bool bindScheduled_ = false;
};
