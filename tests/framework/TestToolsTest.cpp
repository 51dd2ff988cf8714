/*
 * Checks the keys and buttons that help with testing the game: screenshot, random names, frame
 * counter and a world-to-canvas probe. They respond only while one of two static flags is up,
 * which OpenGate sets. Results are read from the log, the capture provider, the shared NameCreator
 * or the scene itself. Because flags, provider and name creator outlive a component, the key test
 * compares values before and after a press, and TearDown closes the gate and removes the provider.
 */
#include "framework/TestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/interface/NameCreator.h"
#include "data/PlayerDate.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestObjects.h"
#include "framework/FpsCounter.h"
#include "framework/GameMain.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The ways the gate can stand; either flag alone is enough to open it.
enum class Gate { Closed, TestFlag, DebugOption };

class TestToolsTest : public HeadlessWorld {
protected:
    void TearDown() override {
        OpenGate(Gate::Closed);
        // The provider lambdas refer to locals of the finished test, so none may stay installed.
        ScreenCapture::SetProvider(nullptr);
        HeadlessWorld::TearDown();
    }

    static void OpenGate(Gate gate) {
        // Both flags are written on each call, so at most one is up and no earlier choice lingers.
        PlayerDate::mIsShowInfo = gate == Gate::TestFlag;
        GameMain::debugShortcuts = gate == Gate::DebugOption;
    }

    // Names written to the log by the name test, adjective part only.
    std::vector<std::string> LoggedAdjectives() {
        const NameCreator* names = NameCreator::m_Instance();
        std::vector<std::string> found;
        for (const LogRecord& record : Log().Records()) {
            if (record.level != LogLevel::Info) continue;
            for (const std::string& adjective : names->f) {
                // A record counts once for each adjective its text starts with, so the result
                // matches the number of names only while no adjective is the beginning of another.
                if (record.text.starts_with(adjective)) found.push_back(adjective);
            }
        }
        return found;
    }
};

// An orthographic camera at the origin looking along +z, five units up and down from the centre.
Camera* MakeWorldCamera() {
    auto* camera = GameObject::Create("World Camera")->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    return camera;
}

}  // namespace

TEST_F(TestToolsTest, TheTestKeysActOnlyWithTheTestFlagOrTheDebugOption) {
    // Supplies the GameMain object, without which the K key logs a warning and takes no
    // screenshot.
    StartGame();
    int32_t screenshots = 0;
    ScreenCapture::SetProvider([&screenshots](const std::string& path) {
        if (path.ends_with("lastss.jpg")) ++screenshots;
        return true;
    });
    GameObject* tools = GameObject::Create("Tools");
    tools->AddComponent<SceneContentChange>();
    tools->AddComponent<NameTest>();
    auto* counter = tools->AddComponent<FpsCounter>();
    RunFrames(1);
    NameCreator* names = NameCreator::m_Instance();

    for (const Gate gate : {Gate::Closed, Gate::TestFlag, Gate::DebugOption}) {
        OpenGate(gate);
        const bool open = gate != Gate::Closed;
        const int32_t shotsBefore = screenshots;
        PressKey(KeyCode::K);
        // The capture is not expected straight after the key; two frames give it time to happen.
        RunFrames(2);
        EXPECT_EQ(screenshots - shotsBefore, open ? 1 : 0) << "K, gate " << static_cast<int>(gate);

        const size_t drawnBefore = names->firstName.mHaveUsed.size();
        PressKey(KeyCode::A);
        EXPECT_EQ(names->firstName.mHaveUsed.size() - drawnBefore, open ? 1u : 0u)
            << "A, gate " << static_cast<int>(gate);

        // A closed gate draws no name, so on the first pass the creator may not be set up yet. The
        // extra name makes sure S has something to clear, whatever A did.
        if (!names->CheckIsInit()) names->Init({});
        names->RandomName();
        PressKey(KeyCode::S);
        EXPECT_EQ(names->firstName.mHaveUsed.empty(), open) << "S, gate " << static_cast<int>(gate);

        // F1 flips the counter and its state carries over from one gate to the next, so the check
        // compares with the state just before.
        const bool shownBefore = counter->bShow;
        PressKey(KeyCode::F1);
        EXPECT_EQ(counter->bShow != shownBefore, open) << "F1, gate " << static_cast<int>(gate);
    }
}

TEST_F(TestToolsTest, SceneContentChangeWithoutTheRootObjectLogsAndTakesNoScreenshot) {
    bool captured = false;
    // The value of the assignment, true, is also the provider's answer.
    ScreenCapture::SetProvider([&captured](const std::string&) { return captured = true; });
    OpenGate(Gate::DebugOption);
    GameObject::Create("Tools")->AddComponent<SceneContentChange>();
    PressKey(KeyCode::K);
    RunFrames(2);
    EXPECT_FALSE(captured);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "no GameMain"));
}

