// The session content/sessions/skirmish-models.txt played the way the executable plays it (seed 1, fixed
// step): its two screenshots show the home skirmish fighting with the battle's unit models and a fallen
// fighter half dissolved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/AttackAnimBase.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// Replays a recorded session with a fixed seed and inspects the live battle at the moments its
// screenshots are taken. The session player hands each screenshot's name to a callback, which
// picks the checks for that name and reads the fighters from the mode manager's shared list. What
// counts as standing or dissolving is read from the material a fighter's sprite draws with, not
// from its health or state. The test finally compares the names of the screenshots taken with the
// expected pair.
constexpr uint64_t kSessionSeed = 1;

class SkirmishModelsTest : public HeadlessWorld {
protected:
    static const SpriteRenderer* ModeSprite(const AttackAnimBase& fighter) {
        const Transform* mode = fighter.GetObj()->GetTransform()->Find("mode");
        return mode != nullptr ? mode->GetGameObject()->GetComponent<SpriteRenderer>() : nullptr;
    }
    // Gives -1 when the fighter has no "mode" child, sprite or drawing material. That value is not
    // above 0 and lies outside the half-dissolved band, so callers need no separate null check.
    static float DrawnDieOff(const AttackAnimBase& fighter) {
        const SpriteRenderer* sprite = ModeSprite(fighter);
        const Material* material = sprite != nullptr ? sprite->Materials().ForDrawing() : nullptr;
        return material != nullptr ? material->GetFloat("_Die_off") : -1.0f;
    }

    void ExpectShows(const std::string& shot) {
        const auto& fighters = ModeLogicManager::m_Instance()->AttackAnimBaseList;
        if (shot == "skirmish-models.png") {
            bool player = false;
            bool monster = false;
            for (const auto& fighter : fighters) {
                const std::string& model = fighter->GetObj()->Name();
                // Each fighter is a copy of the battle model of its side.
                EXPECT_EQ(model.rfind(fighter->isPlayer ? "play_" : "monter_", 0), 0u) << model;
                // The fighters still standing are drawn whole.
                if (DrawnDieOff(*fighter) > 0.0f) continue;
                // One standing fighter is enough to set its side's flag; dissolving ones were
                // skipped above, so they cannot stand in for their side.
                player = player || fighter->isPlayer;
                monster = monster || !fighter->isPlayer;
            }
            EXPECT_TRUE(player && monster) << "a fighter of each side on stage";
        } else if (shot == "skirmish-dissolve.png") {
            int32_t halfway = 0;
            for (const auto& fighter : fighters) {
                const float dieOff = DrawnDieOff(*fighter);
                // Both bounds are exclusive: 0.5 counts, 0.35 does not. An inactive fighter is
                // left out whatever its value.
                if (dieOff > 0.35f && dieOff < 0.65f && fighter->GetObj()->ActiveInHierarchy()) ++halfway;
            }
            std::string seen;
            for (const auto& fighter : fighters)
                seen += " " + fighter->GetObj()->Name() + " " + std::to_string(DrawnDieOff(*fighter));
            EXPECT_EQ(halfway, 1) << "one fallen fighter, its sprite drawn half dissolved:" << seen;
        } else {
            // An unknown name fails, so a screenshot added to the session needs its own branch
            // here.
            ADD_FAILURE() << "the session takes a screenshot this test does not know: " << shot;
        }
    }
};

}  // namespace

TEST_F(SkirmishModelsTest, TheScreenshotsShowTheBattleModelsFightingAndOneDissolving) {
    SessionRun run;
    run.seed = kSessionSeed;
    run.beforeStart = [] { SDKManager::deviceClockWithoutServer = true; };
    run.atShot = [this](const std::string& shot) { ExpectShows(shot); };
    const std::vector<std::string> taken = PlaySession("skirmish-models.txt", run);
    // The checks above run only from the callback, so this comparison catches a screenshot that
    // was never taken, as well as a wrong order.
    EXPECT_EQ(taken, (std::vector<std::string>{"skirmish-models.png", "skirmish-dissolve.png"}));
}
