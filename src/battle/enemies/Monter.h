#pragma once

#include <cstdint>
#include <memory>

#include "battle/enemies/MonterBase.h"

// A monster of the enemy army on its pooled scene object, driven by its behaviour object.
class Monter : public MonterBase {
public:
    // Binds the monster to obj (whose MonsterTag then leads colliders to it) and keeps its behaviour;
    // scale 1.8 marks a big, elite monster. It sets no position.
    Monter(int32_t monterId, MonterArmyType armyType, engine::GameObject* obj,
           std::shared_ptr<MonterType> play, float scaleNum, bool isSpe);

    // Stores the stats, a big or elite monster's attack doubled and HP 2.5 times; HP starts full. Then
    // binds the monster's tag and hit box to it, so shots and zones find it (a monster not yet shared
    // stays unbound).
    void SetMonsterAttribute(float moveSpeed, float attackSpeed, float attack, float attackRang,
                             float rayDistans, float hp, int32_t maxNum, int32_t creatHaveCount);

    // The big monster scale.
    static constexpr float kBigScale = 1.8f;
    // The monsters' layer; they face the player's side (turned 180 degrees).
    static constexpr int32_t kMonsterLayer = 9;
};
