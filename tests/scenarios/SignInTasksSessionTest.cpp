// The sign-in and tasks session and the guided-visits session, played in each language as the executable
// plays them headless with the scripted clock: each picture shows what its name promises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "meta/KUI_TaskPanel.h"
#include "meta/SignInManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

class SignInTasksSession : public HeadlessWorld {
protected:
    bool Open(const char* panel) { return ABUIManagerDepend::m_Instance()->CheckIsActive(panel); }
    // Takes a path below the main interface bar. An object that does not exist counts as not
    // shown, so a check for false passes both for a hidden pointer and for an absent one.
    bool Shown(const std::string& barPath) {
        GameObject* found = FindAny("Canvas/UI/KUI_MainInterfaceBtn/" + barPath);
        return found != nullptr && found->ActiveInHierarchy();
    }
    // Plays one session file in the chosen language from a fixed moment and returns the names of
    // the pictures in the order they were taken. The start settings go into beforeStart so that
    // they are in place before the game reads them.
    std::vector<std::string> Play(const char* file, bool chinese,
                                  std::function<void(const std::string&)> atShot) {
        SessionRun run;
        run.beforeStart = [this, chinese] {
            LocalizationManager::runLanguage = chinese ? UseLanguage::Chinese : UseLanguage::English;
            // 09:00 at +08:00 is 01:00 UTC. Offset and UTC moment are both set, so the local date
            // is 3 March whatever the machine's own clock or zone says.
            const auto instant = ScriptedClock::ParseInstant("2025-03-03T09:00:00+08:00");
            ASSERT_TRUE(instant.has_value());
            Clock().SetOffset(instant->offset);
            Clock().SetUtcNow(instant->utc);
            SDKManager::deviceClockWithoutServer = true;
            Settings::Set("time.url", "");
        };
        // The session is handed the same clock that beforeStart sets, so the game's date and the
        // session's time move together.
        run.session.clock = &Clock();
        run.atShot = std::move(atShot);
        return PlaySession(file, run);
    }
    void SignInAndTasks(bool chinese) {
        const std::vector<std::string> taken =
            Play("signin-tasks.txt", chinese, [this](const std::string& shot) {
                // Adds the picture's name to each failure below, which is needed because all
                // pictures share this one function.
                SCOPED_TRACE(shot);
                SignInManager* signIn = SignInManager::m_Instance();
                if (shot == "signin.png") {
                    EXPECT_TRUE(Open("KUI_SignInPanel"));
                    EXPECT_EQ(signIn->GetCurSignInId(), 0);
                    EXPECT_TRUE(signIn->CheckCurtSignInState());
                } else if (shot == "signin-claim.png") {
                    // The first day's claim pays 1500, so the balance before it was 250000.
                    EXPECT_EQ(PlayerDate::mCoinCount, "251500");
                    EXPECT_TRUE(signIn->CheckSignInFinish());
                } else if (shot == "signin-claimed.png") {
                    EXPECT_FALSE(Open("KUI_SignInPanel")) << "closed 0.8 s after the claim";
                } else if (shot == "tasks.png") {
                    // The next line dereferences the current panel, so the function must stop here
                    // when it is not open.
                    ASSERT_TRUE(Open("KUI_TaskPanel"));
                    const auto& rows = KUI_TaskPanel::Current()->taskList;
                    // Compares each row with the one before it, starting at index 1, so states may
                    // only fall or stay equal from top to bottom. Completed tasks, which carry
                    // state 2, thereby stand above the others.
                    for (size_t k = 1; k < rows.size(); ++k)
                        EXPECT_GE(rows[k - 1]->mInfo->BtnState, rows[k]->mInfo->BtnState) << k;
                } else if (shot == "tasks-claim.png") {
                    EXPECT_TRUE(KUI_TaskPanel::Current()->Claiming()) << "the claimed row shrinks";
                } else if (shot == "tasks-claimed.png") {
                    const KUI_TaskPanel* panel = KUI_TaskPanel::Current();
                    EXPECT_FALSE(panel->Claiming());
                    // Once the shrinking is over, the claimed row has moved to the end of the list
                    // with state 0, which keeps the falling order that was checked before the
                    // claim.
                    EXPECT_EQ(panel->taskList.back()->mInfo->Type, TaskType::eLogin)
                        << "the login stands last";
                    EXPECT_EQ(panel->taskList.back()->mInfo->BtnState, 0);
                } else {
                    ADD_FAILURE() << "unknown picture";
                }
            });
        // The checks run only for pictures that are taken, so the full list in order proves that
        // none was left out and that the claims came before their results.
        EXPECT_EQ(taken, (std::vector<std::string>{"signin.png", "signin-claim.png", "signin-claimed.png",
                                                   "tasks.png", "tasks-claim.png", "tasks-claimed.png"}));
    }
    void Guide(bool chinese) {
        const std::vector<std::string> taken = Play("guide.txt", chinese, [this](const std::string& shot) {
            SCOPED_TRACE(shot);
            // Read again at every picture, because the step advances during the session: 10 at the
            // hero, 11 at wearing, 12 at the end.
            const int32_t step = TutorialManager::m_Instance()->mCurtTutorialStep;
            if (shot == "guide-hero.png") {
                EXPECT_EQ(step, 10);
                EXPECT_TRUE(Shown("Skin"));
            } else if (shot == "guide-wear.png") {
                EXPECT_EQ(step, 11);
                EXPECT_TRUE(Open("KUI_SkinPanel"));
            } else if (shot == "guide-boxpointer.png") {
                EXPECT_TRUE(Shown("Root_Top/Top/Box"));
            } else if (shot == "guide-box.png") {
                // The pointers hand over to one another: the one at the home's box goes out once
                // the blind box is open and Box1 lights up, then Box4 takes its place, and at the
                // end that one is dark as well. Checking the old pointer along with the new one
                // catches two shown at once.
                EXPECT_TRUE(Open("KUI_BlindBox"));
                EXPECT_TRUE(Shown("Box1"));
                EXPECT_FALSE(Shown("Root_Top/Top/Box"));
            } else if (shot == "guide-buy.png") {
                EXPECT_FALSE(Shown("Box1"));
                EXPECT_TRUE(Shown("Box4"));
            } else if (shot == "guide-done.png") {
                EXPECT_EQ(step, 12);
                EXPECT_FALSE(Shown("Box4"));
            } else {
                ADD_FAILURE() << "unknown picture";
            }
        });
        // Only the number is compared here. The names pass through the branches above, where an
        // unknown one fails.
        EXPECT_EQ(taken.size(), 6u);
    }
};

}  // namespace

// Each language is a test of its own with a new fixture, and Play sets the static language every
// time, so the tests may run in any order.
TEST_F(SignInTasksSession, TheSignInClaimAndTheSortedTasksInEnglish) {
    SignInAndTasks(false);
}

TEST_F(SignInTasksSession, TheSignInClaimAndTheSortedTasksInChinese) {
    SignInAndTasks(true);
}

TEST_F(SignInTasksSession, TheGuidedVisitsLeadToStepTwelveInEnglish) {
    Guide(false);
}

TEST_F(SignInTasksSession, TheGuidedVisitsLeadToStepTwelveInChinese) {
    Guide(true);
}
