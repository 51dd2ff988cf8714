/*
 * Puts the game on top of the engine world and drives it to the states tests begin from: the main
 * scene, then a running battle. Each wait steps frames until a condition holds or a frame limit
 * runs out, so a stuck game fails the test instead of hanging it. Stored progress is written
 * before the first scene loads, so the game finds it from its first frame.
 */
#include "support/HeadlessWorld.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "framework/ABUIManagerDepend.h"
#include "game/GameInstall.h"

using namespace engine;

void HeadlessWorld::Install() {
    InstallGame();
}

void HeadlessWorld::StartGame() {
    if (!newPlayer_ && !PlayerPrefs::HasKey("TutorialStepDate"))
        PlayerPrefs::SetString("TutorialStepDate", R"({"TutorialStep": 12})");
    if (skinGuideSeen_) {
        for (const char* key :
             {"firstChangeSkin", "firstChangeinfo", "SkinGuide", "firstChangelock", "firstTrial"})
            if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 1);
    }
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    // 600 frames are 10 s of game time at the 1/60 s step.
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        Scene* active = world.Scenes().ActiveScene();
        if (active != nullptr && active->Name() == "Main") {
            world.Step();  // the main scene's objects start in its first frame
            return;
        }
    }
    // FAIL leaves only this function; a caller that must not go on has to check HasFatalFailure
    // itself.
    FAIL() << "the main scene did not take over within 600 frames";
}

void HeadlessWorld::StartBattleFromHome() {
    Tap(kHomeStart);
    StartFromPreparation();
}

void HeadlessWorld::StartFromPreparation() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The preparation comes in with its entry animation, which locks it meanwhile; from stage 4 on it
    // opens 1 s after the home's start.
    for (int frame = 0; frame < 240; ++frame) {
        // The panel is looked up afresh each frame because it may not exist yet when the wait
        // begins.
        const UIBase* prepare = panels->GetUI("KUI_PreparePanel");
        if (prepare != nullptr && panels->CheckIsActive("KUI_PreparePanel") && !prepare->CheckIsLock()) break;
        RunFrames(1);
    }
    ASSERT_TRUE(panels->CheckIsActive("KUI_PreparePanel")) << "the home's start opened no preparation";
    Tap(kPrepareStart);
    for (int frame = 0; frame < 180; ++frame) {
        // Checked before stepping, so the test gets control with no frame run past the one that
        // opened the panel.
        if (panels->CheckIsActive("KUI_GamePanel")) return;
        RunFrames(1);
    }
    FAIL() << "no battle within 3 s of the preparation's start";
}
