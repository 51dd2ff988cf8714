// The battle HUD's floating numbers in a real battle: the two pools of texts (made on demand up to 15,
// the oldest in flight taken over, all returned by the pause, none held twice), the glyphs of each kind
// of number, the camera gate of the crystals, and the reward coins flown into the coin counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "meta/KUI_Coins.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

using Pool = KUI_GamePanel::FlyTxtPool;

class KUI_GamePanelNumbersTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mPlayLevel = 4;
        RunSeconds(0.5);
        StartBattleFromHome();
        RunFrames(2);
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
    }

    // Damage numbers fly whatever the camera; healing rises like crystals but without their gate.
    void Numbers(int32_t count, FlyTxtType type = FlyTxtType::eMinusHp) {
        for (int32_t i = 0; i < count; ++i)
            hud_->StartFlyTxt(Vector3{0.0f, 1.0f, 5.0f}, 100 + i, type);
    }
    void Words(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            hud_->StartFlyTxt1(Vector3{0.0f, 1.0f, 5.0f}, "CRIT", FlyTxtType::eMinusHp, Color{1, 0.8f, 0, 1});
    }

    // Every text the pool made is in exactly one of its lists; the running ones show, the free ones not.
    static void ExpectConsistent(const Pool& pool) {
        std::set<const KUI_GamePanel::FlyTxtItem*> seen;
        for (const auto* item : pool.mRunningList) {
            EXPECT_TRUE(seen.insert(item).second) << "a text held twice";
            EXPECT_TRUE(item->text->GetGameObject()->ActiveSelf());
        }
        for (const auto* item : pool.mBackList) {
            EXPECT_TRUE(seen.insert(item).second) << "a text held twice";
            EXPECT_FALSE(item->text->GetGameObject()->ActiveSelf());
        }
        EXPECT_EQ(static_cast<int32_t>(seen.size()), pool.mCurHpCount);
    }

    KUI_GamePanel* hud_ = nullptr;
};

TEST_F(KUI_GamePanelNumbersTest, EachPoolMakesAtMostFifteenTextsAndTakesOverTheOldest) {
    struct Case {
        int32_t started;
        int32_t made;
        int32_t running;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{15, 15, 15}, Case{16, 15, 15}, Case{40, 15, 15}}) {
        SCOPED_TRACE(c.started);
        hud_->HideShowFlyTxt();
        RunFrames(1);
        const int32_t madeBefore = hud_->mNumbers.mCurHpCount;
        Numbers(c.started);
        Words(c.started);
        for (const Pool* pool : {&hud_->mNumbers, &hud_->mWords}) {
            EXPECT_EQ(pool->mCurHpCount, std::max(madeBefore, c.made));
            EXPECT_EQ(static_cast<int32_t>(pool->mRunningList.size()), c.running);
            EXPECT_EQ(static_cast<int32_t>(pool->mBackList.size()), pool->mCurHpCount - c.running);
            ExpectConsistent(*pool);
        }
    }
    // Taken over in order: after 16 the first text made is the newest in flight.
    hud_->HideShowFlyTxt();
    Numbers(15);
    const KUI_GamePanel::FlyTxtItem* oldest = hud_->mNumbers.mRunningList.front();
    Numbers(1);
    EXPECT_EQ(hud_->mNumbers.mRunningList.back(), oldest);
    // Flights land: every text back to its free list, hidden.
    RunSeconds(1.0);
    for (const Pool* pool : {&hud_->mNumbers, &hud_->mWords}) {
        EXPECT_TRUE(pool->mRunningList.empty());
        ExpectConsistent(*pool);
    }
}

TEST_F(KUI_GamePanelNumbersTest, AKilledFlightsFinishDoesNothing) {
    // Healing rises for 0.7 s. The 16th number takes over the first text 0.4 s into its flight.
    Numbers(15, FlyTxtType::eAddHp);
    const KUI_GamePanel::FlyTxtItem* first = hud_->mNumbers.mRunningList.front();
    RunSeconds(0.4);
    Numbers(1, FlyTxtType::eAddHp);
    ASSERT_EQ(hud_->mNumbers.mRunningList.back(), first);
    // The first flight would have ended by now: its text stays on its second flight.
    RunSeconds(0.45);
    ASSERT_EQ(hud_->mNumbers.mRunningList.size(), 1u);
    EXPECT_EQ(hud_->mNumbers.mRunningList.front(), first);
    EXPECT_TRUE(first->text->GetGameObject()->ActiveSelf());
    ExpectConsistent(hud_->mNumbers);
    RunSeconds(0.4);
    EXPECT_TRUE(hud_->mNumbers.mRunningList.empty());
    ExpectConsistent(hud_->mNumbers);

    // The same after a pause: the returned texts' flights never land them a second time.
    Numbers(6, FlyTxtType::eAddHp);
    Words(3);
    hud_->HideShowFlyTxt();
    EXPECT_TRUE(hud_->mNumbers.mRunningList.empty());
    EXPECT_TRUE(hud_->mWords.mRunningList.empty());
    Numbers(2, FlyTxtType::eAddHp);
    const Vector3 at = hud_->mNumbers.mRunningList.back()->text->GetTransform()->LocalPosition();
    RunSeconds(0.2);
    EXPECT_EQ(hud_->mNumbers.mRunningList.size(), 2u);
    EXPECT_GT(hud_->mNumbers.mRunningList.back()->text->GetTransform()->LocalPosition().y, at.y)
        << "only the new flight moves the text";
    RunSeconds(1.0);
    ExpectConsistent(hud_->mNumbers);
    ExpectConsistent(hud_->mWords);
}

