#include "battle/interface/GameChatManager.h"

void GameChatManager::StartSoundChat(PlayBase* /*unit*/) {
    ++soundChatRequests;
}

void GameChatManager::StartSoloChat(PlayBase* /*unit*/, SoloChatType type) {
    soloChatRequests.push_back(type);
}

void GameChatManager::CloseSoloChat(PlayBase* /*unit*/) {}

void GameChatManager::CloseSoundChat(PlayBase* /*unit*/) {}

void GameChatManager::CloseChat() {
    isShowChat = false;
}
