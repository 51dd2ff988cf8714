#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/MonsterFixture.h"
#include "battle/interface/KUI_GamePanel.h"
#include "engine/core/Time.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"

// A battle with the HUD open and bosses made on a boss model: the unit model with the boss's states
// ("Attack", "Attack1", "Attack2", the roar "BaoZou") and effect children, 1000 HP, attack 10, range 2
// and sight 8, its bar in 4 lines. Frames are driven by hand at 1/8 s so that clocks add up exactly.
class BossFixture : public MonsterFixture {
protected:
    void SetUp() override {
        MonsterFixture::SetUp();
        PlayerDate::mPlayLevel = 20;
        bossModel_ = MakeModel("boss_test");
        bossModel_->GetComponent<engine::Animator>()->SetController(BossController());
        for (const char* child :
             {"eff_jinbi", "eff_shouji", "eff_attack", "eff_attack2", "eff_kuangbao", "eff_dun"})
            AddChild(*bossModel_, child, false);
        // The HUD needs the game started; the battle is then set up again as the fixture had it.
        StartGame();
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
        EnsureSceneServices();
        Battle().mCurMode = Battle().mModeMap.at(ModeType::nomalType);
        Battle().isGaming = true;
        Battle().IsEnd = true;
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        // The bosses' hits on each kind at rate 1: they land as dealt.
        BattleConfig* rates = BattleConfig::Instance();
        for (float* rate : {&rates->mHarmRate_BossXingXing_6ToArmy1, &rates->mHarmRate_BossXingXing_6ToArmy2,
                            &rates->mHarmRate_BossXingXing_6ToArmy3, &rates->mHarmRate_BossJianShi_7ToArmy1,
                            &rates->mHarmRate_BossJianShi_7ToArmy2, &rates->mHarmRate_BossJianShi_7ToArmy3,
                            &rates->mHarmRate_BossPenHuo_8ToArmy1, &rates->mHarmRate_BossPenHuo_8ToArmy2,
                            &rates->mHarmRate_BossPenHuo_8ToArmy3})
            *rate = 1.0f;
        engine::Time::SetTimeScale(1.0f);
        ResetSharedHold();
    }

    static std::shared_ptr<engine::AnimatorController> BossController() {
        nlohmann::json doc;
        for (const std::string& flag : GameManager::m_Instance()->AnimatorName)
            doc["parameters"].push_back({{"name", flag}, {"type", "bool"}, {"default", false}});
        for (const char* state : {"Idle", "Move", "Move1", "Attack", "Attack1", "Attack2", "BaoZou", "Dead",
                                  "Dead1", "Dead2", "Dead3", "Win", "Win1", "Win2", "Win3"})
            doc["states"].push_back({{"name", state}, {"length", 1.0}, {"loop", true}});
        return engine::AnimatorController::FromJson("boss_test", doc, "boss_test.json");
    }

    // A bound boss of behaviour T at depth z facing down the lane.
    template <class T>
    std::shared_ptr<Monter> Boss(float z = 40.0f) {
        engine::GameObject* obj = PoolManager::Instance()->Spawn(bossModel_.get());
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        obj->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        auto boss = std::make_shared<Monter>(9, MonterArmyType::eArmyBoss_xingxing_6, obj,
                                             std::make_shared<T>(), 1.0f, false);
        Mode().monterBaseList.push_back(boss);
        boss->SetMonsterAttribute(3.0f, 1.0f, 10.0f, 2.0f, 8.0f, 1000.0f, 0, 4);
        boss->mEndPos = {0.0f, 0.0f, z};
        RunSeconds(0.12);
        return boss;
    }
    template <class T>
    static T& Of(const MonterBase& boss) {
        return *dynamic_cast<T*>(boss.GetMonterType());
    }

    // A unit (100 HP) at (x, 0, z).
    std::shared_ptr<Play> UnitAt(float x, float z) {
        std::shared_ptr<Play> unit = Unit(ArmyType::eArmySword_1, z);
        unit->GetTrs()->SetPosition({x, 0.0f, z});
        return unit;
    }
    static bool Hurt(const PlayBase& unit) { return unit.mHP < unit.mMaxHP; }

    // One frame of 1/8 s for the frame timers and clocks that read the engine's frame time.
    static void Frame() { engine::Time::BeginFrame(kFrame, kFrame); }
    // The bosses' shared hold accumulator back to 0 (a call with time 0 fires at once and resets it).
    static void ResetSharedHold() { CoroutineHelper::Instance()->TimeOver(0.0f, {}); }
    static void PlayState(const MonterBase& boss, const char* state) { boss.GetAnimator()->Play(state, 0); }

    int32_t Count(const std::string& call) const {
        return static_cast<int32_t>(std::count(hud_->calls.begin(), hud_->calls.end(), call));
    }

    static constexpr float kFrame = 0.125f;
    std::unique_ptr<engine::GameObject> bossModel_;
    KUI_GamePanel* hud_ = nullptr;
};
