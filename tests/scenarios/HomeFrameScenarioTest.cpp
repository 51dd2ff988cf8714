// The home frame as a player at stage 9 meets it: the home-frame session in each language shows what its
// pictures promise; every tab and top button opens and closes its layers, a second press within the
// cool-down is ignored; the skirmish comes in, is replaced, hides under a pop-up and comes back; and
// the sound switch and the language are there again after a restart.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AttackAnimBase.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// Plays the home by scripted session and by single taps, and checks which layers, buttons and
// fighters are there after each step. The base fixture holds the visibility helpers and the
// session replay, in which each picture taken calls back into the checks for its name. The derived
// fixture starts the game, sets the stage and enters the home again before each of its tests.
// Panels, player data and the fighter list are shared through static access, so a check reads the
// present state after letting game time run. The waits are part of the checks: some outlast a
// delay or the tab cool-down, others end just before it.
const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";
const std::string kTabs = "Canvas/UI/KUI_MainInterfaceBtn/Root_Bottom/Buttom/";

// Asks the UI manager and not the scene. A panel that was closed but kept also counts as not open,
// so tests that care about the difference ask GetUI as well.
bool Open(const char* panel) {
    return ABUIManagerDepend::m_Instance()->CheckIsActive(panel);
}

class HomeFrameScenario : public HeadlessWorld {
protected:
    // False stands for a missing object as well as for one switched off itself or through a
    // parent, so a false answer alone does not prove that the path exists.
    bool Active(const std::string& path) {
        const GameObject* o = FindAny(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Before a show host exists the show counts as hidden. Only the host's own switch is read, not
    // its parents'.
    static bool ShowVisible() {
        const GameObject* host = AttackAnimBase::ShowHost();
        return host != nullptr && host->ActiveSelf();
    }
    // What the session's picture of this name must show, in `language`.
    void ExpectShows(const std::string& shot, bool chinese) {
        SCOPED_TRACE(shot);
        KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(TextAt(kHome + "Logo/Title").empty(), false);
        EXPECT_EQ(FindAny(kHome + "Logo/Title")->GetComponent<Text>()->GetText(),
                  chinese ? "兵线守卫" : "Lanekeep");
        const auto homeRows = [this] {
            return Active(kHome + "Root_Bottom/Buttom/Btn_startGame") &&
                   Active(kHome + "Root_Top/Btn_Task") && Active(kHome + "Root_Top/Btn_SignIn") &&
                   Active(kHome + "Root_Top/Btn_BlindBox") && Active(kHome + "Root_Top/Btn_Set") &&
                   Active(kHome + "Root_Menu/Btn_Menu");
        };
        if (shot == "home.png") {
            // The tab ids used throughout are 1 for the shop, 3 for home, 4 for the hero tab and 5
            // for the upgrade tab.
            EXPECT_EQ(bar->CurChooseId(), 3);
            EXPECT_TRUE(homeRows()) << "every top-row and bottom-row button of stage 9";
            for (const char* counter : {"Root_coins", "Root_diamond", "Root_Vit"})
                EXPECT_TRUE(Active("Canvas/UI/KUI_MainInterfaceBtn/Root_Top/Top/" + std::string(counter)));
            EXPECT_TRUE(ShowVisible());
            EXPECT_EQ(ModeLogicManager::m_Instance()->AttackAnimBaseList.size(), 2u);
        } else if (shot == "menu.png") {
            EXPECT_TRUE(KUI_CompoundPanel::Current()->isOpenMenu);
            EXPECT_TRUE(Active(kHome + "Root_Menu/Menu_BG/buttom/Btn_Rank"));
        } else if (shot == "settings.png") {
            EXPECT_TRUE(Active(kHome + "Root_Set1/SetBg/Btn_Sound_on"));
            EXPECT_FALSE(Active(kTabs + "Btn_Home")) << "the bars are hidden";
            EXPECT_FALSE(ShowVisible());
        } else if (shot == "language.png") {
            EXPECT_TRUE(Active(kHome + "Root_Language/SetBg"));
            EXPECT_EQ(Active(kHome + "Root_Language/SetBg/Btn_Chinese_on"), chinese);
            EXPECT_EQ(Active(kHome + "Root_Language/SetBg/Btn_English_on"), !chinese);
        } else if (shot == "tab-hero.png") {
            EXPECT_EQ(bar->CurChooseId(), 4);
            EXPECT_TRUE(Open("KUI_SkinPanel"));
            // The pictures come in a fixed order, so each tab's branch also checks that a layer
            // shown earlier is gone: the settings here, the hero panel under the shop, the shop
            // under the upgrade view.
            EXPECT_FALSE(Active(kHome + "Root_Set1"));
        } else if (shot == "tab-shop.png") {
            EXPECT_EQ(bar->CurChooseId(), 1);
            EXPECT_TRUE(Open("KUI_ShopPanel"));
            EXPECT_FALSE(Open("KUI_SkinPanel"));
        } else if (shot == "tab-upgrade.png") {
            EXPECT_EQ(bar->CurChooseId(), 5);
            EXPECT_TRUE(KUI_CompoundPanel::Current()->Intensify()->PanelIsShow());
            EXPECT_FALSE(Open("KUI_ShopPanel"));
        } else {
            // A picture added to the session without a branch here fails instead of passing
            // unchecked.
            ADD_FAILURE() << "the session takes a picture this test does not know";
        }
    }
    void PlayIn(bool chinese) {
        SessionRun run;
        // The language is handed over in the hook that runs before the start, so the game comes up
        // in it and no switch is needed on the way.
        run.beforeStart = [chinese] {
            LocalizationManager::runLanguage = chinese ? UseLanguage::Chinese : UseLanguage::English;
        };
        // A failed ASSERT in ExpectShows leaves only that function; the session plays on and the
        // later pictures are still checked.
        run.atShot = [this, chinese](const std::string& shot) { ExpectShows(shot, chinese); };
        const std::vector<std::string> taken = PlaySession("home-frame.txt", run);
        // ExpectShows cannot notice a picture that was never taken, so the whole list is compared:
        // a missing, extra or swapped name fails.
        EXPECT_EQ(taken, (std::vector<std::string>{"home.png", "menu.png", "settings.png", "language.png",
                                                   "tab-hero.png", "tab-shop.png", "tab-upgrade.png"}));
        EXPECT_EQ(KUI_MainInterfaceBtn::Current()->CurChooseId(), 3) << "back home at the end";
    }
};

TEST_F(HomeFrameScenario, TheHomeFrameSessionShowsWhatItsPicturesPromiseInEnglish) {
    PlayIn(false);
}

TEST_F(HomeFrameScenario, TheHomeFrameSessionShowsWhatItsPicturesPromiseInChinese) {
    PlayIn(true);
}

// The game at stage 9 past the tutorial, its home settled.
class HomeAtStageNine : public HomeFrameScenario {
protected:
    // The stage is set after the start, so ReSetInfo has to enter the home again with it. The 1.5
    // s then outlast the second until the skirmish pair comes in, and the tests begin with the
    // show running.
    void SetUp() override {
        HomeFrameScenario::SetUp();
        StartGame();
        PlayerDate::mPlayLevel = 9;
        home = KUI_CompoundPanel::Current();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use home
        // without a check.
        ASSERT_NE(home, nullptr);
        home->ReSetInfo();
        RunSeconds(1.5);
    }
    void TapTab(const char* tab) { Tap(kTabs + tab); }

    KUI_CompoundPanel* home = nullptr;
};

TEST_F(HomeAtStageNine, EveryTabOpensItsLayerAndTheHomeTabClosesIt) {
    struct Case {
        const char* tab;
        const char* panel;  // null: the upgrade view
        int32_t id;
    };
    const Case cases[] = {
        {"Btn_shop", "KUI_ShopPanel", 1}, {"Btn_Hero", "KUI_SkinPanel", 4}, {"Btn_QiangHua", nullptr, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        TapTab(c.tab);
        // Besides opening the layer, 0.6 s takes the next tap past the cool-down, which would
        // otherwise swallow the press on the Home tab.
        RunSeconds(0.6);
        EXPECT_EQ(KUI_MainInterfaceBtn::Current()->CurChooseId(), c.id);
        EXPECT_TRUE(c.panel != nullptr ? Open(c.panel) : home->Intensify()->PanelIsShow());
        EXPECT_FALSE(Active(kHome + "Root_Bottom")) << "the home's row hides under a layer";
        EXPECT_FALSE(ShowVisible());
        TapTab("Btn_Home");
        RunSeconds(0.8);
        EXPECT_EQ(KUI_MainInterfaceBtn::Current()->CurChooseId(), 3);
        EXPECT_FALSE(c.panel != nullptr ? Open(c.panel) : home->Intensify()->PanelIsShow());
        EXPECT_TRUE(Active(kHome + "Root_Bottom"));
        EXPECT_TRUE(ShowVisible()) << "the show is back 0.35 s after the Home tab";
    }
}

// Goes from shop to hero to upgrade and back to shop without the Home tab between, so each of the
// three layers is closed once by another tab.
TEST_F(HomeAtStageNine, ATabClosesTheLayerAnotherTabOpened) {
    TapTab("Btn_shop");
    RunSeconds(0.6);
    ASSERT_TRUE(Open("KUI_ShopPanel"));
    TapTab("Btn_Hero");
    RunSeconds(0.6);
    EXPECT_FALSE(Open("KUI_ShopPanel"));
    EXPECT_TRUE(Open("KUI_SkinPanel"));
    TapTab("Btn_QiangHua");
    RunSeconds(0.6);
    EXPECT_FALSE(Open("KUI_SkinPanel"));
    EXPECT_TRUE(home->Intensify()->PanelIsShow());
    TapTab("Btn_shop");
    RunSeconds(0.6);
    EXPECT_TRUE(Open("KUI_ShopPanel"));
    EXPECT_FALSE(home->Intensify()->PanelIsShow()) << "hidden 0.3 s after the shop opened";
}

// How the blind box ends depends on where it was opened: from the home, the shop tab closes it and
// keeps the object; over the shop, the Home tab destroys it.
TEST_F(HomeAtStageNine, TheShopClosesTheBlindBoxAndTheHomeTabClosesBothWhenTheShopOpenedIt) {
    Tap(kHome + "Root_Top/Btn_BlindBox");
    RunSeconds(0.6);
    ASSERT_TRUE(Open("KUI_BlindBox"));
    TapTab("Btn_shop");
    RunSeconds(0.6);
    ASSERT_TRUE(Open("KUI_ShopPanel"));
    EXPECT_FALSE(Open("KUI_BlindBox")) << "the shop tab closes the blind box";
    EXPECT_NE(ABUIManagerDepend::m_Instance()->GetUI("KUI_BlindBox"), nullptr) << "and keeps it";
    // The shop's blind-box offer opens it over the shop.
    home->OnClickBlindBoxBtn();
    RunSeconds(0.6);
    ASSERT_TRUE(Open("KUI_BlindBox"));
    TapTab("Btn_Home");
    RunSeconds(0.8);
    EXPECT_FALSE(Open("KUI_ShopPanel"));
    EXPECT_FALSE(Open("KUI_BlindBox"));
    // CheckIsActive is false for a closed and for a destroyed panel alike; a null from GetUI tells
    // the two apart.
    EXPECT_EQ(ABUIManagerDepend::m_Instance()->GetUI("KUI_BlindBox"), nullptr)
        << "the blind box is destroyed";
    EXPECT_NE(ABUIManagerDepend::m_Instance()->GetUI("KUI_ShopPanel"), nullptr) << "the shop is kept";
}

TEST_F(HomeAtStageNine, TheTopButtonsOpenTheirPopUpsAndTheirExitsBringTheHomeBack) {
    struct Case {
        const char* button;
        const char* panel;
        const char* exit;
    };
    const Case cases[] = {{"Root_Top/Btn_SignIn", "KUI_SignInPanel", "Canvas/UI/KUI_SignInPanel/Btn_Close"},
                          {"Root_Top/Btn_BlindBox", "KUI_BlindBox", "Canvas/UI/KUI_BlindBox/Btn_Close"}};
    // The sign-in wants network time.
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SDKManager::Synchronised_time = 1798398530000;
    // Each pop-up is left by its own close button and not by the Home tab. The second case starts
    // from what the first leaves, so the home must also take presses again after an exit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Tap(kHome + c.button);
        RunSeconds(0.6);
        ASSERT_TRUE(Open(c.panel));
        EXPECT_FALSE(ShowVisible());
        Tap(c.exit);
        RunSeconds(0.8);
        EXPECT_FALSE(Open(c.panel));
        EXPECT_EQ(KUI_MainInterfaceBtn::Current()->CurChooseId(), 3);
        EXPECT_TRUE(Active(kTabs + "Btn_Home"));
        EXPECT_TRUE(Active(kHome + "Root_Bottom"));
        EXPECT_TRUE(ShowVisible());
    }
}

TEST_F(HomeAtStageNine, WithoutNetworkTimeTheTaskAndSignInButtonsOnlyShowTheNetworkTip) {
    Device().SetReachability(NetworkReachability::NotReachable);
    for (const char* button : {"Root_Top/Btn_Task", "Root_Top/Btn_SignIn"}) {
        SCOPED_TRACE(button);
        // The dot is read before the tap and compared after it, so the test holds whether the dot
        // was lit or not.
        const bool signInDot = Active(kHome + "Root_Top/Btn_SignIn/Img_red");
        Tap(kHome + button);
        RunSeconds(0.5);
        EXPECT_FALSE(Open("KUI_TaskPanel"));
        EXPECT_FALSE(Open("KUI_SignInPanel"));
        EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"),
                  "Connection failed. Please try again!");
        EXPECT_EQ(Active(kHome + "Root_Top/Btn_SignIn/Img_red"), signInDot) << "the red dots stay";
    }
}

// Counted from the first press, the hero tab is tapped at about 0.2 s and ignored, then at about
// 0.5 s and accepted. A change to the cool-down has to stay between these two or the waits must
// move with it.
TEST_F(HomeAtStageNine, ASecondPressWithinTheCoolDownIsIgnored) {
    TapTab("Btn_shop");
    RunSeconds(0.2);
    TapTab("Btn_Hero");
    RunSeconds(0.1);
    EXPECT_FALSE(Open("KUI_SkinPanel")) << "0.3 s after the first press";
    EXPECT_EQ(KUI_MainInterfaceBtn::Current()->CurChooseId(), 1);
    RunSeconds(0.2);
    TapTab("Btn_Hero");
    RunSeconds(0.3);
    EXPECT_TRUE(Open("KUI_SkinPanel")) << "accepted after the cool-down";
}

TEST_F(HomeAtStageNine, TheSkirmishPairComesASecondAfterEntryAndOneUnitIsReplacedEveryThreeSeconds) {
    // SetUp's entry has already brought in a pair. It is ended first, with time for the units to
    // leave the list, so that the next entry starts from an empty one.
    home->ExitShowStartPanelShowFight();
    RunSeconds(3.5);
    // A reference to the manager's own list, so each size read below is the current one.
    auto& fighters = ModeLogicManager::m_Instance()->AttackAnimBaseList;
    home->ReSetInfo();
    // The checks at 0.9 s and 1.1 s enclose the one second after which the pair is due.
    RunSeconds(0.9);
    EXPECT_TRUE(fighters.empty());
    RunSeconds(0.2);
    ASSERT_EQ(fighters.size(), 2u);
    EXPECT_NE(fighters[0]->isPlayer, fighters[1]->isPlayer) << "one soldier and one monster";
    // The shared pointer keeps this unit alive after it has left the list, so the search for it
    // below cannot match a new unit at a reused address.
    const std::shared_ptr<AttackAnimBase> first = fighters[0];
    // This leads to about 4.1 s after entry: the pair came at 1 s and the first replacement was
    // due at 4 s. Two living units and the dead one make three.
    RunSeconds(3.0);
    EXPECT_TRUE(first->Is_Dead || first->mAnimtor->GetBool("Dead")) << "the older died";
    ASSERT_EQ(fighters.size(), 3u) << "a new one came in; the dead one leaves 3 s after its death";
    // One cycle on, the first dead unit has left, another has died and a new one has come: 3 - 1 +
    // 1 = 3.
    RunSeconds(3.0);
    EXPECT_EQ(fighters.size(), 3u);
    EXPECT_EQ(std::find(fighters.begin(), fighters.end(), first), fighters.end());

    // A pop-up hides the show; the units go on and it comes back after the pop-up.
    Tap(kHome + "Root_Top/Btn_Set");
    RunSeconds(0.5);
    EXPECT_FALSE(ShowVisible());
    // One unit in and one out per three seconds leaves the number the same a full cycle later.
    const size_t behind = fighters.size();
    RunSeconds(3.0);
    EXPECT_EQ(fighters.size(), behind) << "the cycle went on behind";
    Tap(kHome + "Root_Set1/SetBg/Btn_Close");
    RunSeconds(0.6);
    EXPECT_TRUE(ShowVisible());
}

// Mute and the language are saved: a second start (a new process, on the same preferences file) finds
// the music silent with the sound-off control shown, and the Chinese texts.
TEST_F(HomeFrameScenario, MuteAndLanguageSurviveARestart) {
    const std::string prefs = DataDir() + "/prefs.db";
    // The fork comes before this process starts the game, so the child's presses cannot reach the
    // parent's static state. The parent learns of them only through the preferences file and the
    // exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The store is put in place before the start, so that the start already reads from this
        // file; the parent does the same below.
        PlayerPrefs::Use(PrefsStore::OpenFile(prefs));
        StartGame();
        RunSeconds(1.0);
        KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
        home->OnClickSetBtn();
        RunSeconds(0.5);
        home->OnClickAudioBtn();
        home->OnClickLanguageBtn();
        home->OnClickBtn_Chinese();
        RunSeconds(0.5);
        // _exit does not flush the standard streams, so without this the child's buffered failure
        // messages would be lost. It is used because a normal return would let the child run on
        // through the parent's test program.
        std::fflush(nullptr);
        // The condition covers both parts: a failed check or a player who is not muted gives 1,
        // otherwise 0.
        _exit(::testing::Test::HasFailure() || !PlayerDate::mIsMute ? 1 : 0);
    }
    int status = 0;
    // Blocks until the child has ended, so the file is opened again only after the first run is
    // done with it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit, so WIFEXITED comes first; a child
    // ended by a signal fails here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run failed (see above)";

    PlayerPrefs::Use(PrefsStore::OpenFile(prefs));
    StartGame();
    RunSeconds(1.0);
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(PlayerDate::mIsMute);
    ASSERT_NE(home->camraAudio.Get(), nullptr);
    EXPECT_TRUE(home->camraAudio->Mute());
    EXPECT_EQ(home->camraAudio->Volume(), 0.0f) << "no fade while muted";
    // ActiveSelf reads each button's own switch, so the answer does not depend on whether the
    // settings window around them is open.
    EXPECT_TRUE(FindAny(kHome + "Root_Set1/SetBg/Btn_Sound_off")->ActiveSelf());
    EXPECT_FALSE(FindAny(kHome + "Root_Set1/SetBg/Btn_Sound_on")->ActiveSelf());
    EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, UseLanguage::Chinese);
    EXPECT_EQ(TextAt(kHome + "Logo/Title"), "兵线守卫");
}

}  // namespace
