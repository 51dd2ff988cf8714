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

    // The big monster scale.
    static constexpr float kBigScale = 1.8f;
    // The monsters' layer; they face the player's side (turned 180 degrees).
    static constexpr int32_t kMonsterLayer = 9;
};
