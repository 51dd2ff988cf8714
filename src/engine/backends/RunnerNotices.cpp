/*
 * Turns app notices and the lines of a session script into calls on the current World, the
 * Application, the session's clock and the platform bridge. Nothing is queued here: each call acts
 * on its argument at once. Session lines are applied clock first, then network, then messages, so
 * a message goes out after the time and network have changed.
 */
#include "engine/backends/RunnerNotices.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/scene/World.h"

namespace engine {

void DeliverNotice(AppNotice notice) {
    World& world = World::Current();
    switch (notice) {
        case AppNotice::Quit:
            // Only a request: the headless loop still steps the current frame and stops before the
            // next.
            Application::Quit();
            break;
        case AppNotice::FocusLost:
            world.SendApplicationFocus(false);
            break;
        case AppNotice::FocusGained:
            world.SendApplicationFocus(true);
            break;
        case AppNotice::Paused:
            world.SendApplicationPause(true);
            break;
        case AppNotice::Resumed:
            world.SendApplicationPause(false);
            break;
    }
}

void DeliverNotices(const InputScriptPlayer::Notices& notices) {
    if (notices.blur) DeliverNotice(AppNotice::FocusLost);
    if (notices.pause) DeliverNotice(AppNotice::Paused);
    if (notices.resume) DeliverNotice(AppNotice::Resumed);
    if (notices.focus) DeliverNotice(AppNotice::FocusGained);
    if (notices.quit) DeliverNotice(AppNotice::Quit);
}

}  // namespace engine

namespace engine {

void DeliverSessionLines(const InputScriptPlayer::Notices& notices, const SessionServices& services) {
    // Zero means there is nothing to move.
    if (notices.clockSeconds != 0) {
        if (services.clock != nullptr) {
            services.clock->Advance(TimeSpan::FromSeconds(static_cast<double>(notices.clockSeconds)));
        } else {
            Log::Warning("session: a clock line needs --clock; the device clock is not moved");
        }
    }
    if (notices.network) {
        // The test asks whether a network state was given at all, the value whether it is on;
        // without one, reachability is left as it was.
        Application::OverrideReachability(*notices.network ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : NetworkReachability::NotReachable);
        Log::Info(std::string("session: the network is ") + (*notices.network ? "on" : "off"));
    }
    for (const auto& [method, text] : notices.messages) {
        // Checked for each message, so every ignored one is logged by name.
        if (!services.allowMessages) {
            Log::Warning("session: message " + method + " is sent only with --debug; ignored");
            continue;
        }
        PlatformBridge::SendMessage(services.messageTarget, method, text);
    }
}

}  // namespace engine
