/*
 * Follows a balance override from the text the SDKManager hub receives to the places it changes.
 * LevelDataInfo decides between the defaults and the delivered text, and ApplyOverride parses a
 * text and checks it member by member. Accepted values go to three objects: CombatData itself, the
 * BattleConfig constants and the table identifier in LevelMessage. The tests reach ApplyOverride
 * through the hub or call it directly when only the parsing matters. The dialog flags are tested
 * apart, on CombatData objects of their own.
 */
#include "data/CombatData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "data/BattleConfig.h"
#include "data/LevelMessage.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "services/SDKManager.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Every member of a valid override, as the platform writes it: numbers as decimal texts.
nlohmann::json FullOverride() {
    nlohmann::json text = nlohmann::json::object();
    // These 56 names are CombatData's own numbers. The value 3.5 differs from the defaults the
    // tests compare with, such as 2.05, 100 and 1200, so an applied member can be told from an
    // untouched one.
    for (const char* name :
         {"eSoldierAttPercent",   "eSoldierAttBase",   "eSoldierSpeedPercent", "eSoldierSpeedBase",
          "eSoldierBloodPercent", "eSoldierBloodBase", "eArcherAttPercent",    "eArcherAttBase",
          "eArcherSpeedPercent",  "eArcherSpeedBase",  "eArcherHPPercent",     "eArcherHPBase",
          "eMasterAttPercent",    "eMasterAttBase",    "eMasterSpeedPercent",  "eMasterHPPercent",
          "eMasterHPBase",        "eOreAttBase",       "eOreSpeedPercent",     "eOreSpeedBase",
          "eOreHPPercent",        "eOreHPBase",        "wSoldierAttPercent",   "wSoldierAttBase",
          "wSoldierSpeedPercent", "wSoldierSpeedBase", "wSoldierBloodPercent", "wSoldierBloodBase",
          "wArcherAttPercent",    "wArcherAttBase",    "wArcherSpeedPercent",  "wArcherSpeedBase",
          "wArcherHPPercent",     "wArcherHPBase",     "wMasterAttPercent",    "wMasterAttBase",
          "wMasterSpeedPercent",  "wMasterHPPercent",  "wMasterHPBase",        "wOreAttBase",
          "wOreSpeedPercent",     "wOreSpeedBase",     "wOreHPPercent",        "wOreHPBase",
          "aLevelGrowthIndex",    "bLevelGrowthIndex", "bGrowthSuffixNum",     "cLevelGrowthIndex",
          "cGrowthSuffixNum",     "BossBaseAtt",       "BossBaseSpeed",        "BossBaseHP",
          "zFenceHpPercent",      "zFenceHpSuffixNum", "zQaedaPercent",        "zQaedaPercentSuffixNum"}) {
        text[name] = "3.5";
    }
    // These 25 names belong to BattleConfig. They get 2 instead of 3.5, which shows which object a
    // value reached.
    for (const char* name : {"mHarmRate_Army1ToArmy1", "mHarmRate_Army1ToArmy2", "mHarmRate_Army1ToArmy3",
                             "mHarmRate_Army2ToArmy1", "mHarmRate_Army2ToArmy2", "mHarmRate_Army2ToArmy3",
                             "mHarmRate_Army3ToArmy1", "mHarmRate_Army3ToArmy2", "mHarmRate_Army3ToArmy3",
                             "mBaseAttack_Army1",      "mBaseAttack_Army2",      "mBaseAttack_Army3",
                             "mBaseHp_Army1",          "mBaseHp_Army2",          "mBaseHp_Army3",
                             "mRateMonsterAttack",     "mRateMonsterHp",         "mRateMonsterLevel",
                             "mBaseAttack_Monster1",   "mBaseAttack_Monster2",   "mBaseAttack_Monster3",
                             "mBaseHp_Monster1",       "mBaseHp_Monster2",       "mBaseHp_Monster3",
                             "mMonsterLevelAddByLevel"}) {
        text[name] = "2";
    }
    text["army_dialog"] = "on";
    text["screen_dialog"] = "off";
    // Names the shipped table LevelAttackConfig0, so loading it can succeed.
    text["mLevelAttackConfigId"] = "0";
    return text;
}

