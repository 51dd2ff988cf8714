/*
 * Follows UI panels through opening, running, closing and reuse, as the panel manager drives them.
 * The fixture writes two small panel bundles, one with an animator and one without, and registers
 * a probe class that records its callbacks in a trace. A frame steps the world first and then
 * updates the manager, so tests can count updates until a state changes or a callback fires. Two
 * short tests at the end cover screen scaling and sub-view visibility without the manager.
 */
#include "framework/ABUIManagerDepend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentRoot.h"
#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A panel that records what the manager does to it.
class ProbePanel : public UIBase {
public:
    // Static because the manager creates the panels itself, which leaves a test no chance to hand
    // a pointer to the instance.
    static inline std::vector<std::string>* trace = nullptr;
    // Counts across all tests in the process and is not reset, so a test compares it with a value
    // it read earlier.
    static inline int made = 0;
    ProbePanel() { ++made; }
    void Init() override { Add("Init"); }
    void OnEnter(const ParamArray& p) override {
        Add("OnEnter");
        // The base call stays in, so recording does not replace the base class's own entering
        // work.
        UIBase::OnEnter(p);
    }
    // Recorded only, with no base call. An opening with jump set arrives here instead of in
    // OnEnter.
    void virtualEnter(const ParamArray&) override { Add("virtualEnter"); }
    void OnExit(const ParamArray& p) override {
        Add("OnExit");
        UIBase::OnExit(p);
    }
    void Run(float) override { Add("Run"); }

private:
    void Add(const std::string& what) {
        // The pointer is null outside a test, for example while TearDown dismantles the world, and
        // calls are then dropped.
        if (trace != nullptr) trace->push_back(what);
    }
};

