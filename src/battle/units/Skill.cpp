/*
 * Ends a timed effect by waiting in a coroutine tied to one use of its pooled object.
 */
#include "battle/units/Skill.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "framework/PoolManager.h"

using namespace engine;

void Skill::OnEnable() {
    StartTimer();
}

bool Skill::ReceiveMessage(std::string_view name, const MessageArg& /*arg*/) {
    if (name != "OnSpawn") return false;
    StartTimer();
    return true;
}

void Skill::StartTimer() {
    // A timer left from an earlier activation would end this one early.
    StopAllCoroutines();
    StartCoroutine(Expire(Ref<Skill>(this), PoolUse::Of(GetGameObject()), time));
}

Routine Skill::Expire(Ref<Skill> skill, PoolUse use, float seconds) {
    co_await WaitForSeconds(seconds);
    GameObject* obj = use.Get();
    // The use is over or the script is gone, so a later use is left alone.
    if (obj == nullptr || !skill) co_return;
    // Read after the wait, whereas the duration was fixed at the start.
    if (skill->isPool) {
        PoolManager::Instance()->Unspawn(use);
    } else {
        obj->SetActive(false);
    }
}

void Skill::SetMessage() {
    // Goes to the pool whatever isPool says.
    PoolManager::Instance()->Unspawn(GetGameObject());
}

void Skill::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "time", time, context);
    ReadField(fields, "isPool", isPool, context);
}
