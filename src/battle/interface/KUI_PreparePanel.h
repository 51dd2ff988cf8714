#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/interface/PrepareBuffItem.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tweens.h"
#include "framework/UIBase.h"
#include "framework/clTimerBetweenValue.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

// The preparation before a battle started from home: three of the six buffs drawn at random on three
// cards, the first always free (without cost the very first time, under a short guide overlay, and for
// a rewarded video afterwards) and two for coins; the battle's starting crystals (counted up when a
// buff adds to them), the coins, the recommended army level and the enemy types of the level. Its start
// button hands over to the home panel's battle start, which closes it. It has no way back.
class KUI_PreparePanel : public UIBase {
public:
    static constexpr const char* kName = "KUI_PreparePanel";
    // Preference keys (1 once done): the guide overlay has been shown through, and the free buff has
    // been taken once without a video.
    static constexpr const char* kFirstOpenPanelKey = "isFirstOpenPreparePanel";
    static constexpr const char* kFirstOpenBuffKey = "isFirstOpenPrepareBuff";
    // The child paths the panel binds; the content test checks each one.
    static constexpr std::array kWidgetPaths{"Root_Top/Top",
                                             "Root_Top/Top/Root_Gold/Txt_Gold",
                                             "Root_Top/Top/Root_coins/Txt_coins",
                                             "Root_Super/BGPanel/Root_Buff/Content",
                                             "Root_Super/BGPanel/Btn_StartGame",
                                             "Root_Tutorial",
                                             "Root_Tutorial/Root_Buff/Content",
                                             "Root_Tutorial/Root_Buff/Content/Item0",
                                             "Root_Super/BGPanel/Btn_StartGame/Tutorial_StartGame",
                                             "Test1",
                                             "Root_Super/Tishi",
                                             "Root_Super/BGPanel/Restrain/Content/Icon0",
                                             "Root_Super/BGPanel/Restrain/Content/Icon1",
                                             "Root_Super/BGPanel/Restrain/Content/Icon2",
                                             "Root_Super/BGPanel/Restrain/Content/Icon3"};
    static constexpr int32_t kCardCount = 3;
    // The recommended level never exceeds the highest army level.
    static constexpr int32_t kMaxRecommendedLevel = 150;
    static constexpr float kFadeSeconds = 0.3f;

    // The panel open, or kept; null while it was never made.
    static KUI_PreparePanel* Current();

    // The recommended army level of a battle level value: 0.8 x the value in single precision, halves
    // to even, at most 150.
    static int32_t RecommendedLevel(float battleLevel);
    static std::string RecommendedText(int32_t level, bool chinese);
    // Red when the lowest army level or the arrow tower's level is below the recommendation.
    static bool RecommendedIsRed(int32_t level, int32_t minArmyLevel, int32_t towerLevel);
    // Which of the four enemy icons a level shows: on every tenth level only the boss (3); else icon n
    // (0-2) when entry n of the row's restraintTips is 1. A row with fewer than three entries shows none
    // (logged once).
    static std::array<bool, 4> EnemyIcons(int32_t playLevel, std::span<const int32_t> restraintTips);
    // How far the top bar moves down on a screen narrower than 1080 x 1920 (scale rate below 1).
    static float TopBarShift(float scaleRate);

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;
    void Run(float SecTime) override;
    void initUI();
    // Between an opening and the next close; a card's video pays only meanwhile.
    bool IsOpen() const { return open_; }

    // The battle crystals grow by `count`; the display counts up from what it shows to the new total.
    void ChangGoldCount(int32_t count);
    // "Reinforce": half the level's start crystals, truncated.
    void SuperGameAddGoldCount();
    void ChangeCompositePanelCoins(const std::string& amount, bool isAdd);
    // The first-opening guide: card mChooseBuffItemId takes its buff as the guide's copy did.
    void VideoSucceed();
    // After the free buff was taken for the first time: the guide ends.
    void SaveTutorial();

    PrepareBuffItem* Card(int32_t slot) const;
    PrepareBuffItem* TutorialCard() const { return TutorialItem.Get(); }
    const std::array<int32_t, kCardCount>& Drawn() const { return mRandomBuff; }
    bool CountingUp() const { return countingUp_; }

    int32_t mChooseBuffItemId = -1;
    std::vector<int32_t> mTotalBuffList{0, 1, 2, 3, 4, 5};
    std::vector<int32_t> mTotalFreeBuffList{0};
    std::array<int32_t, kCardCount> mRandomBuff{0, 1, 2};
    int32_t mFreeId = -1;
    float animTimer = 0.4f;
    std::unique_ptr<clTimerBetweenValue> mLerp;
    bool isFirstOpenPreparePanel = false;

    engine::Ref<engine::Text> Txt_Gold;
    engine::Ref<engine::Text> Panel_txt_coins;
    engine::Ref<engine::Text> RecommendedLV;
    std::vector<engine::Ref<PrepareBuffItem>> mPrepareBuffItemList;
    engine::Ref<engine::CanvasGroup> Root_Tutorial;
    engine::Ref<PrepareBuffItem> TutorialItem;
    engine::Ref<engine::GameObject> Tutorial_StartGame;
    engine::Ref<engine::GameObject> mTestBtn;
    std::array<engine::Ref<engine::GameObject>, 4> mMonsterCreate;

private:
    void OnEnterUpdate();
    void CheckTutorial();
    void ShowRecommendedLV();
    void OnEnterGoldCount();
    void OnEnterUpdateTipsShow();
    void OnClickStartGame();
    void OnClickTest();
    void Opening();

    std::vector<engine::ScopedConnection> buttons_;
    engine::TweenHandle tutorialFade_;
    bool countingUp_ = false;
    bool open_ = false;
};
