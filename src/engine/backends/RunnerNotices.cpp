#include "engine/backends/RunnerNotices.h"

#include "engine/platform/Application.h"
#include "engine/scene/World.h"

namespace engine {

void DeliverNotice(AppNotice notice) {
    World& world = World::Current();
    switch (notice) {
        case AppNotice::Quit:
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
