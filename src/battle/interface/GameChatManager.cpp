/*
 * Relays bubble requests to the chat panel and sets that panel up on demand. StartSoundChat runs
 * InitConfig while isInit is false, and that request ends there without a bubble. The close calls
 * don't trigger the setup, so StartGame may run before the panel exists; the null checks then make
 * it do nothing.
 */
#include "battle/interface/GameChatManager.h"

#include "battle/interface/ChatInfoManager.h"
#include "battle/interface/KUI_ChatPanel.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/EmojiSpriteManger.h"

namespace {

constexpr const char* kEmojiAtlas = "single/emoji/emoji_atlas";

}  // namespace

void GameChatManager::InitConfig() {
    ABManagerDepend::m_Instance()->LoadAssetBundleWithKeyPath(kEmojiAtlas, false);
    EmojiSpriteManger::m_Instance()->Init({});
    EmojiSpriteManger::m_Instance()->AddSprite(std::string(kEmojiAtlas));
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    UI_ChatPanel = panels->OpenUI<KUI_ChatPanel>("KUI_ChatPanel", true, nullptr, 1.0f, true, {});
    panels->PushDown("KUI_ChatPanel");
    ChatInfoManager::m_Instance()->Init({});
    // Set even if OpenUI gave null: StartSoundChat won't repeat the setup, and requests then stop
    // at the null checks.
    isInit = true;
}

void GameChatManager::StartSoundChat(PlayBase* unit) {
    if (!isInit) {
        InitConfig();
        return;
    }
    if (UI_ChatPanel != nullptr) UI_ChatPanel->ShowChatSoundItem(unit);
}

void GameChatManager::StartSoloChat(PlayBase* /*unit*/, SoloChatType type) {
    soloChatRequests.push_back(type);
}

void GameChatManager::CloseSoloChat(PlayBase* unit) {
    if (UI_ChatPanel != nullptr) UI_ChatPanel->CloseSoloChat(unit);
}

void GameChatManager::CloseSoundChat(PlayBase* unit) {
    if (UI_ChatPanel != nullptr) UI_ChatPanel->CloseSoundChat(unit);
}

void GameChatManager::CloseChat() {
    if (UI_ChatPanel != nullptr) UI_ChatPanel->CloseChat();
}
