#pragma once

#include "engine/scene/Script.h"

// The relay of animation clip events "Enter" and "Exit" on UI objects. Exit runs the pending one-shot
// action ModeLogicManager::uiExitAnimator, if any, and clears it.
class UiAnimtorEnter : public engine::Script {
    LANEKEEP_COMPONENT(UiAnimtorEnter)

public:
    void Enter() {}
    void Exit();

    bool ReceiveMessage(std::string_view name, const engine::MessageArg& arg) override;
};
