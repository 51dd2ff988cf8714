/*
 * Turns the boss's blow events into areas that go on hurting units for a while: EventGamePlay
 * raises one flag by attackType, Hold polls the flags and ticks HitArea, and HitArea looks up the
 * shape. OnFaced stores a facing that AfterGuard puts back while the animator is outside Idle, so
 * turning done in between does not last.
 */
#include "battle/enemies/MonterTypeBoss2.h"

#include <memory>

#include "battle/enemies/BossKit.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"

using namespace engine;

namespace {

// The held areas by blow kind: a box (forward, side) in front, or a ring (radius) around the boss.
struct Area {
    float forward;
    float side;
    float radius;
};
// A radius of 0 makes HitArea take the box, so each row fills in either the box or the ring. The
// row order must match the flags array in Hold.
constexpr Area kAreas[] = {{4.0f, 4.0f, 0.0f}, {15.0f, 1.5f, 0.0f}, {0.0f, 0.0f, 2.0f}};

}  // namespace

MonterTypeBoss2::MonterTypeBoss2()
    : MonterTypePostBoss({"MonterTypeBoss2", 3.0f, 2.0f, true, true, "Attack1", 1}) {}

void MonterTypeBoss2::Hold(float /*SecTime*/) {
    CoroutineHelper* helper = CoroutineHelper::Instance();
    bool* flags[] = {&Is_bossAttack, &Is_bossAttack1, &Is_bossAttack2};
    for (int32_t kind = 0; kind < 3; ++kind) {
        bool* flag = flags[kind];
        if (!*flag) continue;
        // The lambda captures the pointer to the member, so it lowers this kind's flag even after
        // the loop has moved on. All kinds feed the one AddTime.
        helper->TimeOver(kHoldSeconds, [flag] { *flag = false; });
        CoroutineHelper::Timer(AddTime, kTickSeconds, [this, kind] { HitArea(kind); });
    }
}

void MonterTypeBoss2::HitArea(int32_t kind) {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss || kind < 0 || kind > 2) return;
    const Area& area = kAreas[kind];
    const float attack = boss->mAttack;
    const auto hit = [&](PlayBase& unit) { unit.Blood(attack, boss.get()); };
    if (area.radius > 0.0f) {
        BossKit::UnitsNear(boss->GetPos(), area.radius, hit);
    } else {
        BossKit::UnitsAhead(*boss, area.forward, area.side, hit);
    }
}

void MonterTypeBoss2::EventGamePlay() {
    switch (attackType) {
        case 0:
            Is_bossAttack = true;
            break;
        case 1:
            Is_bossAttack1 = true;
            break;
        case 2:
            Is_bossAttack2 = true;
            break;
        default:
            break;
    }
}

void MonterTypeBoss2::OnFaced() {
    if (const MonterBase* boss = GetMonterBase())
        if (const Transform* trs = boss->GetTrs()) monterLookat = trs->EulerAngles();
}

void MonterTypeBoss2::AfterGuard() {
    const MonterBase* boss = GetMonterBase();
    if (boss == nullptr || BossKit::AnimState(*boss) == "Idle") return;
    if (Transform* trs = boss->GetTrs()) trs->SetEulerAngles(monterLookat);
}
