// The task panel as a player meets it: the day's eight tasks sorted by state, each row laid out by its
// task's type and state, a claim that pays and slides the row to the bottom, and the timed-mission rows
// that follow their missions inside the hidden missions list, with their award preview.
#include "meta/KUI_TaskPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "data/LevelDateManger.h"
#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"
#include "framework/LocalizationManager.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "Canvas/UI/KUI_TaskPanel";
constexpr const char* kGrid = "Canvas/UI/KUI_TaskPanel/TaskList/Content";
// A fixed value keeps the runs repeatable. It has to differ from 0, which the helper below treats
// as no network time.
constexpr int64_t kNetworkNow = 1798398530000;

class KUI_TaskPanelTest : public HeadlessWorld {
protected:
    // The home's task button, shown from stage 6, opens the panel only with network time.
    void OpenFromHome() {
        StartGame();
        // The hook runs at this point because the game's managers exist by now while the panel's
        // rows haven't been made, so a test can still change what they are built from.
        if (beforeOpen) beforeOpen();
        PlayerDate::mPlayLevel = PlayerDate::mUnLockTaskLevel;
        RunSeconds(0.7);
        // The button is switched on directly, so the tap doesn't depend on the home having shown
        // it by itself.
        FindAny("Canvas/UI/KUI_CompoundPanel/Root_Top/Btn_Task")->SetActive(true);
        // The time and the reachability are saved here and put back right after the tap. The
        // network is thus present just for opening the panel, and a test that needs it offline
        // finds it offline again.
        const int64_t time = SDKManager::Synchronised_time;
        const NetworkReachability reachability = Device().Reachability();
        Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        if (time == 0) SDKManager::Synchronised_time = kNetworkNow;
        Tap("Canvas/UI/KUI_CompoundPanel/Root_Top/Btn_Task");
        SDKManager::Synchronised_time = time;
        Device().SetReachability(reachability);
        RunSeconds(0.5);
        ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
        panel = KUI_TaskPanel::Current();
        ASSERT_NE(panel, nullptr);
        // Bind() takes one pair for each row, so the lists passed to it are written for eight
        // rows.
        ASSERT_EQ(panel->taskList.size(), 8u);
    }
    // In contrast to the opening helper, this leaves the time and the connection in place, so
    // missions can be started afterwards. It has to be called after OpenFromHome(), which would
    // otherwise run with these values already set.
    void SynchroniseClock() {
        Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        SDKManager::Synchronised_time = kNetworkNow;
    }
    // Binds the rows to tasks of the given states and ids (goal 10, progress 4, 100 coins).
    void Bind(const std::vector<std::pair<int32_t, int32_t>>& stateAndId) {
        tasks_.clear();
        for (size_t k = 0; k < panel->taskList.size(); ++k) {
            // The state comes first in the pair and the id second. State 2 can be claimed, 1 is
            // still in progress and 0 has been claimed. The list needs at least as many pairs as
            // there are rows, since the index isn't checked.
            const auto [state, id] = stateAndId[k];
            auto task = std::make_shared<TaskInfo>(id, "10", "Task " + std::to_string(id), "Do it");
            task->BtnState = state;
            task->CurCount = 4;
            task->Coin = 100;
            // The test shares ownership of the task with the row, so it can read or change the
            // state later through the same object.
            tasks_.push_back(task);
            panel->taskList[k]->Init(task);
        }
    }
    // Walks the grid's children in sibling order and finds the row that owns each one. The result
    // is therefore the order on screen, found without relying on the order of taskList; a child
    // that belongs to no row is left out.
    std::vector<int32_t> ShownIds() {
        std::vector<int32_t> ids;
        Transform* grid = Find(kGrid)->GetTransform();
        for (int32_t k = 0; k < grid->ChildCount(); ++k) {
            for (const auto& row : panel->taskList) {
                if (row->Row() == grid->GetChild(k)->GetGameObject()) ids.push_back(row->mInfo->Id);
            }
        }
        return ids;
    }
    // An image without a sprite gives an empty name; the object itself must have an Image.
    static std::string SpriteOf(GameObject* object) {
        const Image* image = object->GetComponent<Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    GameObject* Child(const TaskItem& row, const char* path) {
        Transform* found = row.Row()->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }
    // The rows are numbered from 0, so k = 0 leads to "meritem0", which is the row of merList[0].
    std::string Mer(int32_t k, const std::string& path) {
        return std::string(kPanel) + "/MercenaryList/Viewport/Content/meritem" + std::to_string(k) + "/" +
               path;
    }

    // Texts of the hidden missions list.
    std::string MerText(int32_t k, const std::string& path) {
        // Uses FindAny because the list is inactive. A wrong path comes back as a "<missing ...>"
        // text, so the comparison fails with the path in its message.
        GameObject* found = FindAny(Mer(k, path));
        return found != nullptr ? found->GetComponent<Text>()->GetText() : "<missing " + path + ">";
    }

    // Runs once the game has started, before the panel is first made.
    std::function<void()> beforeOpen;
    KUI_TaskPanel* panel = nullptr;
    std::vector<std::shared_ptr<TaskInfo>> tasks_;
};

}  // namespace

