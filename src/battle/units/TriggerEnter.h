#pragma once

#include <memory>

#include "engine/scene/Script.h"

class GuardTowerBase;
class JianTaBase;
class MonterBase;
class PlayBase;
class ResistBase;

// The hit box on every unit, monster, barricade, arrow tower and base: it knows whom it belongs to, so
// that a contact can be routed to that owner's damage operation. The owner binds its box when it is
// built; the box refers to its owner weakly (the battle's lists own the owners).
class TriggerEnter : public engine::Script {
    LANEKEEP_COMPONENT(TriggerEnter)

public:
    void playSetMessage(const std::shared_ptr<PlayBase>& playBase) { m_playBase = playBase; }
    void monterSetMessage(const std::shared_ptr<MonterBase>& monterBase, float attack) {
        m_monterBase = monterBase;
        ATTACK = attack;
    }
    void GuardSetMessage(const std::shared_ptr<GuardTowerBase>& guardBase) { guardTiwerBase = guardBase; }
    void ResistBaseMessage(const std::shared_ptr<ResistBase>& resist) { resistBase = resist; }
    void jianTaBaseMessage(const std::shared_ptr<JianTaBase>& jianTa) { _JiantaBase = jianTa; }

    std::weak_ptr<MonterBase> m_monterBase;
    std::weak_ptr<PlayBase> m_playBase;
    std::weak_ptr<GuardTowerBase> guardTiwerBase;
    std::weak_ptr<ResistBase> resistBase;
    std::weak_ptr<JianTaBase> _JiantaBase;
    // The monster's attack when a monster bound the box; boss attack boxes read it.
    float ATTACK = 0.0f;
};