// Panels from a content folder of their own: "KUI_Plain" has no animator, "KUI_Animated" one whose Enter and
// Exit states last 0.5 s.
class PanelManagerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        Write("scenes/scenes.json", R"({"scenes": []})");
        Write("assets/StreamingAssets/bundle.json",
              R"({"assets": [{"name": "AssetBundleManifest", "type": "manifest", "file": "m.json"}]})");
        Write("assets/StreamingAssets/m.json", R"({"bundles": {}})");
        Write("assets/multi/kui_plain/bundle.json",
              R"({"assets": [{"name": "KUI_Plain", "type": "prefab", "file": "p.json"}]})");
        Write("assets/multi/kui_plain/p.json",
              R"({"name": "KUI_Plain", "components": [{"type": "RectTransform"}]})");
        Write("assets/multi/kui_animated/bundle.json", R"({"assets": [
            {"name": "panel", "type": "controller", "file": "c.json"},
            {"name": "KUI_Animated", "type": "prefab", "file": "p.json"}]})");
        // Keys are pairs of time and value: Enter grows the root from scale 0.5 to 1 in 0.5 s,
        // Exit reverses it, and Update loops in between.
        Write("assets/multi/kui_animated/c.json", R"({"states": [
            {"name": "Enter", "length": 0.5, "tracks": [{"path": "", "property": "scale", "keys": [[0, 0.5], [0.5, 1]]}]},
            {"name": "Update", "length": 1, "loop": true},
            {"name": "Exit", "length": 0.5, "tracks": [{"path": "", "property": "scale", "keys": [[0, 1], [0.5, 0.5]]}]}]})");
        Write("assets/multi/kui_animated/p.json", R"({"name": "KUI_Animated", "components": [
            {"type": "RectTransform"}, {"type": "Animator", "controller": "panel"}]})");
        ContentRoot::Set(root_.String());
        GameObject* canvas = GameObject::Create("Canvas");
        GameObject::Create("UI", canvas->GetTransform());
        // The bundle loader is initialised before the panel manager, whose panels come from its
        // bundles, and after the content root points at this folder.
        ABManagerDepend::m_Instance()->Init({});
        manager = ABUIManagerDepend::m_Instance();
        manager->Init({});
        // Maps a panel name to its bundle name. A name without an entry cannot be opened, which
        // the KUI_Nowhere test relies on.
        manager->AddNameToABName("KUI_Plain", "kui_plain");
        manager->AddNameToABName("KUI_Animated", "kui_animated");
        ABUIManagerDepend::RegisterPanel<ProbePanel>("KUI_Plain");
        ABUIManagerDepend::RegisterPanel<ProbePanel>("KUI_Animated");
        // The static pointer takes the address of this fixture's own vector, so it is valid only
        // as long as the fixture lives.
        ProbePanel::trace = &trace;
    }
    void TearDown() override {
        // Cleared before the base class tears the world down, so the next test does not inherit a
        // pointer to a destroyed vector.
        ProbePanel::trace = nullptr;
        HeadlessWorld::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        const fs::path p = root_.Path() / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // One frame as the game runs it: the world (animators advance), then the manager's update.
    void Frame() {
        // Stepping the world first lets the manager see an animation that ends in this frame
        // during the same frame's update.
        World::Current().Step();
        manager->Update(static_cast<float>(World::Current().FixedStep()), 0.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    UIBase* Open(const std::string& name, bool jump, std::vector<std::string>* calls) {
        // The lambda keeps the pointer, so the vector passed in must outlive any frame in which
        // the opening can still finish.
        return manager->OpenUI(name, jump, [calls] { calls->push_back("opened"); }, 1.0f, true, {});
    }

    TempFolder root_;
    ABUIManagerDepend* manager = nullptr;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(PanelManagerTest, APanelWithoutAnimatorRunsAtTheFirstUpdate) {
    std::vector<std::string> calls;
    UIBase* panel = Open("KUI_Plain", false, &calls);
    ASSERT_NE(panel, nullptr);
    // Setting this after OpenUI is early enough, because entering finishes in the first update and
    // not inside the call.
    panel->EnterFinishCb = [&calls] { calls.push_back("enter finished"); };
    EXPECT_EQ(panel->state, UIBase::UIState::Enter);
    EXPECT_TRUE(panel->CheckIsLock());
    EXPECT_EQ(panel->name, "Plain");
    Frame();
    EXPECT_EQ(panel->state, UIBase::UIState::Run);
    EXPECT_FALSE(panel->CheckIsLock());
    // The panel's own callback runs before the one given to OpenUI.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter finished", "opened"}));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"Init", "OnEnter", "Run"})) << "Run only from the next update";
}

TEST_F(PanelManagerTest, AnAnimatedOpeningStaysLockedUntilTheEnterAnimationEnds) {
    std::vector<std::string> calls;
    UIBase* panel = Open("KUI_Animated", false, &calls);
    ASSERT_NE(panel, nullptr);
    // 20 frames of 1/60 s are about 0.33 s, short of the 0.5 s Enter state. With 12 more it is
    // about 0.53 s, just past the end.
    Frames(20);
    EXPECT_EQ(panel->state, UIBase::UIState::Enter);
    EXPECT_TRUE(panel->CheckIsLock());
    EXPECT_TRUE(calls.empty());
    Frames(12);
    EXPECT_EQ(panel->state, UIBase::UIState::Run);
    EXPECT_EQ(calls, (std::vector<std::string>{"opened"}));
}

TEST_F(PanelManagerTest, AnOpeningWithoutAnimationEntersAtOnceInTheCallersFrame) {
    std::vector<std::string> calls;
    UIBase* panel = Open("KUI_Animated", true, &calls);
    ASSERT_NE(panel, nullptr);
    // No frame has run yet, so the state, the unlock and the callback must all have happened
    // inside OpenUI.
    EXPECT_EQ(panel->state, UIBase::UIState::Run);
    EXPECT_FALSE(panel->CheckIsLock());
    EXPECT_EQ(calls, (std::vector<std::string>{"opened"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"Init", "virtualEnter"}));
    Animator* animator = panel->GetAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Enter")) << "posed fully entered";
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Update")) << "one frame later";
}

TEST_F(PanelManagerTest, OpeningAVisiblePanelDoesNothingAndNeverCallsTheNewCallback) {
    std::vector<std::string> calls;
    UIBase* first = Open("KUI_Plain", true, &calls);
    std::vector<std::string> second;
    // The same instance comes back, but its callback list stays empty, so a caller cannot wait for
    // the callback when the panel may already be visible.
    EXPECT_EQ(Open("KUI_Plain", true, &second), first);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(trace, (std::vector<std::string>{"Init", "virtualEnter"}));
}

TEST_F(PanelManagerTest, AClosedAndDestroyedPanelIsMadeAgainOnItsNextOpening) {
    std::vector<std::string> calls;
    Open("KUI_Plain", true, &calls);
    // The two flags ask for a close without animation and for destruction. The work is spread over
    // the next two updates, not done in this call.
    manager->CloseUI("KUI_Plain", true, true, [&calls] { calls.push_back("closed"); }, 1.0f, {});
    Frame();
    EXPECT_NE(manager->GetUI("KUI_Plain"), nullptr) << "U1 turns the state to Destroy";
    EXPECT_EQ(manager->GetUI("KUI_Plain")->state, UIBase::UIState::Destroy);
    Frame();
    EXPECT_EQ(manager->GetUI("KUI_Plain"), nullptr) << "U2 destroys it and runs the callback";
    EXPECT_EQ(calls.back(), "closed");
    EXPECT_FALSE(ABManagerDepend::m_Instance()->IsLoaded("multi/kui_plain")) << "its bundle is released";
    // Taken after the close, so the difference counts only the instance made by the second
    // opening.
    const int madeBefore = ProbePanel::made;
    Open("KUI_Plain", true, &calls);
    EXPECT_EQ(ProbePanel::made, madeBefore + 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Init"), 2);
}

TEST_F(PanelManagerTest, AKeptPanelIsHiddenAndReusedWithoutASecondInit) {
    std::vector<std::string> calls;
    UIBase* panel = Open("KUI_Plain", true, &calls);
    int closed = 0;
    manager->CloseUI("KUI_Plain", true, false, [&closed] { ++closed; }, 1.0f, {});
    // Four frames are more than the close needs, so a callback that repeated would push the count
    // above 1.
    Frames(4);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->Resource()->ActiveSelf());
    EXPECT_FALSE(manager->CheckIsActive("KUI_Plain"));
    // The same pointer and a single Init prove reuse. The hidden object is made active again by
    // the opening.
    EXPECT_EQ(Open("KUI_Plain", true, &calls), panel);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Init"), 1);
    EXPECT_TRUE(panel->Resource()->ActiveSelf());
}

TEST_F(PanelManagerTest, ASecondCloseDuringTheExitIsIgnored) {
    std::vector<std::string> calls;
    Open("KUI_Animated", true, &calls);
    Frame();  // the opening's deferred switch to "Update" has happened
    std::vector<std::string> closes;
    manager->CloseUI("KUI_Animated", false, true, [&closes] { closes.push_back("first"); }, 1.0f, {});
    // This request differs from the first in both flags. The panel is gone at the end, so the
    // first request's flags won, not a mix of the two.
    manager->CloseUI("KUI_Animated", true, false, [&closes] { closes.push_back("second"); }, 1.0f, {});
    // 40 frames are about 0.67 s, enough for the 0.5 s exit and the updates that follow it.
    Frames(40);
    EXPECT_EQ(closes, (std::vector<std::string>{"first"}));
    EXPECT_EQ(manager->GetUI("KUI_Animated"), nullptr);
}

TEST_F(PanelManagerTest, AnAnimatedCloseReportsTwoUpdatesAfterTheExitAnimationEnds) {
    std::vector<std::string> calls;
    UIBase* panel = Open("KUI_Animated", true, &calls);
    Frame();
    int closed = 0;
    manager->CloseUI("KUI_Animated", false, false, [&closed] { ++closed; }, 1.0f, {});
    EXPECT_TRUE(panel->CheckIsLock());
    int updates = 0;
    // The limit of 100 updates turns an exit that does not finish into a failed assertion instead
    // of an endless loop.
    while (!panel->isExitAniFinish && updates < 100) {
        Frame();
        ++updates;
    }
    ASSERT_LT(updates, 100);
    // 0.5 s at 1/60 s is 30 frames. The range 29 to 32 leaves room for rounding and for the frame
    // in which the end is noticed.
    EXPECT_GE(updates, 29) << "the 0.5 s exit animation plays";
    EXPECT_LE(updates, 32);
    // The lock lifts as soon as the animation has finished, two updates before the close callback:
    // one changes the state, the next reports.
    EXPECT_FALSE(panel->CheckIsLock());
    EXPECT_EQ(closed, 0);
    Frame();
    EXPECT_EQ(panel->state, UIBase::UIState::DontDestroy);
    EXPECT_EQ(closed, 0);
    Frame();
    EXPECT_EQ(closed, 1);
    Frames(3);
    EXPECT_EQ(closed, 1) << "once per close";
}

TEST_F(PanelManagerTest, APanelThatStaysVisibleIsEnteredAgainOnEveryOpening) {
    std::vector<std::string> calls;
    UIBase* panel = Open("KUI_Plain", true, &calls);
    // With this flag off, visibility no longer counts as already open, so the second opening
    // enters the panel again rather than being ignored.
    panel->isNeedHide = false;
    Open("KUI_Plain", true, &calls);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "virtualEnter"), 2);
    manager->CloseUI("KUI_Plain", true, false, nullptr, 1.0f, {});
    EXPECT_FALSE(manager->CheckIsActive("KUI_Plain")) << "closing, though still visible";
    EXPECT_TRUE(panel->Resource()->ActiveSelf());
}

TEST_F(PanelManagerTest, TheAutomaticUnlockFiresWhenTheTimeIsUp) {
    std::vector<std::string> calls;
    UIBase* panel = Open("KUI_Plain", true, &calls);
    panel->Lock();
    panel->AutoUnlock(0.5f);
    // 29 frames are about 0.48 s, still inside the 0.5 s. Two more make about 0.52 s, which is
    // past it.
    Frames(29);
    EXPECT_TRUE(panel->CheckIsLock());
    Frames(2);
    EXPECT_FALSE(panel->CheckIsLock());
}

TEST_F(PanelManagerTest, APanelNameOutsideTheTableCannotBeOpened) {
    LogCapture log;
    EXPECT_EQ(manager->OpenUI("KUI_Nowhere", true, nullptr, 1.0f, true, {}), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "KUI_Nowhere"));
}

