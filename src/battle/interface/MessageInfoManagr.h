#pragma once

#include <string>

#include "framework/Monsigle.h"

// The battle's messages to the HUD, as flags other parts set and this component's frame step consumes:
// a call for help by the enemy becomes a warning toast (held back while the tutorial is below step 6).
// It sits on an object of the main scene; without it the flags have nowhere to go and nothing shows.
class MessageInfoManagr : public Monsigle<MessageInfoManagr> {
public:
    LANEKEEP_COMPONENT(MessageInfoManagr)

    void Start() override;
    void Update() override;

    // Set by the enemy's late call for help.
    bool IsConvene = false;
    // Set at every battle start.
    bool IsStartGame = false;
    // Set when a level row is loaded.
    bool IsAttack = false;
    std::string hint_three;
};
