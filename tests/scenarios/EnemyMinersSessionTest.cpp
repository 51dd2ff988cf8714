// The enemy-miners session played the way the executable plays it (its seed, save, fixed step and input):
// miners.png shows what its name promises. The enemy base and its ore fields are in view, the whole enemy
// barricade row stands, raised by the first miner, who builds no more, and enemy miners work the ore
// fields of the enemy's half.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/FieldBase.h"
#include "battle/units/ResistBase.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/StartSave.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class EnemyMinersSession : public HeadlessWorld {};

TEST_F(EnemyMinersSession, MinersPngShowsEnemyMinersAtTheirFieldsBehindTheRowTheyRaised) {
    const std::string path = ContentRoot::Path() + "/sessions/battle-enemy-miners.txt";
    const auto text = ReadWholeFile(path);
    ASSERT_TRUE(text.has_value());
    const InputScript session = InputScript::Parse(*text, path);
    std::string why;
    const std::optional<StartSave> save = StartSave::Read(session.SaveFile(), why);
    ASSERT_TRUE(save.has_value()) << why;
    save->WriteTo(PlayerPrefs::Store());
    Random::InitState(1);
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    InputScriptPlayer player(&session);
    bool shot = false;
    for (int32_t frame = 0; frame < session.Length(); ++frame) {
        for (const std::string& name : player.BeforeFrame().shots) {
            ASSERT_EQ(name, "miners.png");
            shot = true;
            const ModeLogicManager* battle = ModeLogicManager::m_Instance();
            ASSERT_NE(battle->mCurMode, nullptr);
            const ModeLogicBase& mode = *battle->mCurMode;
            // The enemy base and its ore fields are in view.
            const Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            ASSERT_NE(mode.monsterTower, nullptr);
            std::vector<Vector3> inView{mode.monsterTower->GetPos()};
            for (const auto& field : mode.fieldList) {
                if (field->GetfieldType() == 1) inView.push_back(field->GetPos());
            }
            for (const Vector3& at : inView) {
                const Vector3 seen = camera->WorldToViewportPoint(at);
                EXPECT_TRUE(seen.x > 0.0f && seen.x < 1.0f && seen.y > 0.0f && seen.y < 1.0f && seen.z > 0.0f)
                    << "in view: " << at.x << ", " << at.z;
            }

            const auto raised =
                std::count_if(mode.resistBaseList.begin(), mode.resistBaseList.end(), [](const auto& fence) {
                    return fence->GetTypeInt() == 0 && fence->GetObj() != nullptr &&
                           fence->GetObj()->ActiveSelf();
                });
            EXPECT_EQ(raised, static_cast<std::ptrdiff_t>(battle->monterzhalanV3List.size()))
                << "the whole enemy row stands";
            int32_t atFields = 0;
            for (const auto& monster : mode.monterBaseList) {
                if (monster->type != MonterArmyType::eArmyMill_4) continue;
                EXPECT_FALSE(monster->Is_zao) << "the building is over";
                const std::shared_ptr<FieldBase> field = monster->mField.lock();
                if (field && field->GetfieldType() == 1) ++atFields;
            }
            EXPECT_GE(atFields, 2) << "enemy miners work the enemy's fields";
        }
        world.Step();
    }
    EXPECT_TRUE(shot);
    EXPECT_TRUE(player.Finished());
}

}  // namespace
