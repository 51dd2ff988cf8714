/*
 * Runs a coin pop-up that pays either a plain amount at once or a multiplied amount after a
 * rewarded video. Showing the panel re-arms isClick and has ChangeExpressInfo compute singleCoins
 * and timerCoins, which the two buttons later pay out as stored, so the panel has to be shown
 * before a payout makes sense. Both routes meet in GetCoinsHidePanel, where isClick admits one
 * payout per showing. The coin fly's callback then hides the panel and brings the home screen
 * back.
 */
#include "home/UI_Express.h"

#include <algorithm>
#include <set>

#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/TutorialPointerStandIn.h"
#include "meta/TaskManager.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

constexpr const char* kVideoButton = "Root_scale/Root_btn/Btn_express";
constexpr const char* kFreeButton = "Root_scale/Root_btn/Btn_back";

// The exposure report and the video request both take their name from here, so they agree for the
// same multiplier; 3 gives "金币3倍".
std::string RewardName(int32_t multiple) {
    return "金币" + std::to_string(multiple) + "倍";
}

}  // namespace

UI_Express::UI_Express(GameObject* root) : UI_UIBase(root) {
    // A missing child or Button is skipped, leaving the other button working. The connections are
    // kept in buttons_ because the handlers capture this.
    for (auto [path, handler] :
         {std::pair<const char*, void (UI_Express::*)()>{kFreeButton, &UI_Express::OnClickBackBtn},
          std::pair<const char*, void (UI_Express::*)()>{kVideoButton, &UI_Express::OnClickOpenExpress}}) {
        Transform* at = At(path);
        Button* button = at != nullptr ? at->GetGameObject()->GetComponent<Button>() : nullptr;
        if (button != nullptr)
            buttons_.emplace_back(button->onClick.Add([this, handler] { (this->*handler)(); }));
    }
    if (ui_compoment) ui_compoment->SetActive(false);
}

// Gives null both without a root object and for an unknown path, so callers test the result.
Transform* UI_Express::At(const char* path) const {
    if (!ui_compoment) return nullptr;
    Transform* found = ui_compoment->GetTransform()->Find(path);
    if (found == nullptr) {
        // The set is shared by all instances and outlives them: a missing path is logged the first
        // time, although it is looked up again on later refreshes.
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            Log::Warning(std::string("UI_Express: missing child '") + path + "'");
    }
    return found;
}

Text* UI_Express::TextAt(const char* path) const {
    Transform* at = At(path);
    return at != nullptr ? at->GetGameObject()->GetComponent<Text>() : nullptr;
}

// The comparison is strict: with a limit of 5, a count of 4 still gives 3 and a count of 5 gives
// 2.
int32_t UI_Express::Multiple(int32_t count) {
    return count < PlayerDate::AD_RewardsNumber ? 3 : 2;
}

std::string UI_Express::BadgeText(int32_t multiple, bool chinese) {
    return chinese ? std::to_string(multiple) + "倍" : "x" + std::to_string(multiple);
}

// A count of 7 reads "5/5". The 5 is a literal, separate from the AD_RewardsNumber that Multiple
// uses, so a new limit has to be entered in both places.
std::string UI_Express::CounterText(int32_t count) {
    return std::to_string(std::min(count, 5)) + "/5";
}

// The scale is compared exactly, so a panel that is active but still scaling does not count as
// shown.
bool UI_Express::ExpressIsShow() const {
    return ui_compoment && ui_compoment->ActiveSelf() &&
           ui_compoment->GetTransform()->LocalScale() == Vector3::One();
}

// One reading of the count feeds the multiplier, the badge and the counter, which keeps them
// consistent: a count of 2 gives "x3" and "2/5", a count of 5 gives "x2" and "5/5". singleCoins is
// set first because timerCoins is computed from it.
void UI_Express::ChangeExpressInfo() {
    singleCoins = UIStringCounter::m_Instance()->CoinAD(false);
    const int32_t count = Global::guanggaoShuangbei();
    const int32_t m = Multiple(count);
    timerCoins = CoinUnit::GetStringMultiply(singleCoins, std::to_string(m));
    if (Transform* mark = At("Root_scale/Root_btn/Btn_express/Img_mark"))
        mark->GetGameObject()->SetActive(true);
    if (Text* mark = TextAt("Root_scale/Root_btn/Btn_express/Img_mark/Txt_mark"))
        mark->SetText(BadgeText(m, LocalizationManager::m_Instance()->IsChinese()));
    if (Text* coins = TextAt("Root_scale/Root_coins/Txt_coins"))
        coins->SetText("+" + CoinUnit::UnitConversion(singleCoins, true));
    if (Text* desc = TextAt("Root_scale/Root_btn/Btn_express/Txt_desc"))
        desc->SetText(CoinUnit::UnitConversion(timerCoins, true));
    if (Text* number = TextAt("Root_scale/Number")) number->SetText(CounterText(count));
}

