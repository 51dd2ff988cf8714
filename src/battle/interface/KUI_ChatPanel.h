#pragma once

#include <cstdint>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/interface/GameChatSoloItem.h"
#include "engine/core/Ref.h"
#include "framework/UIBase.h"

class PlayBase;

// The panel of the soldiers' bubbles, behind every other panel: at most one emoji bubble and two speech
// bubbles, copied from its templates "SoundChat" and "SoloChat" on demand and reused, never destroyed.
class KUI_ChatPanel : public UIBase {
public:
    void Init() override;
    void InitUI();

    // Requests: dropped when the bubbles they need are busy.
    void ShowChatSoundItem(PlayBase* unit);
    void ShowChatSoloItem(PlayBase* unit, SoloChatType kind);
    // Hide the bubbles of that kind which follow `unit`.
    void CloseSoundChat(PlayBase* unit);
    void CloseSoloChat(PlayBase* unit);
    // Hides every bubble.
    void CloseChat();

    // Whether an emoji request goes on; gathers the speech bubbles showing as the others.
    bool CheckShowSoloSoundChat();
    // Whether a speech request for `unit` goes on; gathers the others it must not overlap.
    bool CheckShowSoloChat(PlayBase* unit);
    void CheckSoloChat();
    void CheckSoundChat();
    GameChatSoloItem* GetSoundChatItem();
    GameChatSoloItem* GetSoloChatItem();

    engine::Ref<GameChatSoloItem> _mSoloChat;
    engine::Ref<GameChatSoloItem> _mSoundChat;
    std::vector<engine::Ref<GameChatSoloItem>> mSoloList;
    std::vector<engine::Ref<GameChatSoloItem>> mSoundList;
    GameChatSoloItem::Others mCurShowOtherChatList;
    int32_t nameIndex = 1;

private:
    GameChatSoloItem* Copy(const engine::Ref<GameChatSoloItem>& from);
};
