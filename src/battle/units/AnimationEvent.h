#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"

class MonterType;
class PlayType;

// Receives the clip events of a unit's, a monster's or an arrow tower's animations and hands each to the
// logic object bound to it: the unit's behaviour, the monster's behaviour or the tower's shot. Every
// event is ignored while no battle runs. A pooled model keeps its component across lives; the next
// behaviour built on it binds itself in place of the previous one.
class AnimationEvent : public engine::Script {
    LANEKEEP_COMPONENT(AnimationEvent)

public:
    // Finds the death effect, the child "eff_dead".
    void Start() override;
    // The clip events, by name: "Shout", "NewShout", "ShoutMonter", "NewMonterShout", "MonterAttackEnd",
    // "EventStart", "PlayMontrDead", "PlayMonterJitui", "Dead" and "GameFlase".
    bool ReceiveMessage(std::string_view name, const engine::MessageArg& arg) override;

    // 0 on units and monsters, 1 on the bow of a player's arrow tower, 2 on an enemy tower's bow.
    void setType(int32_t value) { type = value; }
    int32_t GetType() const { return type; }
    // Bind a player's or a monster's behaviour; only while a battle runs.
    void setMessage(const std::shared_ptr<PlayType>& playType);
    void setMessageMonter(const std::shared_ptr<MonterType>& monterType);

    void Shout();
    void NewShout();
    void ShoutMonter();
    void NewMonterShout();
    void MonterAttackEnd();
    void EventStart();
    void PlayMontrDead();
    void PlayMonterJitui();
    void Dead();
    void GameFlase();

    std::weak_ptr<PlayType> _playtype;
    std::weak_ptr<MonterType> _monterType;
    engine::Ref<engine::GameObject> deadGame;
    int32_t type = 0;
    // The arrow tower's shot.
    std::function<void()> AttackCall;

private:
    static bool IsGaming();
};