void UI_Express::ShowHideExpressPanel(bool isShow) {
    PlayBtnSound();
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
    if (isShow) {
        // A payout leaves isClick set; without this reset both buttons would stay dead at the next
        // showing.
        isClick = false;
        if (ui_compoment) {
            ui_compoment->SetActive(true);
            ui_compoment->GetTransform()->SetLocalScale(Vector3::One());
            if (Animator* animator = ui_compoment->GetComponent<Animator>();
                animator != nullptr && animator->HasState(0, "Enter"))
                animator->Play("Enter", 0, 0.0f);
        }
        // Has to run before the exposure report below, which sends timerCoins.
        ChangeExpressInfo();
        TutorialManagerStandIn::ShowTutorial(false);
        if (home != nullptr) {
            home->isShowBuyTips = false;
            home->UpdateBuyTipsShow(false);
        }
        if (bar != nullptr) bar->IsShowBottom(false);
        if (Transform* free = At(kFreeButton)) {
            // The free button starts invisible, waits 1 s and grows to full size in 0.2 s, so the
            // video offer stands alone at first. Without the zero scale there would be nothing to
            // grow from.
            free->SetLocalScale(Vector3::Zero());
            Tweens::LocalScale(free, 1.0f, 0.2f).SetDelay(1.0f).SetEase(Ease::OutBack);
        }
        if (home != nullptr) home->ShowStartPanelShowFight(false);
        AnalyzeManager::m_Instance()->AdsExposure("空投箱弹窗", "空投箱领取金币", "货币",
                                                  RewardName(Multiple(Global::guanggaoShuangbei())),
                                                  timerCoins);
        return;
    }
    if (ui_compoment) ui_compoment->SetActive(false);
    if (home != nullptr) home->isShowBuyTips = true;
    if (bar != nullptr) {
        bar->IsShowBottom(true);
        bar->SwitchPanel(3);
    }
    if (home != nullptr) home->UpdateBuyTipsShow(true);
    // The fight display and the tutorial return 0.3 s after the panel is hidden. The home panel is
    // looked up again then, not taken from the pointer read earlier.
    Later(*this, 0.3f, [](UI_Express&) {
        if (KUI_CompoundPanel* shown = KUI_CompoundPanel::Current()) shown->ShowStartPanelShowFight(true);
        TutorialManagerStandIn::ShowTutorial(true);
    });
}

void UI_Express::GetCoinsHidePanel(const DigitAmount& coins, const Vector3& position) {
    // Set before the fly starts, so a second press while the coins are in the air pays nothing.
    if (isClick) return;
    isClick = true;
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home == nullptr) return;
    Log::Info("air drop: " + coins + " coins paid");
    // The pop-up stays open until the fly reports back, and WhileAlive ties that callback to this
    // view's lifetime. The task update below does not wait for it.
    home->PlayCoinFly(coins, position,
                      WhileAlive(*this,
                                 [](UI_Express& view) {
                                     view.ShowHideExpressPanel(false);
                                     if (UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel)
                                         board->ShowHideExpress(false);
                                 }),
                      false);
    TaskManager::m_Instance()->UpdateTask(TaskType::eExress, 1);
}

void UI_Express::OnClickBackBtn() {
    PlayBtnSound();
    Transform* free = At(kFreeButton);
    // The coins start from the button, or from the zero vector if it is missing.
    GetCoinsHidePanel(singleCoins, free != nullptr ? free->Position() : Vector3::Zero());
}

void UI_Express::OnClickOpenExpress() {
    // isClick is read but not set here, so a video that ends without a reward leaves both buttons
    // usable.
    if (isClick) return;
    PlayBtnSound();
    const int32_t m = Multiple(Global::guanggaoShuangbei());
    RewardedVideo video(RewardedVideo::RewardedPlacement(), "空投箱弹窗", "空投箱领取金币", "货币",
                        RewardName(m), timerCoins);
    // The handler is attached before AdsClick starts the request, so the reward has somewhere to
    // go.
    video.onRewarded = WhileAlive(*this, [](UI_Express& view) { view.VideoSucceed(); });
    video.AdsClick();
}

// The payout uses the timerCoins stored when the panel was filled, so the call on the counter just
// before it cannot change the amount the player was shown.
void UI_Express::VideoSucceed() {
    Global::guanggaoShuangbei(1);
    Transform* button = At(kVideoButton);
    GetCoinsHidePanel(timerCoins, button != nullptr ? button->Position() : Vector3::Zero());
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->SetADCOUNT(board->ADCOUNT() + 1);
}