TEST_F(KUI_TaskPanelTest, OpensOnTheDaysTasksWithTheMissionsListHidden) {
    OpenFromHome();
    const auto& day = TaskManager::m_Instance()->mCurTaskInfos;
    ASSERT_EQ(day.size(), 8u);
    // Compares the shared pointers, so a row must hold the very task object of the day and not an
    // equal copy. The order of the rows isn't checked here.
    for (const auto& row : panel->taskList)
        EXPECT_NE(std::find(day.begin(), day.end(), row->mInfo), day.end());
    EXPECT_FALSE(FindAny(std::string(kPanel) + "/MercenaryList")->ActiveSelf());
    ASSERT_EQ(panel->merList.size(), 4u);
    EXPECT_EQ(panel->merList[0]->LevelId, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TsakBtnState", 0), 1);
}

TEST_F(KUI_TaskPanelTest, RowsSortByStateDescendingThenById) {
    OpenFromHome();
    // State 2 holds ids 5, 1 and 14, which become 1, 5, 14. State 1 follows with 0, 6, 9 and state
    // 0 with 2, 3.
    Bind({{2, 5}, {1, 0}, {0, 3}, {2, 1}, {1, 9}, {0, 2}, {1, 6}, {2, 14}});
    panel->RefreshMissionState();
    const std::vector<int32_t> expected{1, 5, 14, 0, 6, 9, 2, 3};
    EXPECT_EQ(ShownIds(), expected);
    for (size_t k = 0; k < panel->taskList.size(); ++k) {
        // The sort has to reorder taskList and renumber mUIIndex along with the scene objects,
        // since claims address a row by its index.
        EXPECT_EQ(panel->taskList[k]->mInfo->Id, expected[k]);
        EXPECT_EQ(panel->taskList[k]->mUIIndex, static_cast<int32_t>(k));
    }
}

TEST_F(KUI_TaskPanelTest, ARowLaysOutByTypeAndShowsItsState) {
    OpenFromHome();
    struct Case {
        UseLanguage language;
        int32_t id;
        int32_t state;
        bool progress;
        float typeY;
        float fill;
        const char* cur;
        const char* button;
        const char* sprite;
        bool interactable;
    };
    // With 4 of 10 done the bar is 0.4 * 221.1 = 88.44 wide. In states 2 and 0 it is full and
    // reads "10", although CurCount is still 4. Ids 1 and 12 show the bar and raise the type block
    // to y 14; ids 0, 2 and 7 hide it and use y 0, yet its width and texts are still filled in.
    for (const Case& c : {
             Case{UseLanguage::English, 1, 1, true, 14.0f, 88.44f, "4", "", "Skin_suo", false},
             Case{UseLanguage::English, 1, 2, true, 14.0f, 221.1f, "10", "Claim", "Skin_CoinBtn", true},
             Case{UseLanguage::English, 1, 0, true, 14.0f, 221.1f, "10", "Completed", "Skin_hui", false},
             Case{UseLanguage::Chinese, 12, 2, true, 14.0f, 221.1f, "10", "领取", "Skin_CoinBtn", true},
             Case{UseLanguage::Chinese, 12, 0, true, 14.0f, 221.1f, "10", "已完成", "Skin_hui", false},
             Case{UseLanguage::English, 0, 1, false, 0.0f, 88.44f, "4", "", "Skin_suo", false},
             Case{UseLanguage::English, 2, 1, false, 0.0f, 88.44f, "4", "", "Skin_suo", false},
             Case{UseLanguage::English, 7, 1, false, 0.0f, 88.44f, "4", "", "Skin_suo", false},
         }) {
        // The trace joins id and state into one number: 122 is id 12 in state 2.
        SCOPED_TRACE(c.id * 10 + c.state);
        LocalizationManager::m_Instance()->useLanguage = c.language;
        auto task = std::make_shared<TaskInfo>(c.id, c.id == 3 || c.id == 4 ? "11;14" : "10", "Name", "Des");
        task->BtnState = c.state;
        task->CurCount = 4;
        task->Coin = 2500;
        TaskItem& row = *panel->taskList[0];
        row.Init(task);
        EXPECT_EQ(Child(row, "Progress")->ActiveSelf(), c.progress);
        const auto* type = dynamic_cast<RectTransform*>(Child(row, "Type")->GetTransform());
        EXPECT_FLOAT_EQ(type->AnchoredPosition().y, c.typeY);
        EXPECT_FLOAT_EQ(type->AnchoredPosition().x, -170.0f);
        auto* fill = dynamic_cast<RectTransform*>(Child(row, "Progress/Value")->GetTransform());
        // The left edge stays fixed and the right edge carries the progress: at a width of 88.44
        // the right offset is -118.05 + 88.44 = -29.61.
        EXPECT_NEAR(fill->OffsetMin().x, -118.05f, 1e-3f);
        EXPECT_NEAR(fill->OffsetMax().x - fill->OffsetMin().x, c.fill, 1e-3f);
        EXPECT_EQ(Child(row, "Progress/CurCount")->GetComponent<Text>()->GetText(), c.cur);
        EXPECT_EQ(Child(row, "Progress/MaxCount")->GetComponent<Text>()->GetText(), "10");
        EXPECT_EQ(Child(row, "CoinCount")->GetComponent<Text>()->GetText(), "2.5K");
        EXPECT_EQ(Child(row, "Btn_Claim/Text")->GetComponent<Text>()->GetText(), c.button);
        EXPECT_EQ(SpriteOf(Child(row, "Btn_Claim")), c.sprite);
        EXPECT_EQ(Child(row, "Btn_Claim")->GetComponent<Button>()->IsInteractable(), c.interactable);
    }
    // The width is clamped at both ends: 15 of 10 would give 331.65 and stops at the full 221.1,
    // and -3 of 10 would be negative and stops at 0.
    EXPECT_FLOAT_EQ(TaskItem::FillWidth(15, 10), 221.1f);
    EXPECT_FLOAT_EQ(TaskItem::FillWidth(-3, 10), 0.0f);
}

TEST_F(KUI_TaskPanelTest, AClaimPaysShrinksTheRowSlidesTheOthersUpAndLeavesItLast) {
    OpenFromHome();
    // Just one task is in state 2, so after the sort id 5 is in the first row and is the one
    // claimed below.
    Bind({{2, 5}, {1, 0}, {1, 3}, {1, 1}, {1, 9}, {0, 2}, {0, 6}, {0, 14}});
    panel->RefreshMissionState();
    // The layout needs these frames to place the sorted rows before their positions are recorded.
    RunFrames(2);
    const Vector3 secondAt = panel->taskList[1]->Row()->GetTransform()->LocalPosition();
    const Vector3 firstAt = panel->taskList[0]->Row()->GetTransform()->LocalPosition();
    const std::string before = PlayerDate::mCoinCount;
    GameObject* claimed = panel->taskList[0]->Row();
    Tap(std::string(kGrid) + "/" + claimed->Name() + "/Btn_Claim");
    // The state changes with the tap itself, before the animation ends, while the lock holds off
    // further claims.
    EXPECT_EQ(tasks_[0]->BtnState, 0);
    EXPECT_TRUE(panel->CheckIsLock());
    RunSeconds(0.1);
    const float scale = claimed->GetTransform()->LocalScale().x;
    EXPECT_GT(scale, 0.2f);
    EXPECT_LT(scale, 0.8f);
    // A second claim during the animation is refused.
    panel->Claim1(1);
    RunSeconds(0.22);
    // About 0.32 s after the tap the row is back at full size, so it isn't left shrunken when it
    // comes to rest at the bottom.
    EXPECT_FLOAT_EQ(claimed->GetTransform()->LocalScale().x, 1.0f);
    RunSeconds(0.3);
    EXPECT_FALSE(panel->CheckIsLock());
    EXPECT_EQ(panel->taskList.back()->Row(), claimed);
    // The claimed id 5 goes behind 14. Sorting again would have put it between 2 and 6, so the
    // claim moves the row to the end and leaves the order of the others as it was.
    EXPECT_EQ(ShownIds(), (std::vector<int32_t>{0, 1, 3, 9, 2, 6, 14, 5}));
    RunFrames(2);
    EXPECT_NEAR(panel->taskList[0]->Row()->GetTransform()->LocalPosition().y, firstAt.y, 0.5f);
    // Shows that the two slots lie at different heights; without that, the check before it would
    // pass even if no row had moved up.
    EXPECT_NE(secondAt.y, firstAt.y);
    // The coins are compared after another second, which leaves time for the payout to reach the
    // balance. The sum goes through CoinUnit because balances are kept as strings.
    RunSeconds(1.0);
    EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, "100"));
    // A press on a claimed row changes nothing; claiming the last row plays no animation.
    tasks_[0]->BtnState = 2;
    // The state was changed behind the row's back, so the row has to be refreshed before it can be
    // pressed again.
    panel->taskList.back()->UpdateInfo();
    panel->taskList.back()->OnClickClaimBtn();
    EXPECT_FALSE(panel->CheckIsLock());
    EXPECT_EQ(panel->taskList.back()->Row(), claimed);
}

