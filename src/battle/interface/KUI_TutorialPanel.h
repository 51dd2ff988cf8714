#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tweens.h"
#include "framework/UIBase.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class EndBoxItem;

// The full-screen overlay through which the tutorial talks to a new player, opened only by
// TutorialManager::StartTutorial and never closed in the run. Between steps it shows nothing and lets
// touches through; a step shows its own root under "Root_Bottom" and, for the guided ones, the tap
// catcher "BG": an image at alpha 1/255 that takes every touch.
//
// The battle steps (1 to 4, the guided recruiting of levels 2 and 3, the super-soldier moment) are in
// KUI_TutorialPanelBattle.cpp, the home steps (6 to 11) in KUI_TutorialPanelHome.cpp, the scripted
// results of the guided battles (step 5) in KUI_TutorialPanelResults.cpp.
//
// A child missing from the content is logged once by name when the overlay is made; the step that
// uses it goes on without it.
class KUI_TutorialPanel : public UIBase {
public:
    // Child paths the overlay binds; the content test checks each one in the prefab.
    static constexpr std::array kWidgetPaths{"BG",
                                             "Root_Top",
                                             "Root_Bottom",
                                             "Root_Bottom/Step1",
                                             "Root_Bottom/Step2",
                                             "Root_Bottom/Step3",
                                             "Root_Bottom/Step4",
                                             "Root_Bottom/Step4/welcome",
                                             "Root_Bottom/Step6",
                                             "Root_Bottom/Step8",
                                             "Root_Bottom/Step2/createarmyitem0",
                                             "Root_Bottom/Step2/createarmyitem1",
                                             "Root_Bottom/Step3/Btn_Attack",
                                             "Root_Bottom/StepMaskBg",
                                             "Root_Bottom/Step6/TutorialTipsBtn",
                                             "Root_Bottom/Step6/TutorialTipsBtn/Btn_startGame/Img_home_bg",
                                             "Root_Bottom/Step8/TutorialTips",
                                             "Root_Bottom/Step8/TutorialTips/Img_home_bg",
                                             "Root_Bottom/Step6_1",
                                             "Root_Bottom/Step6_2",
                                             "Root_Bottom/Step6_1/createarmyitem0",
                                             "Root_Bottom/Step6_2/createarmyitem0",
                                             "Root_Bottom/Step6_1/Attack",
                                             "Root_Bottom/Step6_2/Attack",
                                             "Root_Bottom/Step7",
                                             "Root_Bottom/Step7/Super",
                                             "Root_Bottom/Count",
                                             "Root_Bottom/Count/Txt_Count",
                                             "Root_Bottom/Count/Des",
                                             "Step5",
                                             "Step5/EndSucceedBox/SucceedBox/zi",
                                             "Step5/BG",
                                             "Step5/BG/BoxItem",
                                             "Step5/DoubleAward/BG",
                                             "Step5/DoubleAward/Double",
                                             "Step5/EndSucceedBox/SucceedBox/Btn_Normal/TutorialTips",
                                             "Step5/DoubleAward/Double/double_txt",
                                             "Step5/EndSucceedBox",
                                             "Step5/EndSucceedBox/SucceedBox/Txt_Time/Time",
                                             "Step5/EndSucceedBox/SucceedBox/Txt_Harm/harm",
                                             "Step5/EndSucceedBox/SucceedBox/Btn_Normal",
                                             "Step5/DoubleAward",
                                             "Step5/EndSucceedBox/SucceedBox/BoxList",
                                             "Step5/EndSucceedBox/SucceedBox/Key/Item0",
                                             "Step5/EndSucceedBox/SucceedBox/Key/Item1",
                                             "Step5/EndSucceedBox/SucceedBox/Key/Item2",
                                             "Step5/DoubleAward/Btn_Close",
                                             "Step5/DoubleAward/BG/Btn_Video"};
    static constexpr const char* kBoxList = "Step5/EndSucceedBox/SucceedBox/BoxList";
    // The step-4 effect's bundle and asset.
    static constexpr const char* kStep4EffKey = "single/prefab/eff_step4tutorial";
    static constexpr const char* kStep4EffName = "eff_step4tutorial";

    // The overlay while it exists (it is never closed once made); null before the first step.
    static KUI_TutorialPanel* Current();