class BalanceOverride : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ContentRoot::Locate();
        engine::PlayerPrefs::Use(nullptr);
        auto device = std::make_unique<engine::ScriptedDeviceServices>();
        // The raw pointer is taken before the move, because Application owns the device afterwards
        // while the tests still need to switch its reachability.
        device_ = device.get();
        engine::Application::Use(std::move(device));
        // Needs device_, and must come before a test asks for the override, which is ignored
        // offline.
        Online(true);
        config_ = GameObject::Create("BattleConfig")->AddComponent<BattleConfig>();
        hub_ = GameObject::Create("SDKManager")->AddComponent<SDKManager>();
        data_ = CombatData::m_Instance();
        levels_ = LevelMessage::m_Instance();
    }
    // The time is static and would otherwise leave later tests looking online.
    void TearDown() override { SDKManager::Synchronised_time = 0; }

    // Moves both signs of a connection together: the reachability of the network and the
    // synchronised time, which is 0 when offline.
    void Online(bool online) {
        device_->SetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                        : engine::NetworkReachability::NotReachable);
        SDKManager::Synchronised_time = online ? 1'700'000'000'000 : 0;
    }
    // Passes the override as serialised text, so the code under test has to parse it. A test then
    // calls LevelDataInfo to have it taken up.
    void Deliver(const nlohmann::json& text) { hub_->mChatCallBreak(text.dump()); }

    engine::ScriptedDeviceServices* device_ = nullptr;
    BattleConfig* config_ = nullptr;
    SDKManager* hub_ = nullptr;
    CombatData* data_ = nullptr;
    LevelMessage* levels_ = nullptr;
};

TEST_F(BalanceOverride, OfflineTheDefaultsApplyWhateverTheHubHolds) {
    Online(false);
    Deliver(FullOverride());
    // Spoiling the values first proves that the defaults are written back, not merely left alone.
    // The expected 2.05 and empty dialog text could not appear otherwise.
    data_->eSoldierAttPercent = 9.0f;
    data_->army_dialog = "on";
    data_->LevelDataInfo();
    EXPECT_FLOAT_EQ(data_->eSoldierAttPercent, 2.05f);
    EXPECT_FLOAT_EQ(data_->zQaedaPercentSuffixNum, 1200.0f);
    EXPECT_EQ(data_->army_dialog, "");
    EXPECT_FLOAT_EQ(config_->mRateMonsterAttack, 1.1f);
    EXPECT_EQ(levels_->mLevelAttackConfigId, "0");
}

TEST_F(BalanceOverride, AValidOverrideReplacesTheValuesTheBattleConstantsAndTheTable) {
    Deliver(FullOverride());
    // Capturing starts after delivery, so the log checks below cover LevelDataInfo alone.
    LogCapture log;
    data_->LevelDataInfo();
    EXPECT_FLOAT_EQ(data_->eSoldierAttPercent, 3.5f);
    EXPECT_FLOAT_EQ(data_->wOreHPBase, 3.5f);
    EXPECT_FLOAT_EQ(data_->zQaedaPercentSuffixNum, 3.5f);
    EXPECT_FLOAT_EQ(config_->mHarmRate_Army3ToArmy2, 2.0f);
    EXPECT_FLOAT_EQ(config_->mMonsterLevelAddByLevel, 2.0f);
    // The override has no member for either boss rate, so 2 and 1 do not come from an entry of
    // their own name.
    EXPECT_FLOAT_EQ(config_->mHarmRate_BossXingXing_6ToArmy1, 2.0f);
    EXPECT_FLOAT_EQ(config_->mHarmRate_BossJianShi_7ToArmy1, 1.0f);
    EXPECT_EQ(data_->army_dialog, "on");
    EXPECT_GT(levels_->mLevelCountList.size(), 0u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "1dialog=3.5"));
    // A complete, valid override must be silent. A name in FullOverride that the reader does not
    // know as spelled would show up here as a missing member.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(BalanceOverride, AZeroSoldierAttackRestoresTheValuesButKeepsTheBattleConstants) {
    nlohmann::json text = FullOverride();
    // A zero here rejects CombatData's part of the text as a whole: wOreHPBase is sent as 3.5 but
    // ends at its default 100. The battle constants of the same text still apply, and the level
    // table is still loaded.
    text["eSoldierAttPercent"] = "0";
    text["mRateMonsterAttack"] = "2";
    Deliver(text);
    data_->LevelDataInfo();
    EXPECT_FLOAT_EQ(data_->eSoldierAttPercent, 2.05f);
    EXPECT_FLOAT_EQ(data_->wOreHPBase, 100.0f);
    EXPECT_EQ(data_->army_dialog, "");
    EXPECT_FLOAT_EQ(config_->mRateMonsterAttack, 2.0f);
    EXPECT_GT(levels_->mLevelCountList.size(), 0u);
}

