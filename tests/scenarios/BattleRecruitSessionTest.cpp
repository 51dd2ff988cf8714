// The recruit session of level 4 played the way the executable plays it (seed 1, its save and input):
// recruit-cards.png shows the cards usable, unaffordable, at the miner limit and queued with counts, and
// recruit-refused.png the crystal refusal. Training takes no time while the fight runs, so the queue in
// the first picture stands because the back key holds the fight still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyItem.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "data/ArmyInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

class BattleRecruitSession : public HeadlessWorld {};

bool Shown(const GameCreateArmyItem& card, const char* child) {
    const Transform* found = card.GetObj() != nullptr ? card.GetObj()->GetTransform()->Find(child) : nullptr;
    return found != nullptr && found->GetGameObject()->ActiveInHierarchy();
}

TEST_F(BattleRecruitSession, TheCardsShowAQueueHeldByTheBackKeyAndTheRefusal) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    GameCreateArmyManager* queue = GameCreateArmyManager::m_Instance();
    const std::vector<std::string> taken = PlaySession("battle-recruit.txt", 1, [&](const std::string& shot) {
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(hud->mArmyList.size(), 4u);
        const GameCreateArmyItem& miner = *hud->mArmyList[0];
        const GameCreateArmyItem& sword = *hud->mArmyList[1];
        const GameCreateArmyItem& archer = *hud->mArmyList[2];
        const GameCreateArmyItem& mage = *hud->mArmyList[3];
        if (shot == "recruit-cards.png") {
            // The fight is held and the quit dialog has not come up yet.
            EXPECT_FALSE(battle->isGaming);
            EXPECT_TRUE(battle->IsEnd);
            GameObject* dialog = FindAny("Canvas/UI/KUI_HintPanel/Exit_Game");
            EXPECT_TRUE(dialog == nullptr || !dialog->ActiveInHierarchy());
            // Two swords wait: the head (in training) and one behind it, on the sword card's count.
            ASSERT_EQ(queue->mCreateArmyList.size(), 2u);
            for (const auto& row : queue->mCreateArmyList) {
                EXPECT_EQ(row->UIIndex, 1);
            }
            EXPECT_TRUE(queue->isCreate);
            EXPECT_EQ(sword.mCreateCount, 2);
            EXPECT_TRUE(Shown(sword, "Btn_Cancel"));
            EXPECT_TRUE(Shown(sword, "Img_Mask"));
            EXPECT_GT(sword.mHaveCount, 2) << "the fielded sword and the two queued";
            // The miner card at its limit; the archer drawn usable and the mage dull, as the last
            // refresh found the crystals (the two queued swords took the rest since).
            EXPECT_TRUE(miner.IsLimitShown());
            EXPECT_EQ(archer.ShownArt().icon.find("_Lock"), std::string::npos) << archer.ShownArt().icon;
            EXPECT_NE(mage.ShownArt().icon.find("_Lock"), std::string::npos) << mage.ShownArt().icon;
        } else if (shot == "recruit-refused.png") {
            EXPECT_TRUE(battle->isGaming);
            EXPECT_LT(battle->goldNum, mage.Row()->Price);
            EXPECT_TRUE(queue->mCreateArmyList.empty()) << "the held swords were trained";
            EXPECT_EQ(mage.mCreateCount, 0);
            const std::string line = TextAt("Canvas/UI/KUI_HintPanel/Game_CreateHint/Txt_Hint");
            EXPECT_FALSE(line.empty()) << "the refusal types itself out";
        }
    });
    EXPECT_EQ(taken, (std::vector<std::string>{"recruit-cards.png", "recruit-refused.png"}));
}

}  // namespace
