// The ranged-monster session played the way the executable plays it (its seed, save, fixed step and
// input): each screenshot of battle-ranged.txt shows what its name promises. On level 7 the player's
// army takes the attack order and meets the enemy at its base: the enemy shooters' arrows fly at the
// player's units, and a mage monster's fire burns among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType2.h"
#include "battle/enemies/MonterType3.h"
#include "battle/units/PlayBase.h"
#include "battle/units/Radar.h"
#include "battle/units/SkillMessage.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/PoolManager.h"
#include "game/StartSave.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr uint64_t kSeed = 1;

float Ground(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Within the picture, below the HUD's top bar and above its recruit bar.
bool InView(const Vector3& at) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return false;
    const Vector3 v = camera->WorldToViewportPoint(at);
    return v.z > 0.0f && v.x > 0.05f && v.x < 0.95f && v.y > 0.12f && v.y < 0.85f;
}

class BattleRangedSession : public HeadlessWorld {
protected:
    // Plays the session; `expect` is given each screenshot's name at the frame it is taken, `watch`
    // every frame of the battle.
    void Play(const std::string& file, const std::function<void(const std::string&)>& expect,
              const std::function<void(int32_t)>& watch = {}) {
        const std::string path = ContentRoot::Path() + "/sessions/" + file;
        const auto text = ReadWholeFile(path);
        ASSERT_TRUE(text.has_value());
        const InputScript session = InputScript::Parse(*text, path);
        EXPECT_EQ(Log().Count(LogLevel::Warning), 0) << "every line of the session reads";
        std::string why;
        const std::optional<StartSave> save = StartSave::Read(session.SaveFile(), why);
        ASSERT_TRUE(save.has_value()) << why;
        save->WriteTo(PlayerPrefs::Store());
        Random::InitState(kSeed);
        World& world = World::Current();
        world.Scenes().LoadScene(0);
        InputScriptPlayer player(&session);
        for (int32_t frame = 0; frame < session.Length(); ++frame) {
            frame_ = frame;
            for (const std::string& shot : player.BeforeFrame().shots) {
                SCOPED_TRACE(shot);
                expect(shot);
                taken_.push_back(shot);
            }
            if (watch && Battling()) watch(frame);
            world.Step();
        }
        EXPECT_TRUE(player.Finished());
    }

    static bool Battling() {
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        return battle->mCurMode != nullptr && battle->isGaming;
    }
    static ModeLogicBase& Mode() { return *ModeLogicManager::m_Instance()->mCurMode; }

    // The shooter monsters' arrows in flight in view: out, above the ground, shot by a monster.
    static std::vector<const Radar*> ArrowsInFlight() {
        std::vector<const Radar*> arrows;
        for (GameObject* arrow : GameObject::FindGameObjectsWithTag("monterBow")) {
            const Radar* radar = arrow->GetComponent<Radar>();
            const Vector3 at = arrow->GetTransform()->Position();
            if (arrow->ActiveInHierarchy() && radar != nullptr && !radar->IsEnd &&
                radar->monterBase() != nullptr && at.y > 0.3f && InView(at))
                arrows.push_back(radar);
        }
        return arrows;
    }
    // The mage monsters' fire zones in view that stand on a live player unit.
    static std::vector<const SkillMessage*> FireOnUnits() {
        std::vector<const SkillMessage*> fires;
        const auto& units = Mode().playBaseList;
        for (int32_t k = 0; k <= 4; ++k) {
            for (const std::string& name :
                 {"effskillmonster_" + std::to_string(k), "jingyingguai_fashi_" + std::to_string(k)}) {
                const TemplatePool* pool = PoolManager::Instance()->FindPool(name);
                if (pool == nullptr) continue;
                for (const Ref<GameObject>& copy : pool->m_objecs) {
                    if (!copy || !copy->ActiveInHierarchy()) continue;
                    const SkillMessage* zone = copy->GetComponent<SkillMessage>();
                    const Vector3 at = copy->GetTransform()->Position();
                    const bool onUnit = std::any_of(units.begin(), units.end(), [&](const auto& unit) {
                        return unit->mHP > 0.0f && Ground(unit->GetPos(), at) < SkillMessage::kRadius;
                    });
                    if (zone != nullptr && zone->_monterBase && onUnit && InView(at)) fires.push_back(zone);
                }
            }
        }
        return fires;
    }

    std::vector<std::string> taken_;
    int32_t frame_ = 0;
};

TEST_F(BattleRangedSession, TheEnemyShootersArrowsFlyAndAMagesFireBurnsOnThePlayersUnits) {
    // LANEKEEP_SCAN=1 lists the frames at which each picture's promise holds, to place its shot line.
    const bool scan = std::getenv("LANEKEEP_SCAN") != nullptr;
    Play(
        "battle-ranged.txt",
        [&](const std::string& shot) {
            if (scan) std::printf("shot %s at frame %d\n", shot.c_str(), frame_);
            ASSERT_TRUE(Battling()) << "the fight is on";
            if (shot == "ranged-arrows.png") {
                const std::vector<const Radar*> arrows = ArrowsInFlight();
                ASSERT_FALSE(arrows.empty()) << "a shooter's arrow in flight";
                for (const Radar* arrow : arrows) {
                    EXPECT_NE(dynamic_cast<const MonterType2*>(arrow->monterBase()->GetMonterType()), nullptr)
                        << "shot by a shooter monster";
                }
            } else if (shot == "ranged-fire.png") {
                const std::vector<const SkillMessage*> fires = FireOnUnits();
                ASSERT_FALSE(fires.empty()) << "a mage's fire on the player's units";
                for (const SkillMessage* fire : fires) {
                    EXPECT_NE(dynamic_cast<const MonterType3*>(fire->_monterBase->GetMonterType()), nullptr)
                        << "cast by a mage monster";
                    EXPECT_EQ(fire->type, SkillMessage::kFighters);
                }
            }
        },
        [&](int32_t frame) {
            if (!scan) return;
            const size_t arrows = ArrowsInFlight().size();
            const size_t fires = FireOnUnits().size();
            if (arrows + fires > 0) std::printf("frame %d arrows %zu fires %zu\n", frame, arrows, fires);
        });
    if (!scan) {
        EXPECT_EQ(taken_, (std::vector<std::string>{"ranged-arrows.png", "ranged-fire.png"}));
    }
}

}  // namespace