    void Init() override;
    // Runs the current step: 1 Step1, 6 Step6, 7 Step7, 8 Step8(false), 9 Step9, 10 Step10, 11 Step11,
    // each test against the step as the one before left it; then the home bar's blind-box button.
    void virtualEnter(const ParamArray& paras) override;
    void OnEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // ---- The frame (KUI_TutorialPanel.cpp)
    // The tap catcher fades from black at 1/255 to 200/255 over `time` seconds.
    void mMaskAnim(float time);
    // The tap catcher on or off, black at 1/255 (invisible but catching every touch).
    void mSetMaskAnim(bool IsShow);
    // The tap counter emptied.
    void ResetItemCount();
    // "cur/max" and the card's line, the counter moved over card `uiid`.
    void UpdateCreateCountShow(int32_t curCount, int32_t maxCount, int32_t uiid);
    // Moves the counter over card `uiid` (0 to 3) and gives its line in the current language; any other
    // id gives the empty text and leaves the counter where it is.
    std::string GetCreateItemDes(int32_t uiid);
    // The local x of the counter over card `uiid`, for the ids GetCreateItemDes knows.
    static bool CountX(int32_t uiid, float& x);
    void OnClickBg_Mask();

    // ---- Battle steps (KUI_TutorialPanelBattle.cpp)
    void UpdatHuaDong();
    // The step-2 highlights follow the recruit cards out (to local y `Num` in 0.5 s).
    void FigerMoveAnimtor(float Num);
    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void ExitStep4();
    void OnClickStep2Item0();
    void OnClickStep2Item1();
    void OnClickStep3Attack();
    void OnEnterStep6_1();
    void OnStartStep6_1();
    void OnEnterStep6_2();
    void OnStartStep6_2();
    void OnClickStep6_1Item0();
    void OnClickStep6_1Attack();
    void OnClickStep6_2Item0();
    void OnClickStep6_2Attack();
    void mOnEnterStep7();
    void OnClickStep7Super();
    void HideStep7();

    // ---- Home steps (KUI_TutorialPanelHome.cpp)
    void Step6();
    void OnClickStartBtn();
    void ExitStep6();
    void HideStep6();
    void Step7();
    void ExitStep7();
    void Step8(bool isShow);
    void ExitStep8();
    void HideStep8();
    void OnExitStep6_1();
    void Step9();
    void ExitStep9();
    void Step10();
    void ExitStep10();
    void HideStep10();
    void Step11();
    void ExitStep11();

    // ---- Scripted results (KUI_TutorialPanelResults.cpp)
    void Step5(float time);
    // A chest asks for a key: true when it may open.
    bool ClickBoxItem(int32_t mId);
    // Places the chest pointer while guided openings are due.
    void CheckEndBoxTutorial();
    // The base coins of the claim: the end coins of the level after the one just played.
    static int32_t mEndBaseCoinCount();
    void OnClickSucceedNormalBtn();
    void OnClickNormalBtn();
    void OnClickVideoBtn();
    void EndBack();
    void ExitStep5();

    // ---- State (names as the tutorial's other users read them)
    bool isStartStep1 = false;
    int32_t mCurCreateItem0Count = 0;
    int32_t mMaxCreateItem0Count = 3;
    int32_t mCurCreateItem1Count = 0;
    int32_t mMaxCreateItem1Count = 5;
    bool isExitStep4 = false;
    engine::Ref<engine::GameObject> mStep4Eff;
    float mStartStep6_1Time = 1.5f;
    int32_t mCurCreateStep6_1 = 0;
    int32_t mMaxCreateStep6_1 = 5;
    float mStartStep6_2Time = 1.5f;
    int32_t mCurCreateStep6_2 = 0;
    int32_t mMaxCreateStep6_2 = 5;
    // Scripted results.
    int32_t mGameTime = 0;
    bool isGetAward = false;
    bool isEnd = false;
    std::string mEndAwardCoin = "0";
    int32_t mCurKeyCount = 0;
    int32_t mMaxKeyCount = 3;
    int32_t mCurClickTutorialCount = 0;
    bool isEndBoxTutorial = false;
    std::vector<engine::Ref<EndBoxItem>> mEndBoxItemList;
    std::vector<int32_t> mEndBoxItemaAnimIdList;
    int32_t mPlayAnimId = 0;
    // Home steps.
    bool isStartStep6 = false;
    bool isStartStep8 = false;
    bool isStartStep9 = false;
    bool isStartStep10 = false;