TEST_F(BalanceOverride, NoTextMeansTheDefaults) {
    // Changed beforehand so that the 120 below shows a real reset.
    data_->eMasterHPBase = 1.0f;
    data_->LevelDataInfo();
    EXPECT_FLOAT_EQ(data_->eMasterHPBase, 120.0f);
    EXPECT_FLOAT_EQ(config_->mBaseAttack_Army1, 20.0f);
}

TEST_F(BalanceOverride, AMemberThatIsNoSaneNumberKeepsItsValueAndIsLoggedByName) {
    struct MemberCase {
        const char* member;
        nlohmann::json value;
        bool applied;
    };
    // A number may arrive as text or as a JSON number, but empty text, words, NaN, infinity,
    // booleans and null are refused. The text 1e39 is refused as well, being above the largest
    // float of about 3.4e38. Limits depend on the member: a harm rate may be -0.9 but not -1.5,
    // while a monster hp rate of -1 is already too low.
    const MemberCase cases[] = {
        {"mRateMonsterHp", "1.75", true},          {"mRateMonsterHp", 1.75, true},
        {"mRateMonsterHp", "fast", false},         {"mRateMonsterHp", "", false},
        {"mRateMonsterHp", "NaN", false},          {"mRateMonsterHp", "Infinity", false},
        {"mRateMonsterHp", "1e39", false},         {"mRateMonsterHp", "-1", false},
        {"mRateMonsterHp", true, false},           {"mRateMonsterHp", nullptr, false},
        {"mHarmRate_Army1ToArmy2", "-1.5", false}, {"mHarmRate_Army1ToArmy2", "-0.9", true},
        {"mRateMonsterLevel", "500", false},       {"mBaseHp_Monster1", "1e7", false},
        {"mMonsterLevelAddByLevel", "-0.5", true}, {"eOreHPBase", "1e9", false},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value.dump());
        nlohmann::json text = FullOverride();
        text[c.member] = c.value;
        // The objects are shared by the rows, and the previous row left its values in them. Each
        // row starts again from known numbers.
        config_->mRateMonsterHp = 1.0f;
        config_->mHarmRate_Army1ToArmy2 = 4.0f;
        config_->mRateMonsterLevel = 5.0f;
        config_->mBaseHp_Monster1 = 340.0f;
        config_->mMonsterLevelAddByLevel = 0.8f;
        data_->eOreHPBase = 100.0f;
        LogCapture log;
        // Called directly, so neither the hub nor the online state plays a part.
        data_->ApplyOverride(text.dump());
        const bool logged = log.Has(LogLevel::Warning, std::string("'") + c.member + "'");
        // A warning must appear exactly when the value is refused. The quotes around the name keep
        // a longer member name from matching.
        EXPECT_EQ(logged, !c.applied);
        // One bad member must not stop the others. The level rate becomes 2 in each row except the
        // one where its own value, 500, is refused and the 5 stays.
        EXPECT_FLOAT_EQ(config_->mRateMonsterLevel,
                        std::string(c.member) == "mRateMonsterLevel" ? 5.0f : 2.0f);
    }
}