TEST(UIBaseScreenFit, ScalesOnlyOnScreensNarrowerThanTheDesign) {
    Screen::SetSize(1080, 2340);
    // The rate compares aspect ratios: (1080 / 2340) / (1080 / 1920) = 1920 / 2340, about 0.8205.
    // The next size, 1440 by 1920, is wider than the design, so its rate stays at 1.
    EXPECT_NEAR(UIBase::VerticalScreenGetScaleRate(1080, 1920), 0.8205f, 1e-3f);
    Screen::SetSize(1440, 1920);
    EXPECT_EQ(UIBase::VerticalScreenGetScaleRate(1080, 1920), 1.0f);
    // The screen size is global, so the design size is put back for tests that run later.
    Screen::SetSize(1080, 1920);
}

TEST(UI_UIBase, IsShownOnlyAtFullScale) {
    GameObject* root = GameObject::Create("Sub");
    UI_UIBase view(root);
    EXPECT_TRUE(view.PanelIsShow());
    // Half scale is enough to make PanelIsShow false while Visiable stays true: the first looks at
    // scale, the second changes with Hide.
    root->GetTransform()->SetLocalScale(Vector3{0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(view.PanelIsShow());
    EXPECT_TRUE(view.Visiable());
    view.Hide();
    EXPECT_FALSE(view.Visiable());
}
