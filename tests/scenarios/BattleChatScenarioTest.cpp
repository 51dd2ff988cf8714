// The chat session played the way the executable plays it (its seed, save, fixed step and input): the
// soldiers' first voice line of the battle only sets the bubbles up, and the picture is taken while the
// next one shows its three faces over the soldier who said it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/KUI_ChatPanel.h"
#include "battle/units/PlayBase.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/EmojiText.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

class BattleChatSession : public HeadlessWorld {};

// The emoji bubble showing, if one does.
GameChatSoloItem* ShownEmoji() {
    KUI_ChatPanel* panel = GameChatManager::m_Instance()->UI_ChatPanel;
    if (panel == nullptr) return nullptr;
    for (const Ref<GameChatSoloItem>& item : panel->mSoundList)
        if (item && item->GetGameObject()->ActiveInHierarchy()) return item.Get();
    return nullptr;
}

}  // namespace

TEST_F(BattleChatSession, ASoldiersSecondVoiceLineShowsItsFacesOverIt) {
    bool setUpWithoutABubble = false;
    SessionRun run;
    run.atShot = [](const std::string&) {
        for (const char* covering : {"KUI_EndPanel", "KUI_RelivePanel", "KUI_PausePanel"})
            EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive(covering))
                << covering << " covers the battle";
        EXPECT_TRUE(ModeLogicManager::m_Instance()->isGaming) << "the battle goes on";
        GameChatSoloItem* bubble = ShownEmoji();
        ASSERT_NE(bubble, nullptr) << "an emoji bubble shows";
        PlayBase* unit = bubble->FollowedUnit();
        ASSERT_NE(unit, nullptr);
        const auto& units = ModeLogicManager::m_Instance()->mCurMode->playBaseList;
        EXPECT_TRUE(std::any_of(units.begin(), units.end(), [unit](const auto& u) {
            return u.get() == unit;
        })) << "over a living soldier";
        EXPECT_NE(bubble->Chat()->LastText().find("<t=1,em"), std::string::npos);
    };
    run.afterStep = [&setUpWithoutABubble] {
        GameChatManager* chat = GameChatManager::m_Instance();
        if (chat->isInit && chat->UI_ChatPanel != nullptr && chat->UI_ChatPanel->mSoundList.empty())
            setUpWithoutABubble = true;
    };
    const std::vector<std::string> taken = PlaySession("battle-chat.txt", run);
    EXPECT_TRUE(setUpWithoutABubble) << "the first voice line only set the bubbles up";
    EXPECT_EQ(taken, (std::vector<std::string>{"chat-bubble.png"}));
}
