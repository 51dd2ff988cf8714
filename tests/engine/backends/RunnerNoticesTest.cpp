/*
 * Checks how notices from the platform, such as focus loss, pause and quit, reach scripts and the
 * application. A tracing script writes down the callbacks it receives, and the tests compare that
 * list after delivering one notice or a frame's set of flags. A quit takes another path: it only
 * marks the application as asked to quit.
 */
#include "engine/backends/RunnerNotices.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/scene/Script.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// Turns the callbacks into words, so that one vector comparison checks both which ones came and in
// what order.
class NoticeTrace : public Script {
    LANEKEEP_COMPONENT(NoticeTrace)

public:
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

class RunnerNotices : public EngineWorld {
protected:
    void SetUp() override {
        // This override replaces the base class's SetUp, which would not run at all without the
        // call.
        EngineWorld::SetUp();
        trace = GameObject::Create("Trace")->AddComponent<NoticeTrace>();
    }
    NoticeTrace* trace = nullptr;
};

using Seen = std::vector<std::string>;
using Notices = InputScriptPlayer::Notices;

// The notices of one frame with the given ones set.
Notices With(std::initializer_list<bool Notices::*> set) {
    Notices notices;
    // The flags carry no order of their own, so the order that scripts see has to come from
    // DeliverNotices.
    for (bool Notices::*flag : set)
        notices.*flag = true;
    return notices;
}

}  // namespace

TEST_F(RunnerNotices, EachNoticeReachesTheScriptsAndQuitOnlyAsksTheApplicationToQuit) {
    struct Case {
        AppNotice notice;
        Seen seen;
    };
    const Case cases[] = {{AppNotice::FocusLost, {"blur"}},
                          {AppNotice::Paused, {"pause"}},
                          {AppNotice::Resumed, {"resume"}},
                          {AppNotice::FocusGained, {"focus"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen[0]);
        trace->seen.clear();
        DeliverNotice(c.notice);
        EXPECT_EQ(trace->seen, c.seen);
        EXPECT_FALSE(Application::QuitRequested());
    }
    // Quit stays out of the table because the loop expects that no quit is requested, and the
    // request remains set once made.
    trace->seen.clear();
    DeliverNotice(AppNotice::Quit);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_TRUE(trace->seen.empty()) << "the scripts hear of the quit when the runner stops";
}

TEST_F(RunnerNotices, ScriptedNoticesOfOneFrameArriveInTheOrderAPhoneSendsThem) {
    struct Case {
        const char* name;
        Notices notices;
        Seen seen;
    };
    // The flags are listed in a different order from the expected calls on purpose: leaving comes
    // before returning, and resume before focus.
    const Case cases[] = {
        {"none", With({}), {}},
        {"pause", With({&Notices::pause}), {"pause"}},
        {"back in", With({&Notices::focus, &Notices::resume}), {"resume", "focus"}},
        {"out and back",
         With({&Notices::focus, &Notices::resume, &Notices::pause, &Notices::blur}),
         {"blur", "pause", "resume", "focus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace->seen.clear();
        DeliverNotices(c.notices);
        EXPECT_EQ(trace->seen, c.seen);
    }
    EXPECT_FALSE(Application::QuitRequested());
    trace->seen.clear();
    // A quit in the same frame does not swallow the blur: scripts still get it, while the quit
    // only sets the request.
    DeliverNotices(With({&Notices::quit, &Notices::blur}));
    EXPECT_EQ(trace->seen, Seen{"blur"});
    EXPECT_TRUE(Application::QuitRequested());
}
