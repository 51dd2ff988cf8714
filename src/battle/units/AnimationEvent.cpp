/*
 * Routes named animation events to the behaviour bound to the model. ReceiveMessage finds the name
 * in a table and calls the matching handler, which checks that a battle runs, locks its weak
 * pointer and forwards the event, so an event that outlives its behaviour does nothing. Binding
 * passes the same battle check and therefore has to happen while the battle is running.
 */
#include "battle/units/AnimationEvent.h"

#include <array>
#include <utility>

#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// Where "GameFlase" parks a returned object.
constexpr Vector3 kParked{0.0f, 0.0f, 80.0f};

}  // namespace

bool AnimationEvent::IsGaming() {
    return ModeLogicManager::m_Instance()->isGaming;
}

void AnimationEvent::Start() {
    // A model without this child leaves deadGame empty, and the Dead event then shows nothing.
    if (Transform* found = Extension::ExtFindChild(GetGameObject(), "eff_dead"))
        deadGame = Ref<GameObject>(found->GetGameObject());
}

// The result tells whether the name is known, not whether anything happened: a listed event
// outside a battle still returns true. Names must match exactly, including case.
bool AnimationEvent::ReceiveMessage(std::string_view name, const MessageArg& /*arg*/) {
    using Handler = void (AnimationEvent::*)();
    // A new event needs both a row and a larger array size. A size above the number of rows would
    // add entries with an empty name and a null handler.
    static constexpr std::array<std::pair<std::string_view, Handler>, 10> kEvents{{
        {"Shout", &AnimationEvent::Shout},
        {"NewShout", &AnimationEvent::NewShout},
        {"ShoutMonter", &AnimationEvent::ShoutMonter},
        {"NewMonterShout", &AnimationEvent::NewMonterShout},
        {"MonterAttackEnd", &AnimationEvent::MonterAttackEnd},
        {"EventStart", &AnimationEvent::EventStart},
        {"PlayMontrDead", &AnimationEvent::PlayMontrDead},
        {"PlayMonterJitui", &AnimationEvent::PlayMonterJitui},
        {"Dead", &AnimationEvent::Dead},
        {"GameFlase", &AnimationEvent::GameFlase},
    }};
    for (const auto& [event, handler] : kEvents) {
        if (event != name) continue;
        (this->*handler)();
        return true;
    }
    return false;
}

void AnimationEvent::setMessage(const std::shared_ptr<PlayType>& playType) {
    // Outside a battle the earlier binding stays in place. The pointer is stored weakly, so the
    // model does not keep the behaviour alive.
    if (IsGaming()) _playtype = playType;
}

void AnimationEvent::setMessageMonter(const std::shared_ptr<MonterType>& monterType) {
    if (IsGaming()) _monterType = monterType;
}

void AnimationEvent::Shout() {
    if (!IsGaming()) return;
    // The tower's shot and the behaviour's call are independent: if both are bound, both run, the
    // shot first.
    if (type == 1 && AttackCall) AttackCall();
    if (const std::shared_ptr<PlayType> play = _playtype.lock()) play->EventGamePlay();
}

void AnimationEvent::NewShout() {
    if (!IsGaming()) return;
    if (const std::shared_ptr<PlayType> play = _playtype.lock()) play->EventEnd();
}

void AnimationEvent::ShoutMonter() {
    if (!IsGaming()) return;
    // The number differs from the one in Shout, so a bow that receives the other side's event does
    // not fire.
    if (type == 2 && AttackCall) AttackCall();
    if (const std::shared_ptr<MonterType> monter = _monterType.lock()) monter->EventGamePlay();
}

void AnimationEvent::NewMonterShout() {
    if (!IsGaming()) return;
    if (const std::shared_ptr<MonterType> monter = _monterType.lock()) monter->EventEnd();
}

void AnimationEvent::MonterAttackEnd() {
    if (!IsGaming()) return;
    if (const std::shared_ptr<MonterType> monter = _monterType.lock()) monter->EventAttackEnd();
}

void AnimationEvent::EventStart() {
    if (!IsGaming()) return;
    if (const std::shared_ptr<MonterType> monter = _monterType.lock()) monter->StartEvent();
}

void AnimationEvent::PlayMontrDead() {
    if (!IsGaming()) return;
    if (const std::shared_ptr<PlayType> play = _playtype.lock()) {
        // The unit's death handling may drop the last other hold on it.
        if (const std::shared_ptr<PlayBase> unit = play->playBase.lock()) unit->PlayDead();
    }
    if (const std::shared_ptr<MonterType> monter = _monterType.lock()) {
        if (const std::shared_ptr<MonterBase> base = monter->monterBase.lock()) {
            // One boss type has its own death routine, which replaces MonterDead rather than
            // preceding it.
            if (base->type == MonterArmyType::eArmyBoss_ZhaDanRen_9) {
                base->ZhadanRenDead();
            } else {
                base->MonterDead();
            }
        }
    }
}

void AnimationEvent::PlayMonterJitui() {
    if (!IsGaming()) return;
    if (const std::shared_ptr<PlayType> play = _playtype.lock()) play->JifeiTui();
    if (const std::shared_ptr<MonterType> monter = _monterType.lock()) monter->JifeiTui();
}

void AnimationEvent::Dead() {
    if (!IsGaming()) return;
    if (deadGame) deadGame->SetActive(true);
}

void AnimationEvent::GameFlase() {
    if (!IsGaming()) return;
    GameObject* obj = GetGameObject();
    // The object is still used after it goes back, so this relies on the pool keeping it alive.
    // Moving it last makes the parking place the final position set here.
    PoolManager::Instance()->Unspawn(obj);
    obj->GetTransform()->SetPosition(kParked);
}
