#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"

namespace engine {
class PrefabAsset;
class Transform;
}  // namespace engine

class GuardTowerBase;
class JianTaBase;
class MonterBase;
class PlayBase;
class Radar;
class ResistBase;

// The hit box on every unit, monster, barricade, arrow tower and base: it knows whom it belongs to, and
// routes each trigger contact, by the tag of the other collider, to that owner's damage operation. The
// owner binds its box when it is built; the box refers to its owner weakly (the battle's lists own the
// owners). Shots that hit are given back to their pool; sword, special and boss colliders hit again on
// every new contact.
class TriggerEnter : public engine::Script {
    LANEKEEP_COMPONENT(TriggerEnter)

public:
    // Bindings; the unit's and the monster's also take the hit effect, the monster's its attack now
    // (boss attack boxes read it; it is not refreshed later).
    void playSetMessage(const std::shared_ptr<PlayBase>& playBase);
    void monterSetMessage(const std::shared_ptr<MonterBase>& monterBase);
    void GuardSetMessage(const std::shared_ptr<GuardTowerBase>& guardBase) { guardTiwerBase = guardBase; }
    void ResistBaseMessage(const std::shared_ptr<ResistBase>& resist) { resistBase = resist; }
    void jianTaBaseMessage(const std::shared_ptr<JianTaBase>& jianTa) { _JiantaBase = jianTa; }

    // The hit-effect template "eff" of the bundle "single/prefab/eff", loaded on demand and kept; null
    // (logged once) when the content lacks it.
    static const engine::GameObject* Eff();
    // Forgets the kept template, so the next lookup reads the content again.
    static void ForgetEff();
    // The top-most ancestor of t (t itself without a parent).
    static engine::Transform* FindUpParent(engine::Transform* t);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnParticleCollision(engine::GameObject* other) override;

    std::weak_ptr<MonterBase> m_monterBase;
    std::weak_ptr<PlayBase> m_playBase;
    std::weak_ptr<GuardTowerBase> guardTiwerBase;
    engine::Ref<engine::GameObject> effGame;
    std::weak_ptr<ResistBase> resistBase;
    // The monster's attack when a monster bound the box; boss attack boxes read it.
    float ATTACK = 0.0f;
    std::weak_ptr<JianTaBase> _JiantaBase;

private:
    // The routes of a contact by the box's owner; `shot` is the other collider's object.
    void RouteBarricade(ResistBase& resist, engine::GameObject& shot, const std::string& tag);
    void RouteTower(JianTaBase& tower, engine::GameObject& shot, const std::string& tag);
    void RouteMonster(MonterBase& monster, engine::GameObject& shot, const std::string& tag);
    void RouteUnit(PlayBase& unit, engine::GameObject& shot, const std::string& tag);
    void RouteBase(GuardTowerBase& base, engine::GameObject& shot, const std::string& tag);
    // The hit effect at the box, when there is one.
    void ShowHit();
    static float ArrowAttack(const engine::GameObject& arrow);

    static inline std::shared_ptr<engine::PrefabAsset> eff_;
    static inline bool effMissing_ = false;
};