    // Widgets, bound once by initUI.
    engine::Ref<engine::GameObject> mBg_Mask;
    engine::Ref<engine::GameObject> mStep1;
    engine::Ref<engine::GameObject> mStep2;
    engine::Ref<engine::GameObject> mStep3;
    engine::Ref<engine::GameObject> mStep4;
    engine::Ref<engine::GameObject> welcome_img;
    engine::Ref<engine::GameObject> mStep5;
    engine::Ref<engine::GameObject> mStep6;
    engine::Ref<engine::GameObject> mStep7;
    engine::Ref<engine::GameObject> mStep8;
    engine::Ref<engine::GameObject> mCurCreateItemPos;
    engine::Ref<engine::GameObject> mCurCreateItemCount;
    engine::Ref<engine::GameObject> mCurCreateItemDes;
    engine::Ref<engine::GameObject> mStep2Item0;
    engine::Ref<engine::GameObject> mStep2Item1;
    engine::Ref<engine::GameObject> mStep3Attack;
    engine::Ref<engine::GameObject> mStepMaskBg;
    engine::Ref<engine::GameObject> mStep5BoxAnim;
    engine::Ref<engine::GameObject> mStep5ClickBg;
    engine::Ref<engine::GameObject> mStep5GetEff;
    engine::Ref<engine::GameObject> mStep5DoubleClickBg;
    engine::Ref<engine::GameObject> Txt_Step5DoubleCoin;
    engine::Ref<engine::GameObject> mStep5BoxTime;
    engine::Ref<engine::GameObject> mStep5BoxHarm;
    engine::Ref<engine::GameObject> Pos_Coin;
    engine::Ref<engine::GameObject> Img_KeyItem0;
    engine::Ref<engine::GameObject> Img_KeyItem1;
    engine::Ref<engine::GameObject> Img_KeyItem2;
    engine::Ref<engine::GameObject> Btn_Succeed_Normal;
    engine::Ref<engine::GameObject> mSucceedBox;
    engine::Ref<engine::GameObject> mDoublePanel;
    engine::Ref<engine::GameObject> mStep6StartEff;
    engine::Ref<engine::GameObject> mStep6StartGame;
    engine::Ref<engine::GameObject> mStep6_1;
    engine::Ref<engine::GameObject> mStep6Item0;
    engine::Ref<engine::GameObject> mStep6_1Attack;
    engine::Ref<engine::GameObject> mStep6_2;
    engine::Ref<engine::GameObject> mStep6_2Item0;
    engine::Ref<engine::GameObject> mStep6_2Attack;
    engine::Ref<engine::GameObject> mStep8Eff;
    engine::Ref<engine::GameObject> Win;

private:
    void initUI();
    // The screen fit of the two roots on screens narrower than 9:16.
    void FitScreen();
    // `step(panel)` after `seconds` of scaled time, while the overlay lives.
    template <class Step>
    void After(float seconds, Step step) {
        Later(*this, seconds, std::move(step));
    }
    static void Show(const engine::Ref<engine::GameObject>& go, bool isShow);
    static bool Shown(const engine::Ref<engine::GameObject>& go);
    static engine::CanvasGroup* Group(const engine::Ref<engine::GameObject>& go);
    // Sets the group of `go` to `from` and fades it to `to`; `done` runs at the end.
    engine::TweenHandle Fade(const engine::Ref<engine::GameObject>& go, float from, float to, float seconds,
                             std::function<void()> done = nullptr);
    static void SetText(const engine::Ref<engine::GameObject>& go, const std::string& text);
    // A sprite of the shared atlas on the image of `go`; a missing sprite is logged.
    static void SetSprite(const engine::Ref<engine::GameObject>& go, const std::string& sprite);
    void HideAllSteps();
    // Shared by the guided recruit highlights of levels 2 and 3.
    void GuidedRecruitTap(int32_t& counter, int32_t required, int32_t card, int32_t uiid, const char* guid,
                          const engine::Ref<engine::GameObject>& highlight,
                          const engine::Ref<engine::GameObject>& attack);
    void GuidedAttackTap(const engine::Ref<engine::GameObject>& attack, bool outBack);
    void StartGuidedBattle(const char* introKey, bool level3);
    // Scripted results.
    void UpdateEndBoxKeyShow();
    void HideChestTips();
    void WiggleChest();
    // The home screen is shown / the offline reward is up.
    static bool HomeShown();
    static bool OutLineRewardUp();
    static void FightShow(bool isShow);

    std::vector<engine::ScopedConnection> buttons_;
    engine::TweenHandle maskFade_;
    bool sent101_ = false;
};
