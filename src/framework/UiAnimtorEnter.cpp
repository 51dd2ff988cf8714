#include "framework/UiAnimtorEnter.h"

#include <functional>
#include <utility>

#include "battle/ModeLogicManager.h"

void UiAnimtorEnter::Exit() {
    // Taken out before the call, so an action that sets a new one keeps it.
    std::function<void()> action = std::exchange(ModeLogicManager::m_Instance()->uiExitAnimator, nullptr);
    if (action) action();
}

bool UiAnimtorEnter::ReceiveMessage(std::string_view name, const engine::MessageArg& /*arg*/) {
    if (name == "Enter") {
        Enter();
        return true;
    }
    if (name == "Exit") {
        Exit();
        return true;
    }
    return false;
}