TEST_F(KUI_TaskPanelTest, TheTestKeyAnimatesOnlyWithShortcutsAndNeverTwice) {
    OpenFromHome();
    RunFrames(2);
    GameObject* third = panel->taskList[2]->Row();
    PressKey(KeyCode::A);
    RunFrames(3);
    EXPECT_FALSE(panel->Claiming()) << "no shortcuts in a player's build";
    // Opens the shortcuts for this test. The flag is static, so it is set back at the end to keep
    // it from reaching later tests.
    PlayerDate::mIsShowInfo = true;
    ASSERT_TRUE(GameMain::ShortcutsAllowed());
    PressKey(KeyCode::A);
    RunFrames(2);
    EXPECT_TRUE(panel->Claiming());
    PressKey(KeyCode::A);
    RunSeconds(0.8);
    EXPECT_FALSE(panel->Claiming());
    EXPECT_EQ(panel->taskList.back()->Row(), third);
    // Had the second press counted, the row that moved up to index 2 would have gone to the end as
    // well and pushed this one back to index 6.
    EXPECT_NE(panel->taskList[6]->Row(), third) << "one row moved, once";
    PlayerDate::mIsShowInfo = false;
}

TEST_F(KUI_TaskPanelTest, MissionRowsFollowTheirMissionsInsideTheHiddenList) {
    OpenFromHome();
    SynchroniseClock();
    MerItem& row = *panel->merList[0];
    EXPECT_EQ(MerText(0, "Content/titleName"), "Patrol( 1 )");
    EXPECT_EQ(MerText(0, "Content/tasktime"), "10s");
    // The handler is called directly because the list is hidden and its buttons can't be tapped.
    row.OnClickStartTask();
    ASSERT_TRUE(LevelDateManger::m_Instance()->FindLevel(1)->Is_start);
    EXPECT_FALSE(FindAny(Mer(0, "Content/StartButton"))->ActiveSelf());
    EXPECT_TRUE(FindAny(Mer(0, "Content/Progress"))->ActiveSelf());
    // Three whole seconds off the 10 s leave "7s"; the extra 0.05 s makes sure that the third
    // second has been counted.
    RunSeconds(3.05);
    EXPECT_EQ(MerText(0, "Content/Progress/CurCount"), "7s");
    // Brings the total to about 11 s, past the mission's 10 s, so the reward can be collected.
    RunSeconds(8.0);
    ASSERT_TRUE(LevelDateManger::m_Instance()->FindLevel(1)->IsLingqu);
    EXPECT_TRUE(FindAny(Mer(0, "Content/GetButton"))->ActiveSelf());
    EXPECT_TRUE(FindAny(Mer(0, "Content/AdverButton"))->ActiveSelf());
    EXPECT_FALSE(FindAny(std::string(kPanel) + "/MercenaryList")->ActiveSelf());
    // The balance is read before the award is requested, so the later comparison covers the payout
    // whichever step makes it.
    const std::string before = PlayerDate::mCoinCount;
    row.OnClickGetAwardTask();
    EXPECT_TRUE(FindAny(std::string(kPanel) + "/AwardPanel")->ActiveSelf());
    EXPECT_EQ(TextAt(std::string(kPanel) + "/AwardPanel/Content/ImageContent/Image1/Text"), "+300");
    Tap(std::string(kPanel) + "/AwardPanel/Content/Button");
    RunSeconds(2.0);
    EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, "300"));
    // Collecting moves the mission on to its next level, and the row returns to its start layout
    // with the new number and the longer time.
    EXPECT_EQ(LevelDateManger::m_Instance()->FindLevel(1)->levelCount, 2);
    EXPECT_EQ(MerText(0, "Content/titleName"), "Patrol( 2 )");
    EXPECT_EQ(MerText(0, "Content/tasktime"), "1m");
    EXPECT_TRUE(FindAny(Mer(0, "Content/StartButton"))->ActiveSelf());
}

