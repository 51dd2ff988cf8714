#pragma once

#include <cstdint>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "framework/Single.h"

class PlayBase;

// The speech and emoji bubbles over units. The speech bubbles are switched off in this build: a request
// is only counted.
class GameChatManager : public Single<GameChatManager> {
public:
    // An emoji bubble over `unit`; counted, not shown yet.
    void StartSoundChat(PlayBase* unit);
    // A speech-bubble request of `type` over `unit`; shows nothing.
    void StartSoloChat(PlayBase* unit, SoloChatType type);
    void CloseSoloChat(PlayBase* unit);
    void CloseSoundChat(PlayBase* unit);
    // Clears the chat-showing flag and every bubble.
    void CloseChat();

    // The speech-bubble requests so far, in order.
    std::vector<SoloChatType> soloChatRequests;
    int32_t soundChatRequests = 0;
    bool isShowChat = false;
};
