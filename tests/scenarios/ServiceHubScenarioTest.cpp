// The service hub's session as a player meets it: started without network the game clock reads 1970
// and the task button gives the network tip; with network the next time request steps the clock, the
// login task completes and the task button shows its red dot; the analytics and attribution outboxes
// hold the start events and the first play-time token.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DateTime.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/Settings.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "meta/TaskManager.h"
#include "services/PlatformClasses.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// Reads a text file into one string per line, without the line ends. A file that cannot be opened
// gives an empty vector and no error, so a missing outbox shows up in the caller as index -1 or as
// an unequal list.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ServiceHubScenarioTest : public HeadlessWorld {
protected:
    // Called through run.atShot while the session stands at that picture, so the checks read the
    // live managers and the scene, not the image. The name picks the branch, and a picture added
    // to the session script needs its own branch here, or the last one fails the test.
    void ExpectShows(const std::string& shot) {
        if (shot == "network-tip.png") {
            EXPECT_EQ(SDKManager::Synchronised_time, 0);
            EXPECT_EQ(Global::GetCurDateTime().Year(), 1970);
            // True is expected here although the game date reads 1970, so a true result does not
            // tell that a server time has arrived.
            EXPECT_TRUE(TaskManager::m_Instance()->CheckServerTime());
            EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_HintPanel"));
            EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"),
                      "Connection failed. Please try again!");
            EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
        } else if (shot == "task-dot.png") {
            const DateTime now = Global::GetCurDateTime();
            EXPECT_EQ(now.Year(), 2025);
            EXPECT_EQ(now.Month(), 3);
            EXPECT_EQ(now.Day(), 3);
            EXPECT_EQ(now.Hour(), 9);
            TaskManager* tasks = TaskManager::m_Instance();
            // An ASSERT because the next check takes element 0, which an empty list does not have.
            // It leaves only this function; the session plays on to its end.
            ASSERT_EQ(tasks->mTaskInfoList.size(), 15u);
            EXPECT_EQ(tasks->mTaskInfoList[0]->BtnState, 2) << "the login task completed";
            GameObject* dot = FindAny("Canvas/UI/KUI_CompoundPanel/Root_Top/Btn_Task/Img_red");
            ASSERT_NE(dot, nullptr);
            // Being active in the hierarchy also needs every parent to be active, so a dot that is
            // switched on under a hidden panel fails.
            EXPECT_TRUE(dot->ActiveInHierarchy());
        } else {
            ADD_FAILURE() << "the session takes a screenshot this test does not know: " << shot;
        }
    }
};

}  // namespace

TEST_F(ServiceHubScenarioTest, WithoutNetworkTheTasksWaitAndWithItTheClockStepsAndTheEventsGoOut) {
    SessionRun run;
    run.seed = 1;
    run.beforeStart = [this] {
        // 09:00 at +08:00 is 01:00 UTC. The clock takes the offset and the UTC moment separately,
        // and only both together give the hour 9 that the second picture checks.
        const auto instant = ScriptedClock::ParseInstant("2025-03-03T09:00:00+08:00");
        ASSERT_TRUE(instant.has_value());
        Clock().SetOffset(instant->offset);
        Clock().SetUtcNow(instant->utc);
        SDKManager::deviceClockWithoutServer = true;
        Settings::Set("time.url", "");
        // The new bridge has to be in place before InstallDesktop, which fills whatever bridge is
        // current; the other way round the classes would sit on the bridge that has just been
        // replaced. DataDir() is also where the outboxes are read after the session.
        PlatformBridge::Use(std::make_unique<PlatformBridge>());
        PlatformClasses::InstallDesktop(PlatformBridge::Current(), DataDir());
    };
    run.session.clock = &Clock();
    run.atShot = [this](const std::string& shot) { ExpectShows(shot); };
    // ExpectShows runs only for pictures that are taken. Comparing the whole ordered list is what
    // catches a picture that the session skipped.
    const std::vector<std::string> taken = PlaySession("service-hub.txt", run);
    EXPECT_EQ(taken, (std::vector<std::string>{"network-tip.png", "task-dot.png"}));

    const std::vector<std::string> analytics = Lines(DataDir() + "/analytics.jsonl");
    // Gives the index of the first line equal to the whole text, or -1. Nothing is parsed as JSON,
    // so a changed field order or an added space counts as absent.
    auto at = [&analytics](const std::string& text) {
        for (size_t i = 0; i < analytics.size(); ++i) {
            if (analytics[i] == text) return static_cast<int>(i);
        }
        return -1;
    };
    const int start = at(R"({"sdk":"start","channel":"douyin"})");
    const int load = at(R"({"event":{"_ac_type":"user_load","step":1},"extra":null})");
    const int active = at(R"({"event":{"_ac_type":"user_active"},"extra":null})");
    const int tip = at(R"({"sdk":"event","id":"TipsType","label":"Tips_ClickTaskBtn"})");
    const int done = at(R"({"sdk":"event","id":"TaskComplete","label":"0"})");
    // The comparisons form a chain that also catches absent events. With start at 0, a missing
    // load is -1 and fails load > start; a missing active cannot equal load + 1; a missing tip or
    // done is below the event before it. Only active must follow its predecessor directly, while
    // other lines may stand between the rest.
    EXPECT_EQ(start, 0);
    EXPECT_GT(load, start);
    EXPECT_EQ(active, load + 1);
    EXPECT_GT(tip, active);
    EXPECT_GT(done, tip);
    EXPECT_EQ(Lines(DataDir() + "/attribution.jsonl"),
              (std::vector<std::string>{R"({"token":"q3x7kd","data":null})"}));

    // Keys and tokens are settings, handed to the platform and never written to the log.
    for (const std::string& secret :
         {std::string("7b13e9f02c6a4d85e1f0b7a3"), std::string("q3x7kd"), std::string("m9tz2a"),
          std::string("w5jn6c"), Application::DeviceUniqueIdentifier()}) {
        // Searches for each value as a part of the text, so one embedded in a longer message is
        // found too. The attribution file is expected to hold its token; the rule concerns the log
        // alone.
        for (const auto& record : Log().Records())
            EXPECT_EQ(record.text.find(secret), std::string::npos) << record.text;
    }
}
