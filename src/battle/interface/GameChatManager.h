#pragma once

#include <cstdint>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "framework/BaseManager.h"

class KUI_ChatPanel;
class PlayBase;

// The battle's entry to the soldiers' bubbles. Nothing is set up until the first emoji request, which
// only opens the bubble panel (behind every other panel, for the rest of the run) and reads the chat
// texts; later requests show bubbles. Speech-line requests are counted and show nothing.
class GameChatManager : public BaseManager<GameChatManager> {
public:
    // The emoji bubble over `unit`, which has just said its voice line.
    void StartSoundChat(PlayBase* unit);
    // A speech-line request of `type` over `unit`: counted only.
    void StartSoloChat(PlayBase* unit, SoloChatType type);
    void CloseSoloChat(PlayBase* unit);
    void CloseSoundChat(PlayBase* unit);
    // Hides every bubble.
    void CloseChat();
    // A battle (re)starts: every bubble hidden.
    void StartGame() { CloseChat(); }
    // Loads the emoji atlas, opens the bubble panel behind the others and reads the chat texts.
    void InitConfig();

    KUI_ChatPanel* UI_ChatPanel = nullptr;
    bool isInit = false;
    // The speech-line requests so far, in order.
    std::vector<SoloChatType> soloChatRequests;
};
