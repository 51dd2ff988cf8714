#pragma once

#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class ScriptedClock;

// What a runner lends a session's clock, net and message lines.
struct SessionServices {
    // The clock of --clock; clock lines without one are logged and ignored.
    ScriptedClock* clock = nullptr;
    // Message lines are sent only with --debug.
    bool allowMessages = false;
    // The scene object the messages are addressed to.
    std::string messageTarget;
};

// Moves the clock, switches the network and sends the platform messages of a session's lines.
void DeliverSessionLines(const InputScriptPlayer::Notices& notices, const SessionServices& services);

// What the platform tells the game besides input, in the order it happened.
enum class AppNotice { Quit, FocusLost, FocusGained, Paused, Resumed };

// Delivers one notice as every runner does: pause and focus reach the enabled scripts at once; quit asks
// the application to quit, and the scripts hear of it when the runner stops (World::SendApplicationQuit).
void DeliverNotice(AppNotice notice);

// Delivers the notices a session script gives before a frame, in the order a phone sends them on the
// way out and back in: focus lost, paused, resumed, focus gained, then quit.
void DeliverNotices(const InputScriptPlayer::Notices& notices);

}  // namespace engine
