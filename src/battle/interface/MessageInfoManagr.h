#pragma once

#include "framework/Single.h"

// Flags of the battle's messages to the HUD.
class MessageInfoManagr : public Single<MessageInfoManagr> {
public:
    // Set at every battle start.
    bool IsStartGame = false;
    // Set by the enemy's late call for help; the HUD then shows its toast once.
    bool IsConvene = false;
};
