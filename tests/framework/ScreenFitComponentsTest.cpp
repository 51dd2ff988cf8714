/*
 * Checks components that fit a scene to its device and player: canvas scaling, survival across a
 * scene load, the first-touch record, clicks passing through an image, and a frame counter. The
 * usual order is to set the outside state, add the component, run frames and read the result. The
 * PlayerDate flag, the screen size and the time scale are global, so the tests that depend on them
 * set them explicitly before the component runs.
 */
#include <gtest/gtest.h>

#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestObjects.h"
#include "framework/CameraAdptio.h"
#include "framework/CanvasDontDestoryOnLoad.h"
#include "framework/CheckTouch.h"
#include "framework/FpsCounter.h"
#include "framework/TouchIgnore.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The key CheckTouch writes; the tests look at whether it is present, not at its value.
constexpr const char* kFirstTouchRecord = "SaveEventValueFirstTouchData";

class ScreenFitComponentsTest : public HeadlessWorld {};

}  // namespace

TEST_F(ScreenFitComponentsTest, CameraAdptioMatchesTheWidthOnlyOnScreensNarrowerThanSixteenByNine) {
    struct Case {
        int32_t width;
        int32_t height;
        float match;  // 0 width, 1 height
        float deviceWidth;
        float deviceHeight;
    };
    // The limit is 16 / 9 = 1.78 wide to high: 1440 x 1080 gives 1.33 and matches the width, 2400
    // x 1080 gives 2.22 and matches the height. The last case would give 1.54, but counted as 2436
    // x 1125 it gives 2.17.
    const Case cases[] = {
        {1080, 2340, 0.0f, 1080, 2340},  // portrait phone
        {1440, 1080, 0.0f, 1440, 1080},  // 4:3 tablet
        {1920, 1080, 1.0f, 1920, 1080},  // exactly 16:9 is not narrower
        {2400, 1080, 1.0f, 2400, 1080},  // wider than 16:9
        {2689, 1242, 1.0f, 2689, 1242},  // one device that fits by its height
        {2001, 1300, 1.0f, 2436, 1125},  // reports 2001 wide: treated as 2436 x 1125
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        GameObject* canvas = uitest::MakeCanvas()->GetGameObject();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        // Starts halfway, so that a result of 0 or 1 proves the component wrote the value.
        scaler->SetMatchWidthOrHeight(0.5f);
        auto* fit = canvas->AddComponent<CameraAdptio>();
        RunFrames(1);
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match) << c.width << "x" << c.height;
        EXPECT_EQ(fit->device_width, c.deviceWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fit->device_height, c.deviceHeight) << c.width << "x" << c.height;
        // The two comparisons must agree: adjustor is 0 exactly when the height is matched.
        EXPECT_EQ(fit->adjustor == 0.0f, c.match == 1.0f) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenFitComponentsTest, CameraAdptioWithoutAScalerLogsAndLeavesTheCanvasAlone) {
    Screen::SetSize(1080, 2340);
    uitest::MakeCanvas("Bare")->GetGameObject()->AddComponent<CameraAdptio>();
    RunFrames(1);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "'Bare' has no canvas scaler"));
}

