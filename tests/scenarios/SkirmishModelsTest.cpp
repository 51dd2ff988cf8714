// The session content/sessions/skirmish-models.txt played the way the executable plays it (seed 1, fixed
// step): its two screenshots show the home skirmish fighting with the battle's unit models and a fallen
// fighter half dissolved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/AttackAnimBase.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr uint64_t kSessionSeed = 1;

class SkirmishModelsTest : public HeadlessWorld {
protected:
    static const SpriteRenderer* ModeSprite(const AttackAnimBase& fighter) {
        const Transform* mode = fighter.GetObj()->GetTransform()->Find("mode");
        return mode != nullptr ? mode->GetGameObject()->GetComponent<SpriteRenderer>() : nullptr;
    }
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
                player = player || fighter->isPlayer;
                monster = monster || !fighter->isPlayer;
            }
            EXPECT_TRUE(player && monster) << "a fighter of each side on stage";
        } else if (shot == "skirmish-dissolve.png") {
            int32_t halfway = 0;
            for (const auto& fighter : fighters) {
                const float dieOff = DrawnDieOff(*fighter);
                if (dieOff > 0.35f && dieOff < 0.65f && fighter->GetObj()->ActiveInHierarchy()) ++halfway;
            }
            std::string seen;
            for (const auto& fighter : fighters)
                seen += " " + fighter->GetObj()->Name() + " " + std::to_string(DrawnDieOff(*fighter));
            EXPECT_EQ(halfway, 1) << "one fallen fighter, its sprite drawn half dissolved:" << seen;
        } else {
            ADD_FAILURE() << "the session takes a screenshot this test does not know: " << shot;
        }
    }
};

}  // namespace

TEST_F(SkirmishModelsTest, TheScreenshotsShowTheBattleModelsFightingAndOneDissolving) {
    const auto text = ReadWholeFile(ContentRoot::Path() + "/sessions/skirmish-models.txt");
    ASSERT_TRUE(text.has_value());
    const InputScript session = InputScript::Parse(*text, "skirmish-models.txt");
    Random::InitState(kSessionSeed);
    SDKManager::deviceClockWithoutServer = true;

    World& world = World::Current();
    world.Scenes().LoadScene(0);
    InputScriptPlayer player(&session);
    std::vector<std::string> taken;
    for (int32_t frame = 0; frame < session.Length(); ++frame) {
        for (const std::string& shot : player.BeforeFrame().shots) {
            SCOPED_TRACE(shot);
            ExpectShows(shot);
            taken.push_back(shot);
        }
        world.Step();
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"skirmish-models.png", "skirmish-dissolve.png"}));
}
