#pragma once

#include <cstdint>

#include "battle/units/Character.h"
#include "engine/core/Vector3.h"

// One arrow tower of either side on its pooled scene object. So far it is built hidden at its place with
// its stats, can be raised and shows the tower shield of the player's side.
class JianTaBase : public Character {
public:
    // type 0 the player's tower, 1 the enemy's. Places the object at pos and hides every direct child
    // but the model "jianta".
    JianTaBase(engine::GameObject* obj, int32_t type, float hp, float maxHp, float attackSpeed, float attack,
               const engine::Vector3& pos, int32_t mid);

    engine::Vector3 GetPos() const;
    // Raises a living tower: its object, model and HP bar are shown.
    void ShowUp();
    // Does nothing: a raised tower stays.
    void ShowDown() {}
    // The tower's frame: nothing so far (no aim, no shots).
    void Run(float /*SecTime*/) {}
    // Shows or hides the shield of a player tower; a destroyed tower's shield stays hidden.
    void ShowEffDef(bool isShow);
    // Takes num damage (empty until the towers' damage intake lands).
    void Blood(float /*num*/) {}

    int32_t type = 0;
    float mhp = 0.0f;
    float mMaxHp = 0.0f;
    float mAttack = 0.0f;
    // Set once the tower has been destroyed.
    bool Is_show = false;
    int32_t mIndex = 0;
};