TEST_F(ScreenFitComponentsTest, CanvasDontDestoryOnLoadKeepsItsObjectThroughASceneLoad) {
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<CanvasDontDestoryOnLoad>();
    // These references turn false once their object is destroyed, which a plain pointer could not
    // tell after the load.
    const Ref<GameObject> keptRef(kept);
    const Ref<GameObject> plainRef(GameObject::Create("Plain"));
    RunFrames(1);
    EXPECT_EQ(kept->GetScene()->Name(), "DontDestroyOnLoad");

    World::Current().Scenes().LoadScene("Loading");
    RunFrames(1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(plainRef);
}

TEST_F(ScreenFitComponentsTest, CheckTouchStoresTheFirstTouchOnceAndRemovesItself) {
    PlayerDate::isEventValueFirstTouch = true;
    GameObject* host = GameObject::Create("CheckTouch");
    host->AddComponent<CheckTouch>();
    RunFrames(3);
    EXPECT_FALSE(PlayerPrefs::HasKey(kFirstTouchRecord)) << "no touch yet";

    uitest::Pointer(InputEvent::Kind::PointerDown, {10, 10});
    RunFrames(1);
    EXPECT_TRUE(PlayerPrefs::HasKey(kFirstTouchRecord));
    EXPECT_FALSE(PlayerDate::isEventValueFirstTouch);
    EXPECT_EQ(host->GetComponent<CheckTouch>(), nullptr);

    // Were it still listening, the held finger would store the marker again.
    PlayerPrefs::DeleteKey(kFirstTouchRecord);
    // The flag goes back up as well, so a missing marker can be explained by the removed component
    // and not by the flag.
    PlayerDate::isEventValueFirstTouch = true;
    RunFrames(2);
    EXPECT_FALSE(PlayerPrefs::HasKey(kFirstTouchRecord));
}

TEST_F(ScreenFitComponentsTest, CheckTouchStoresNothingOnAnInstallThatHasSeenATouch) {
    PlayerDate::isEventValueFirstTouch = false;
    GameObject* host = GameObject::Create("CheckTouch");
    host->AddComponent<CheckTouch>();
    uitest::Pointer(InputEvent::Kind::PointerDown, {10, 10});
    RunFrames(2);
    EXPECT_FALSE(PlayerPrefs::HasKey(kFirstTouchRecord));
}

TEST_F(ScreenFitComponentsTest, TouchIgnoreLetsAClickReachTheButtonBeneath) {
    InstallUi();
    Transform* root = uitest::MakeCanvas()->GetTransform();
    int clicks = 0;
    uitest::MakeImage("Button", root, {100, 100}, {200, 200})
        ->GetGameObject()
        ->AddComponent<Button>()
        ->onClick.Add([&clicks] { ++clicks; });
    // Same rectangle as the button but created after it, so it lies on top.
    Image* glow = uitest::MakeImage("Glow", root, {100, 100}, {200, 200});
    uitest::Tap({100, 100});
    // Without this check, the click counted further down might have got through even without
    // TouchIgnore.
    ASSERT_EQ(clicks, 0) << "an element on top catches the click";

    glow->GetGameObject()->AddComponent<TouchIgnore>();
    uitest::Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenFitComponentsTest, FpsCounterCountsTheFramesOfEachSecondOfRealTime) {
    // Frames of an eighth of a real second each (exact in binary), game time frozen: only real time
    // counts. A window closes on the first frame more than one second after it opened and counts that
    // frame, so eight frames a second read 9; the first window also counts the frame it opened in.
    Time::SetTimeScale(0.0f);
    auto* counter = GameObject::Create("FpsCounter")->AddComponent<FpsCounter>();
    World& world = World::Current();
    world.Step(1.0 / 60.0, 0.125);
    EXPECT_TRUE(counter->bShow);
    EXPECT_EQ(counter->frame, 1);
    for (int i = 0; i < 9; ++i)
        world.Step(1.0 / 60.0, 0.125);
    // After the opening frame, 8 steps reach exactly 1.0 second, which is not yet more than one;
    // the 9th closes the window at 1.125, giving 1 + 9 = 10. The result is the plain count, not
    // divided by 1.125.
    EXPECT_EQ(counter->fps, 10.0f);
    EXPECT_EQ(counter->frame, 0);
    for (int i = 0; i < 9; ++i)
        world.Step(1.0 / 60.0, 0.125);
    EXPECT_EQ(counter->fps, 9.0f);

    // Slower frames: a quarter second each gives 5 per window.
    for (int i = 0; i < 5; ++i)
        world.Step(1.0 / 60.0, 0.25);
    // Four steps make exactly 1.0 second, so the fifth, at 1.25, closes the window.
    EXPECT_EQ(counter->fps, 5.0f);
    // The time scale is global state, so it is put back to normal speed.
    Time::SetTimeScale(1.0f);
}
