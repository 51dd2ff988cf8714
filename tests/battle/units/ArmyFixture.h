#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/interface/SkinBuffManager.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/HitsFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/ABManagerDepend.h"
#include "support/ScriptedRandom.h"

// Fighting units with their real behaviours among boxed monsters and structures, the shot and spell
// templates coming from the content. The unit is ticked by hand after each world frame, as the battle
// tick would; clip events are called by hand too. Random draws can be scripted.
class ArmyFixture : public HitsFixture {
protected:
    void SetUp() override {
        HitsFixture::SetUp();
        ABManagerDepend::m_Instance()->Init({});
        TutorialManager::m_Instance()->isTutorial = false;
        // Let the game clock pass the random attack delay's range, so a delay counted by the clock's
        // reading would show.
        RunSeconds(1.0);
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        SkinBuffManager* skins = SkinBuffManager::m_Instance();
        skins->mSkinArmy1Attack = skins->mSkinArmy1Miss = skins->mSkinArmy2Hp = skins->mSkinArmy2Attack =
            0.0f;
        Battle().BianQiangNum2 = Battle().BianQiangNum4 = 0;
        Battle().DoubleVideo_attack = false;
        Battle().PlayIsGraud = false;
        HitsFixture::TearDown();
    }

    // The raw value that makes the next Random::Range(0, n) return k, and the next float range return
    // the fraction v of its span.
    static uint64_t Draw(int32_t k, int32_t n) {
        __extension__ using Wide = unsigned __int128;
        return static_cast<uint64_t>(((static_cast<Wide>(2 * k + 1)) << 63) / static_cast<Wide>(n));
    }
    static uint64_t Fraction(float v) { return static_cast<uint64_t>(v * 16777215.0f + 0.5f) << 40; }
    static void Script(std::vector<uint64_t> raws) {
        engine::Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
    }

    // `n` world frames, each followed by the unit's tick.
    void Frames(PlayBase& unit, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            RunFrames(1);
            unit.Run(engine::Time::DeltaTime());
        }
    }
    // The active copies of template `name`.
    static std::vector<engine::GameObject*> Live(const std::string& name) {
        std::vector<engine::GameObject*> live;
        if (TemplatePool* pool = PoolManager::Instance()->FindPool(name)) {
            for (const auto& copy : pool->m_objecs) {
                if (copy && copy->ActiveSelf()) live.push_back(copy.Get());
            }
        }
        return live;
    }
    static bool FlagOn(const PlayBase& unit, const char* flag) { return unit.GetAnimator()->GetBool(flag); }
    static engine::Vector3 Forward(const PlayBase& unit) { return unit.GetTrs()->Forward(); }
};