TEST_F(KUI_TaskPanelTest, StartWithoutNetworkTimeSaysTheConnectionFailedAndStartsNothing) {
    // Set before the panel is opened, because OpenFromHome() saves this state and restores it
    // after the tap. The panel thus opens, yet the mission is started offline.
    Device().SetReachability(NetworkReachability::NotReachable);
    OpenFromHome();
    panel->merList[0]->OnClickStartTask();
    EXPECT_FALSE(LevelDateManger::m_Instance()->FindLevel(1)->Is_start);
    RunSeconds(0.4);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"),
              "Network connection failed, please try again!");
}

TEST_F(KUI_TaskPanelTest, TheAwardPreviewShowsCoinsTicketOrTheArmyByMissionTierAndChoice) {
    OpenFromHome();
    struct Case {
        UseLanguage language;
        int32_t levelId, count, value, playId;
        // The flags stand for Image1 to Image4 in that order.
        std::vector<bool> shown;
        const char* text;
        const char* sprite;
        const char* title;
    };
    const std::string content = std::string(kPanel) + "/AwardPanel/Content/ImageContent/Image";
    // Mission 1 shows coins alone and mission 2 coins with a ticket. Missions 3 and 4 show an army
    // whose number follows from (levelId - 3) * 2 + playId - 1: mission 4 with choice 2 gives 2 +
    // 1 = 3, hence "army3_1".
    for (const Case& c : {
             Case{UseLanguage::English, 1, 1, 300, 0, {true, false, false, false}, "+300", "", ""},
             Case{UseLanguage::English, 2, 3, 5000, 0, {false, true, true, false}, "+5000", "", ""},
             Case{UseLanguage::Chinese, 3, 3, 2, 2, {false, false, false, true}, "Lv+2", "army1_1", "战士"},
             Case{UseLanguage::Chinese, 3, 1, 1, 1, {false, false, false, true}, "Lv+1", "army0_1", "矿工"},
             Case{UseLanguage::Chinese, 4, 2, 1, 1, {false, false, false, true}, "Lv+1", "army2_1", "弓手"},
             Case{UseLanguage::English, 4, 3, 2, 2, {false, false, false, true}, "Lv+2", "army3_1", "Mage"},
         }) {
        SCOPED_TRACE(c.levelId * 100 + c.count * 10 + c.playId);
        LocalizationManager::m_Instance()->useLanguage = c.language;
        panel->ShowAwardContent(c.levelId, c.count, c.value, c.playId);
        // 4 means that no image has been found yet, as the valid indexes run from 0 to 3. The loop
        // keeps the first visible one, whose text is then compared.
        size_t first = 4;
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(FindAny(content + std::to_string(k + 1))->ActiveSelf(), c.shown[k]) << k;
            if (c.shown[k] && first == 4) first = k;
        }
        EXPECT_EQ(TextAt(content + std::to_string(first + 1) + "/Text"), c.text);
        if (c.levelId == 2) {
            EXPECT_EQ(TextAt(content + "3/Text"), "x1");
        }
        if (c.title[0] != '\0') {
            EXPECT_EQ(SpriteOf(FindAny(content + "4")), c.sprite);
            EXPECT_EQ(TextAt(content + "4/Title"), c.title);
        }
    }
}

TEST_F(KUI_TaskPanelTest, ARowTemplateMissingAChildLogsItsPathOnceAndTheRowsGoOn) {
    // The child is renamed in the template before the panel is made, so the rows built from it
    // lack "CoinCount". The bundle is loaded first because the template is fetched from it.
    beforeOpen = [] {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        loader->LoadAssetBundleWithKeyPath("single/prefab/taskitem", false);
        auto prefab = loader->GetResource<PrefabAsset>("single/prefab/taskitem", "taskitem");
        ASSERT_TRUE(prefab);
        Transform* coins = prefab->Template()->GetTransform()->Find("CoinCount");
        ASSERT_NE(coins, nullptr);
        coins->GetGameObject()->SetName("Coins");
    };
    OpenFromHome();
    int32_t lines = 0;
    // Eight rows run into the same missing child, but a single log line may name it. The quotes in
    // the search text keep other mentions of the word from being counted.
    for (const LogRecord& record : Log().Records())
        lines += record.text.find("'CoinCount'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(panel->taskList.size(), 8u);
    // The first row still has its name filled in, so the missing child doesn't stop the rest of
    // the row from being set up.
    EXPECT_FALSE(TextAt(std::string(kGrid) + "/taskitem0/Type/Name").empty());
}
