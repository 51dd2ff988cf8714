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
#include "engine/content/ContentRoot.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/EmojiText.h"
#include "game/StartSave.h"
#include "support/HeadlessWorld.h"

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
    const std::string path = ContentRoot::Path() + "/sessions/battle-chat.txt";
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
    std::vector<std::string> taken;
    bool setUpWithoutABubble = false;
    for (int32_t frame = 0; frame < session.Length(); ++frame) {
        for (const std::string& shot : player.BeforeFrame().shots) {
            taken.push_back(shot);
            GameChatSoloItem* bubble = ShownEmoji();
            ASSERT_NE(bubble, nullptr) << "an emoji bubble shows";
            PlayBase* unit = bubble->FollowedUnit();
            ASSERT_NE(unit, nullptr);
            const auto& units = ModeLogicManager::m_Instance()->mCurMode->playBaseList;
            EXPECT_TRUE(std::any_of(units.begin(), units.end(), [unit](const auto& u) {
                return u.get() == unit;
            })) << "over a living soldier";
            EXPECT_NE(bubble->Chat()->LastText().find("<t=1,em"), std::string::npos);
        }
        world.Step();
        GameChatManager* chat = GameChatManager::m_Instance();
        if (chat->isInit && chat->UI_ChatPanel != nullptr && chat->UI_ChatPanel->mSoundList.empty())
            setUpWithoutABubble = true;
    }
    EXPECT_TRUE(setUpWithoutABubble) << "the first voice line only set the bubbles up";
    EXPECT_EQ(taken, (std::vector<std::string>{"chat-bubble.png"}));
}