TEST_F(TestToolsTest, NameTestDrawsEachAdjectiveOnceUntilReset) {
    OpenGate(Gate::DebugOption);
    GameObject::Create("Tools")->AddComponent<NameTest>();
    const NameCreator* names = NameCreator::m_Instance();
    std::vector<std::string> expected(names->f.begin(), names->f.end());
    // Names are drawn in varying order, so both lists are sorted; equal lists then show that no
    // adjective is missing or repeated.
    std::sort(expected.begin(), expected.end());

    for (size_t i = 0; i < NameCreator::kNameCount; ++i)
        PressKey(KeyCode::A);
    std::vector<std::string> drawn = LoggedAdjectives();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected);
    EXPECT_TRUE(names->lastName.mBaseContainer.empty()) << "every surname entry is used once, 关 twice";

    // One draw beyond the supply adds a warning and no further name.
    PressKey(KeyCode::A);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "no names left"));
    EXPECT_EQ(LoggedAdjectives().size(), NameCreator::kNameCount);

    PressKey(KeyCode::S);
    // Without this the first round's names would be counted again beside those of the second.
    Log().Clear();
    for (size_t i = 0; i < NameCreator::kNameCount; ++i)
        PressKey(KeyCode::A);
    drawn = LoggedAdjectives();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected);
}

TEST_F(TestToolsTest, MainTestPlacesTheImageWhereTheCubeAppearsOnTheCanvas) {
    Screen::SetSize(1080, 1920);
    InstallUi();
    auto* test = GameObject::Create("MainTest")->AddComponent<MainTest>();
    test->rectCanvas =
        Ref<RectTransform>(uitest::MakeCanvas()->GetGameObject()->GetComponent<RectTransform>());
    test->worldCamera = Ref<Camera>(MakeWorldCamera());
    Image* image = uitest::MakeImage("Marker", test->rectCanvas.Get(), {0, 0}, {10, 10});
    test->image = Ref<Image>(image);
    // Half of the camera's half width (5 x 1080 / 1920) right and half its half height up.
    Transform* cube = GameObject::Create("Cube")->GetTransform();
    // The half width is 5 * 1080 / 1920 = 2.8125, so x lands 540 / 2 = 270 right of the canvas
    // centre, and y = 2.5 of 5 lands 960 / 2 = 480 above it. The depth of 10 does not shift the
    // point, as the camera is orthographic.
    cube->SetPosition({1.40625f, 2.5f, 10.0f});
    test->cube = Ref<Transform>(cube);
    RunFrames(1);

    const Vector2 point = test->WorldToCanvas();
    EXPECT_NEAR(point.x, 270.0f, 0.01f);
    EXPECT_NEAR(point.y, 480.0f, 0.01f);
    EXPECT_NEAR(image->GetRectTransform()->AnchoredPosition().x, 270.0f, 0.01f);
    EXPECT_NEAR(image->GetRectTransform()->AnchoredPosition().y, 480.0f, 0.01f);
    EXPECT_TRUE(
        Log().Has(LogLevel::Error, "ScrrenSize=(1080.00, 1920.00),cube.position=(1.41, 2.50, 10.00)"));
    // newPos is the share of the whole canvas: 270 / 1080 and 480 / 1920 are both 0.25. The
    // readings are logged at Error level, so that is the level to look for.
    EXPECT_TRUE(Log().Has(LogLevel::Error, ",screenPos=(270.00, 480.00),newPos=(0.25, 0.25)"));
}

TEST_F(TestToolsTest, MainTestMovesTheCubeWithinFiveUnitsOnXAndY) {
    auto* test = GameObject::Create("MainTest")->AddComponent<MainTest>();
    Transform* cube = GameObject::Create("Cube")->GetTransform();
    cube->SetPosition({0.0f, 0.0f, 3.0f});
    test->cube = Ref<Transform>(cube);
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        const Vector3 before = cube->Position();
        test->MoveCubeRandom();
        // The limit holds for one step from the last position, so the cube may drift further over
        // 50 calls; the small allowance covers float rounding.
        const Vector3 step = cube->Position() - before;
        EXPECT_LE(std::abs(step.x), 5.0f + 1e-4f);
        EXPECT_LE(std::abs(step.y), 5.0f + 1e-4f);
        EXPECT_FLOAT_EQ(cube->Position().z, 3.0f);
        // Catches a cube that stays put, which would pass the limits above.
        moved = moved || step.x != 0.0f || step.y != 0.0f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(TestToolsTest, MainTestShowsItsTwoButtonsOnlyWhileTheGateIsOpen) {
    Screen::SetSize(1080, 1920);
    InstallUi();
    auto* test = GameObject::Create("MainTest")->AddComponent<MainTest>();
    Transform* canvas = uitest::MakeCanvas()->GetTransform();
    test->rectCanvas = Ref<RectTransform>(dynamic_cast<RectTransform*>(canvas));
    test->worldCamera = Ref<Camera>(MakeWorldCamera());
    test->image = Ref<Image>(uitest::MakeImage("Marker", canvas, {0, 0}, {10, 10}));
    Transform* cube = GameObject::Create("Cube")->GetTransform();
    cube->SetPosition({1.40625f, 2.5f, 10.0f});
    test->cube = Ref<Transform>(cube);
    RunFrames(3);
    EXPECT_EQ(canvas->ChildCount(), 1) << "only the marker while the gate is closed";

    OpenGate(Gate::TestFlag);
    RunFrames(1);
    // The marker plus two buttons; without them the taps below would hit nothing.
    ASSERT_EQ(canvas->ChildCount(), 3);
    // Both buttons are 300 x 100 at the canvas's top-left corner, the second below the first.
    uitest::Tap({150, 1870});
    EXPECT_NEAR(test->image->GetRectTransform()->AnchoredPosition().x, 270.0f, 0.01f);
    const Vector3 before = cube->Position();
    // Height counts up to 1920 at the top edge: 1870 lies 50 below it, inside the first button,
    // while 1740 lies 180 below it, past that button's 100.
    uitest::Tap({150, 1740});
    EXPECT_NE(cube->Position(), before);
}
