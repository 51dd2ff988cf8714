#include "support/HeadlessWorld.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "game/GameInstall.h"

using namespace engine;

void HeadlessWorld::Install() {
    InstallGame();
}

void HeadlessWorld::StartGame() {
    if (!newPlayer_ && !PlayerPrefs::HasKey("TutorialStepDate"))
        PlayerPrefs::SetString("TutorialStepDate", R"({"TutorialStep": 12})");
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        Scene* active = world.Scenes().ActiveScene();
        if (active != nullptr && active->Name() == "Main") {
            world.Step();  // the main scene's objects start in its first frame
            return;
        }
    }
    FAIL() << "the main scene did not take over within 600 frames";
}