TEST_F(BalanceOverride, MissingMembersKeepTheirValuesAndAreEachLogged) {
    LogCapture log;
    data_->ApplyOverride(R"({"eSoldierAttPercent": "4", "mRateMonsterAttack": "3"})");
    EXPECT_FLOAT_EQ(data_->eSoldierAttPercent, 4.0f);
    EXPECT_FLOAT_EQ(data_->eSoldierAttBase, 15.0f);
    EXPECT_FLOAT_EQ(config_->mRateMonsterAttack, 3.0f);
    EXPECT_FLOAT_EQ(config_->mRateMonsterHp, 1.0f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'eSoldierAttBase' is missing"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'mLevelAttackConfigId' is missing"));
    // One warning per absent member: 55 of the 56 CombatData numbers, both dialog texts, 24 of the
    // 25 battle constants and the table identifier, 82 in total.
    EXPECT_EQ(log.Count(LogLevel::Warning), 56 - 1 + 2 + 25 - 1 + 1);
}

TEST_F(BalanceOverride, TheTableIdentifierMustNameAnExistingTable) {
    // Path steps are refused even where the text ends in the name of an existing table. An unknown
    // name and an empty one fare the same, and the identifier in use stays.
    for (const char* id : {"../resources/LevelAttackConfig0", "NoSuchTable", "0/../../x", ""}) {
        SCOPED_TRACE(id);
        levels_->mLevelAttackConfigId = "0";
        nlohmann::json text = FullOverride();
        text["mLevelAttackConfigId"] = id;
        LogCapture log;
        data_->ApplyOverride(text.dump());
        EXPECT_EQ(levels_->mLevelAttackConfigId, "0");
        EXPECT_TRUE(log.Has(LogLevel::Warning, "mLevelAttackConfigId"));
    }
}

TEST_F(BalanceOverride, TextThatIsNotAJsonObjectChangesNothing) {
    // Valid JSON is not enough: the array and the quoted string parse but are no objects. The last
    // text breaks off in the middle, and its parse error must not escape as an exception, which
    // would fail the test.
    for (const char* text : {"not json", "[1, 2]", "\"0\"", "{\"eSoldierAttPercent\": "}) {
        SCOPED_TRACE(text);
        LogCapture log;
        data_->ApplyOverride(text);
        EXPECT_FLOAT_EQ(data_->eSoldierAttPercent, 2.05f);
        EXPECT_FLOAT_EQ(config_->mRateMonsterAttack, 1.1f);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "not a JSON object"));
    }
}

TEST(DialogFlags, AreComputedOnceFromTheDialogTexts) {
    struct DialogCase {
        const char* army;
        const char* screen;
        std::array<bool, 2> flags;
    };
    // Blank text, whether empty or a space, counts as switched on, and so does the exact text
    // "on". The comparison respects case, so "ON" gives false.
    const DialogCase cases[] = {
        {"on", "off", {true, false}}, {"off", "on", {false, true}}, {"", "", {true, true}},
        {"on", " ", {true, true}},    {"ON", "on", {false, true}},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(std::string(c.army) + "/" + c.screen);
        // Each row needs a new object, because the flags can be kept after the first call.
        CombatData data;
        data.army_dialog = c.army;
        data.screen_dialog = c.screen;
        EXPECT_EQ(data.mServerState(), c.flags);
        data.army_dialog = "off";
        data.screen_dialog = "off";
        // Once _initserverstate is filled, later changes to the texts must not alter the answer.
        // Both are "off" by now, yet the first flags come back. The check is skipped when nothing
        // was stored.
        if (!data._initserverstate.empty()) {
            EXPECT_EQ(data.mServerState(), c.flags);
        }
    }
}

}  // namespace