TEST_F(KUI_GamePanelNumbersTest, EachKindOfNumberWritesItsGlyphs) {
    Transform* camera = Camera::Main()->GetTransform();
    const Vector3 cameraAt = camera->Position();
    struct Case {
        FlyTxtType type;
        int32_t num;
        float cameraZ;
        bool shown;
        const char* text;
        const char* font;
    };
    const Case cases[] = {
        {FlyTxtType::eMinusHp, 12, -20.0f, true, "ZQR", KUI_GamePanel::kDamageFont},
        {FlyTxtType::eMinusHp, 0, 5.0f, true, "ZP", KUI_GamePanel::kDamageFont},
        {FlyTxtType::eAddGold, 305, -20.0f, true, "daf", KUI_GamePanel::kCrystalFont},
        // Crystals rise only while the camera looks from behind the player's side.
        {FlyTxtType::eAddGold, 305, -3.0f, false, "", ""},
        {FlyTxtType::eAddHp, 7, 5.0f, true, "+7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hud_->HideShowFlyTxt();
        camera->SetPosition(Vector3{cameraAt.x, cameraAt.y, c.cameraZ});
        hud_->StartFlyTxt(Vector3{0.0f, 1.0f, 5.0f}, c.num, c.type);
        ASSERT_EQ(hud_->mNumbers.mRunningList.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        const Text* text = hud_->mNumbers.mRunningList.back()->text.Get();
        EXPECT_EQ(text->GetText(), c.text);
        EXPECT_EQ(text->FontFamily(), c.font);
        EXPECT_EQ(text->GetColor(), Color::White());
        EXPECT_FLOAT_EQ(text->GetTransform()->LocalScale().x, 0.3f);
    }
    camera->SetPosition(cameraAt);
}

TEST_F(KUI_GamePanelNumbersTest, NoNumberStartsUnderThePauseDialogAndThePauseReturnsAll) {
    Numbers(5);
    Words(2);
    hud_->OnClickPauseBtn();
    RunFrames(2);
    EXPECT_TRUE(hud_->mNumbers.mRunningList.empty());
    EXPECT_TRUE(hud_->mWords.mRunningList.empty());
    Numbers(3);
    Words(3);
    EXPECT_TRUE(hud_->mNumbers.mRunningList.empty());
    EXPECT_TRUE(hud_->mWords.mRunningList.empty());
    ExpectConsistent(hud_->mNumbers);
    ExpectConsistent(hud_->mWords);
}

TEST_F(KUI_GamePanelNumbersTest, RewardCoinsFlyIntoTheCounterWithItsGlowAndBounce) {
    KUI_Coins* coins = KUI_Coins::Current();
    const int32_t before = coins->flights;
    hud_->PlayCoinFly("0", Vector3::Zero(), true);
    EXPECT_EQ(coins->flights, before) << "nothing to fly";
    GameObject* glow = FindAny("Canvas/UI/KUI_GamePanel/Root_Top/Top/Coin/CoinBg/eff_light");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->ActiveSelf()) << "hidden at the start of a battle";
    hud_->PlayCoinFly("120", Vector3::Zero(), false);
    EXPECT_EQ(coins->flights, before + 1);
    EXPECT_FALSE(glow->ActiveSelf()) << "no coin has arrived yet";
    // The coins scatter for 0.25 s and fly for up to 0.8 s; the first arrival lights the glow.
    for (int32_t frame = 0; frame < 120 && !glow->ActiveSelf(); ++frame)
        RunFrames(1);
    EXPECT_TRUE(glow->ActiveSelf());
    EXPECT_TRUE(hud_->mIsPlayEff) << "coins are still arriving";
    Transform* icon = FindAny("Canvas/UI/KUI_GamePanel/Root_Top/Top/Coin/CoinBg")->GetTransform();
    EXPECT_GT(icon->LocalScale().x, 1.0f);
    RunSeconds(1.2);
    EXPECT_FALSE(hud_->mIsPlayEff) << "all coins have arrived";
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f) << "the bounce ends at rest";
}

}  // namespace
