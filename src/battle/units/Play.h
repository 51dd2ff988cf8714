#pragma once

#include <cstdint>
#include <memory>

#include "battle/units/PlayBase.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/PoolUse.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

class MonterGuardTower;
class PlayGuardTower;
class PlayType;

// The player's soldier on its pooled scene object: stats, damage intake, death, dissolve and return to
// the pool. What it does is decided by its behaviour (a PlayType subclass), bound 0.1 s after it is
// built. Units are owned by the mode's playBaseList; everything else holds them weakly.
class Play : public PlayBase {
    struct Token {};

public:
    // Builds a unit of `type` on the pooled object `obj` with the behaviour `play`, scaled by `scale`,
    // and binds `play` to it 0.1 s later. Null (logged) when obj is null. A null behaviour leaves the
    // unit unbound: it never runs and takes no hits.
    static std::shared_ptr<Play> Create(int32_t id, ArmyType type, engine::GameObject* obj,
                                        std::shared_ptr<PlayType> play, float scale);
    Play(Token, engine::GameObject* obj);

    // The counter-hint child: "eff_kezhi_zhong" in Chinese, else "eff_kezhi_ying"; found on first use.
    engine::GameObject* Eff_KeZhi();

    // The unit's stats as the spawner computed them from the unit table. maxNum, SoldierMoveSpeed and
    // SoldierAttackSpeed are not used.
    void SetMessage(float moveSpeed, float attackSpeed, float attack, float attackRang, float rayDistans,
                    float hp, int32_t creatHaveCount, int32_t maxNum, float SoldierMoveSpeed,
                    float SoldierAttackSpeed, bool isBigArym);
    // The player's headquarters and the enemy base.
    void SetGuard(const std::shared_ptr<PlayGuardTower>& play,
                  const std::shared_ptr<MonterGuardTower>& monter);

    void InitGame() override;
    void Run(float SecTime) override;
    void EndGame() override {}
    void Dead() override;
    void Blood(float num, MonterBase* monter) override;
    void PlayDead() override;
    void ZhaDanRenDead() override;

    // The dissolve of one use of a body: "_Die_off" from 0.01 up by 0.01 every 0.01 s (at least a frame)
    // until it passes 0.9. It stops as soon as `use` is no longer the object's current use.
    static engine::Routine mMaterialFloat(engine::PoolUse use, std::shared_ptr<engine::Material> material);

    // Seconds from the end of the death animation to the dissolve, and from there to the return.
    static constexpr float kDissolveDelay = 4.0f;
    static constexpr float kReturnDelay = 3.0f;
    // The delay of the behaviour's binding.
    static constexpr float kBindDelay = 0.1f;

    // The death has not yet been announced (its sound); cleared by the first Dead().
    bool Is_dead = true;
    engine::Ref<engine::GameObject> effdiaoxueGame;
    engine::Ref<engine::GameObject> _kezhi;

private:
    // Construction steps after the unit is shared (the tag, the binding and everything in between).
    void Build(ArmyType armyType, std::shared_ptr<PlayType> play, float scale);
    // The delayed binding: the behaviour takes the unit, binds its clip events, counts its list index,
    // and the unit starts.
    void Bind(const std::shared_ptr<PlayType>& play);
    // Each unit of playBaseList takes its list index and front limit.
    static void ReIndexAll();
    // The type factor of a hit by `monter`: the damage as the harm-rate table changes it.
    float TypeFactor(float num, const MonterBase& monter) const;
    // The death style the attacker's hit chooses.
    void ChooseDeath(const MonterBase& monter);
    // The bomber's blast: every monster nearer than 2 takes half its current HP.
    void Explode();
    std::shared_ptr<Play> Self();

    // The use of the pooled object this unit was built for.
    engine::PoolUse use_;
};
