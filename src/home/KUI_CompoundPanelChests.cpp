// The home's chests: earning one on the chapter's chest stage, the shelf, and the chest pop-up with its
// countdown view (a video takes 30 minutes off) and its reward view (coins or gems with a fly). Also
// where the home builds its reward sub-views (air drop, offline reward) and starts the income loops.
#include <random>
#include <string>

#include "battle/ModeLogicManager.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/Global.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/BoxPropItem.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/TutorialPointerStandIn.h"
#include "home/UI_Express.h"
#include "home/UI_OutLineReward.h"
#include "meta/TaskManager.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// In these paths the time view and the reward view both sit under the pop-up, so HideBoxPopup only
// has to switch off the parent.
constexpr const char* kPopup = "Root_BoxPopup";
constexpr const char* kPopupTime = "Root_BoxPopup/TimeBg";
constexpr const char* kPopupFree = "Root_BoxPopup/FreeBg";

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

// An id other than 1 falls to the normal chest, here and in the helpers below. The result is a
// reference into PlayerDate's shared state, so an assignment through it changes the countdown
// itself; BoxPropOnEnter relies on that when it fills the time before saving it.
float& CountdownOf(int32_t id) {
    return id == 1 ? PlayerDate::mBoxProp1CurTime : PlayerDate::mBoxProp0CurTime;
}

// The flag is kept apart from the countdown: it picks the view in ShowBoxPopup and stops
// BoxPropOnEnter from restarting the time of a chest that is ready to be opened.
bool WaitingOf(int32_t id) {
    return id == 1 ? PlayerDate::mBoxProp1WaitOpen : PlayerDate::mBoxProp0WaitOpen;
}

// FillFreeView and OnClickOpenBtn both ask this, so the kind of award on display is chosen by the
// same flag as the kind paid out.
bool PaysCoins(int32_t id) {
    return id == 1 ? PlayerDate::mBoxProp1CoinState : PlayerDate::mBoxProp0CoinState;
}

// The video's analytics context of a chest (exposure and request share it).
RewardContext BoxVideoContext(int32_t id) {
    // These texts label analytics events rather than anything on the screen, so they do not depend
    // on Chinese() and must not be run through localization.
    if (id == 1) return {"高级宝箱弹窗", "高级宝箱领取金币", "加速", "高级宝箱加速30分", "1"};
    return {"普通宝箱弹窗", "普通宝箱领取金币", "加速", "普通宝箱加速30分", "1"};
}

// Half of a digit text, rounded down, by long division.
DigitAmount HalfOf(const DigitAmount& digits) {
    // The carry is the remainder of the digit before, 0 or 1, so a value is at most 19 and its
    // half fits one character. "125" gives the digits 0, 6 and 2, and the last remainder is
    // dropped.
    std::string out;
    int32_t carry = 0;
    for (const char c : digits) {
        const int32_t value = carry * 10 + (c - '0');
        out.push_back(static_cast<char>('0' + value / 2));
        carry = value % 2;
    }
    // Division can leave a zero in front, so "062" is cut to "62". A result of zeros only, as from
    // "1", has no digit to start at and comes back as a single "0".
    const size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? "0" : out.substr(first);
}

void ScaleOutExpress() {
    // The board panel may be absent and its express button may already be hidden; only a visible
    // button is told to go.
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    if (board != nullptr && board->Root_express && board->Root_express->GetGameObject()->ActiveSelf())
        board->IsShowExpress(false);
}

// Where a reward without a picture of its own flies from: the middle of the home panel (world zero of
// the screen-space canvas would be its bottom-left corner).
Vector3 Middle(GameObject* root) {
    return root != nullptr ? root->GetTransform()->Position() : Vector3::Zero();
}

}  // namespace

DigitAmount KUI_CompoundPanel::BoxCoinsFromCoinAD(const DigitAmount& coinAD, int32_t id) {
    // The check comes before the arithmetic because HalfOf turns each character into a number by
    // subtracting '0', which would make nonsense of a sign, a point or a unit letter.
    if (coinAD.empty() || !CoinUnit::IsAllNumInStr(coinAD)) {
        Log::Warning("home: chest reward from CoinAD '" + coinAD + "' is not a digit text; it pays nothing");
        return "";
    }
    // Exact in digits: x 10 for the advanced chest, x 2.5 (x 5, halved, rounded down) for the normal one.
    if (id == 1) return coinAD == "0" ? "0" : CoinUnit::GetStringMultiply(coinAD, "10");
    // Multiplying before halving keeps the fraction until the last step: "7" gives 35 and then 17,
    // while halving first would give 3 and then 15. The advanced chest turns the same "7" into 70.
    return HalfOf(CoinUnit::GetStringMultiply(coinAD, "5"));
}

// The amount is not stored anywhere: the reward view asks when it is filled and the open button
// asks again, so the payout follows the counter's value at the moment of the click.
DigitAmount KUI_CompoundPanel::GetBoxPopup0CoinCount() {
    return BoxCoinsFromCoinAD(UIStringCounter::m_Instance()->CoinAD(false), 0);
}

DigitAmount KUI_CompoundPanel::GetBoxPopup1CoinCount() {
    return BoxCoinsFromCoinAD(UIStringCounter::m_Instance()->CoinAD(false), 1);
}

// The limit is inclusive because one video takes off 1800 seconds: at exactly 1800 nothing is left
// and the chest can open, while 1801 leaves one second and gets the "30 mins off" text.
std::string KUI_CompoundPanel::BoxPopupVideoLabel(float countdown, bool chinese) {
    if (countdown <= 1800.0f) return chinese ? "立即打开" : "Open it now";
    return chinese ? "立减30分钟" : " 30 mins off";
}

// Looks up the nodes first, since the button handlers and the first BoxPropUpdateShow work on
// them, and starts the income loops last. A node missing from the prefab leaves an empty Ref,
// which is why later uses test it.
void KUI_CompoundPanel::InitRewards() {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    mRoot_BoxPopup = Ref<GameObject>(widgets.Child(kPopup));
    mRoot_BoxPopupTime = Ref<GameObject>(widgets.Child(kPopupTime));
    mRoot_BoxPopupFree = Ref<GameObject>(widgets.Child(kPopupFree));
    mBoxProp0 = Ref<GameObject>(widgets.Child("Root_BoxProp/Bg/BoxProp0"));
    mBoxProp1 = Ref<GameObject>(widgets.Child("Root_BoxProp/Bg/BoxProp1"));
    // The list is emptied before it is filled, so a repeated call does not enter an item twice.
    // The search includes inactive children, because a chest with no stock is switched off and
    // must still be found for later updates.
    mBoxPropItems.clear();
    if (Resource() != nullptr)
        for (BoxPropItem* item : Resource()->GetComponentsInChildren<BoxPropItem>(true))
            mBoxPropItems.emplace_back(item);
    if (mRoot_BoxPopup) mRoot_BoxPopup->SetActive(false);
    // The pop-up's buttons do not test the panel's lock.
    widgets.OnClick(
        "Root_BoxPopup/TimeBg/Btn_Close", [this] { HideBoxPopup(); }, buttons_);
    widgets.OnClick(
        "Root_BoxPopup/FreeBg/Btn_Close", [this] { HideBoxPopup(); }, buttons_);
    widgets.OnClick(
        "Root_BoxPopup/TimeBg/Btn_Video", [this] { OnClickBoxPopupVideo(); }, buttons_);
    widgets.OnClick(
        "Root_BoxPopup/FreeBg/Btn_Open", [this] { OnClickOpenBtn(); }, buttons_);
    BoxPropUpdateShow();

    UIManager* views = UIManager::m_Instance();
    // The panel owns both sub-views and UIManager only gets a bare pointer. That pointer is also
    // set when the node is missing, so null replaces whatever view was registered before.
    if (GameObject* root = widgets.Child("Root_Exress")) express_ = std::make_unique<UI_Express>(root);
    views->UI_Express = express_.get();
    if (Root_OutLine) outLineReward_ = std::make_unique<UI_OutLineReward>(Root_OutLine->GetGameObject());
    views->UI_OutLineReward = outLineReward_.get();
    if (GameObject* drop = widgets.Child("Root_Bottom/Buttom/Root_express/Btn_express")) {
        InputArea::AttachKUIOnClick(drop, [this](GameObject*) {
            // Unlike the pop-up's buttons this one respects the lock, and it does so before the
            // analytics calls, so a refused tap is not counted as a click.
            if (CheckIsLock()) {
                Log::Info("isLock......");
                return;
            }
            AnalyzeManager::m_Instance()->AdsSceneClick("主界面", "主界面-空投宝箱", "0");
            if (SDKManager* hub = SDKManager::Instance()) {
                hub->CustomEvent("Button_1:Intensify_Express", "");
                hub->GAevent("Intensify_Express");
            }
            if (express_) express_->ShowHideExpressPanel(true);
            // The board's own express button is hidden while the air drop panel is opened from
            // here.
            UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
            if (board != nullptr && board->Root_express)
                board->Root_express->GetGameObject()->SetActive(false);
        });
    }

    // Drawn from a generator of its own, seeded by the clock: a draw from the game's seeded generator here
    // would shift every seeded run that passes the home (the battle sessions among them).
    std::mt19937 interval(static_cast<uint32_t>(Utils::GetNowTimeStampSeconds()));
    // Dropping 8 of the 32 random bits leaves 24, which a float holds exactly. Divided by 2 to the
    // 24th they give a fraction from 0 up to 1, so the interval lies between 60 and 120; a
    // fraction of one half gives 90. It is set before the loops start.
    onlineRewardstimer = 60.0f + 60.0f * static_cast<float>(interval() >> 8) / static_cast<float>(1u << 24);
    StartAddCoins();
    StartOnlineRewardstimer();
    StartDiaoJinBi();
}

// A chest is earned when the last battle was won and the player's level is one past the stored
// chest stage, so that stage has just been cleared. With "BoxLV" at 4 the level must be 5.
void KUI_CompoundPanel::BoxPropOnEnter() {
    const int32_t boxLevel = PlayerPrefs::GetInt("BoxLV", 0);
    const int32_t kind = PlayerPrefs::GetInt("TypeBox", 0);
    if (ModeLogicManager::m_Instance()->gameResult == ModeLogicManager::GameResult::Success &&
        boxLevel + 1 == PlayerDate::mPlayLevel) {
        const int32_t id = kind == 1 ? 1 : 0;
        id == 1 ? PlayerDate::ChangeBoxProp1Count(1) : PlayerDate::ChangeBoxProp0Count(1);
        float& left = CountdownOf(id);
        // The countdown starts only if no chest of this kind is waiting or still counting. A
        // further chest just raises the stock and leaves the running time of the first one alone.
        if (!WaitingOf(id) && left <= 0.0f) {
            left = id == 1 ? PlayerDate::mBoxProp1MaxTime : PlayerDate::mBoxProp0MaxTime;
            id == 1 ? PlayerDate::SaveBoxProp1TimeDate() : PlayerDate::SaveBoxProp0TimeDate();
        }
        Log::Info("home: chest " + std::to_string(id) + " earned on stage " + std::to_string(boxLevel));
    }
    BoxPropUpdateShow();
}

// Call this after every change of the chest stock or state. The items refresh themselves first,
// then each shelf place is shown only while its stock is above zero.
void KUI_CompoundPanel::BoxPropUpdateShow() {
    for (const Ref<BoxPropItem>& item : mBoxPropItems)
        if (item) item->UpdateShow();
    if (mBoxProp0) mBoxProp0->SetActive(PlayerDate::mBoxProp0Count > 0);
    if (mBoxProp1) mBoxProp1->SetActive(PlayerDate::mBoxProp1Count > 0);
}

// Closing goes through HideBoxPopup and not just SetActive, because the bottom bar, the fight
// button and the tutorial have to come back too.
void KUI_CompoundPanel::ChangeBoxPropUpdateOpenState() {
    HideBoxPopup();
    BoxPropUpdateShow();
}

// Fills the reward view of a waiting chest: the coin or the gem award with its amount.
static void FillFreeView(const PanelWidgets& widgets, int32_t id) {
    const bool coins = PaysCoins(id);
    if (GameObject* coin = widgets.Child("Root_BoxPopup/FreeBg/Award_Coin")) coin->SetActive(coins);
    if (GameObject* gem = widgets.Child("Root_BoxPopup/FreeBg/Award_Diamond")) gem->SetActive(!coins);
    const DigitAmount amount =
        id == 1 ? KUI_CompoundPanel::GetBoxPopup1CoinCount() : KUI_CompoundPanel::GetBoxPopup0CoinCount();
    if (Text* count = widgets.Get<Text>("Root_BoxPopup/FreeBg/Award_Coin/Count"))
        count->SetText("+" + CoinUnit::UnitConversion(amount, true));
    // The gem amounts are fixed and written a second time in OnClickOpenBtn, which does the
    // paying; both places have to change together.
    if (Text* gems = widgets.Get<Text>("Root_BoxPopup/FreeBg/Award_Diamond/Count"))
        gems->SetText(id == 1 ? "+40" : "+10");
}

static void ShowBoxPicture(const PanelWidgets& widgets, int32_t id) {
    Image* picture = widgets.Get<Image>("Root_BoxPopup/TimeBg/BoxProp");
    if (picture == nullptr) return;
    const char* name = id == 1 ? "awardbox2_normalsp" : "awardbox1_normalsp";
    // If the sprite cannot be loaded the picture keeps the one it had.
    if (auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name))
        picture->SetSprite(sprite);
}

void KUI_CompoundPanel::ShowBoxPopup(int32_t id) {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    ShowStartPanelShowFight(false);
    // The id must be set before anything else reads it: UpdateBoxPopupTime below, and later the
    // video and open handlers, take the chest from this field and not from a parameter.
    mCurShowBoxPopupId = id;
    isUpdateBoxPopupTime = true;
    if (mRoot_BoxPopup) mRoot_BoxPopup->SetActive(true);
    ShowStartPanelShowFight(false);
    const float left = CountdownOf(id);
    // An exposure of the speed-up video is reported only while there is time left to take off.
    if (left > 0.0f) {
        const RewardContext c = BoxVideoContext(id);
        AnalyzeManager::m_Instance()->AdsExposure(c.mainScene, c.subScene, c.rewardType, c.rewardName,
                                                  c.rewardCount);
    }
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->IsShowBottom(false);
    ScaleOutExpress();
    if (mRoot_BoxPopupFree) mRoot_BoxPopupFree->SetActive(false);
    // The waiting flag alone decides here, so exactly one of the two views is shown.
    const bool waiting = WaitingOf(id);
    if (waiting) {
        if (mRoot_BoxPopupFree) mRoot_BoxPopupFree->SetActive(true);
        FillFreeView(widgets, id);
    }
    if (mRoot_BoxPopupTime) mRoot_BoxPopupTime->SetActive(!waiting);
    if (Text* label = widgets.Get<Text>("Root_BoxPopup/TimeBg/Btn_Video/Text"))
        label->SetText(BoxPopupVideoLabel(left, Chinese()));
    ShowBoxPicture(widgets, id);
    // Writes the time and title at once, so the pop-up does not open with the texts of the chest
    // shown before.
    UpdateBoxPopupTime(0.0f);
    TutorialManagerStandIn::ShowTutorial(false);
    // Arms the open button again; OnClickOpenBtn sets this flag after paying, which allows one
    // payout per showing.
    mIsClickBoxPopup = false;
}

// Second way into the pop-up, used after a video has run the time down. The chest comes from
// mCurShowBoxPopupId, and the parameter only picks the picture.
void KUI_CompoundPanel::ShowBoxPopupOpen(int32_t id) {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    isUpdateBoxPopupTime = true;
    if (mRoot_BoxPopup) mRoot_BoxPopup->SetActive(true);
    ShowStartPanelShowFight(false);
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->IsShowBottom(false);
    ScaleOutExpress();
    const int32_t shown = mCurShowBoxPopupId;
    if (CountdownOf(shown) <= 0.0f && mRoot_BoxPopupFree) {
        // Switching off and on again makes the view go through activation even if it was already
        // active.
        mRoot_BoxPopupFree->SetActive(false);
        mRoot_BoxPopupFree->SetActive(true);
        FillFreeView(widgets, shown);
    }
    if (mRoot_BoxPopupTime) mRoot_BoxPopupTime->SetActive(!WaitingOf(shown));
    ShowBoxPicture(widgets, id);
    UpdateBoxPopupTime(0.0f);
    TutorialManagerStandIn::ShowTutorial(false);
    mIsClickBoxPopup = false;
}

// Undoes what the show methods hid and stops the time display. mCurShowBoxPopupId keeps its value,
// so a video reward that arrives after closing still goes to the chest last shown.
void KUI_CompoundPanel::HideBoxPopup() {
    isUpdateBoxPopupTime = false;
    if (mRoot_BoxPopup) mRoot_BoxPopup->SetActive(false);
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->IsShowBottom(true);
        bar->SwitchPanel(3);
    }
    ShowStartPanelShowFight(true);
    TutorialManagerStandIn::ShowTutorial(true);
}

// Only displays the countdown and does not advance it, so extra calls are harmless. The cast cuts
// off the fraction: 59.9 is shown as 59 seconds.
void KUI_CompoundPanel::UpdateBoxPopupTime(float /*SecTime*/) {
    if (!isUpdateBoxPopupTime) return;
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    const int32_t id = mCurShowBoxPopupId;
    if (Text* time = widgets.Get<Text>("Root_BoxPopup/TimeBg/Time"))
        time->SetText(Global::FormatIntToStringDateBoxValue(static_cast<int32_t>(CountdownOf(id))));
    if (Text* title = widgets.Get<Text>("Root_BoxPopup/TimeBg/Txt_title")) {
        const bool chinese = Chinese();
        title->SetText(id == 1 ? (chinese ? "高级宝箱" : "Senior treasure chest")
                               : (chinese ? "普通宝箱" : "ordinary treasure chest"));
    }
}

void KUI_CompoundPanel::OnClickBoxPopupVideo() {
    PlayBtnSound();
    const int32_t id = mCurShowBoxPopupId;
    if (id == 0 || id == 1) {
        RewardedVideo video(RewardedVideo::RewardedPlacement(), BoxVideoContext(id));
        // The reward arrives later than the click, so the callback is handed the panel through
        // WhileAlive instead of capturing this. It has to be set before AdsClick starts the
        // request.
        video.onRewarded = WhileAlive(*this, [](KUI_CompoundPanel& home) { home.VideoSucceed(); });
        video.AdsClick();
    }
    BoxPropUpdateShow();
}

void KUI_CompoundPanel::VideoSucceed() {
    const int32_t id = mCurShowBoxPopupId;
    // The result is not held at zero: 2400 becomes 600, but 1500 becomes -300. Readers therefore
    // test for zero or less.
    CountdownOf(id) -= 1800.0f;
    if (SDKManager* hub = SDKManager::Instance())
        hub->GAevent(id == 1 ? "DeluxeTreasure_Time" : "OrdinaryChests_Time");
    Log::Info("home: chest " + std::to_string(id) + " video took 30 minutes off");
    if (PlayerDate::mBoxProp0CurTime <= 0.0f || PlayerDate::mBoxProp1CurTime <= 0.0f) {
        // Stops the time display during the short delay, so a negative rest is not drawn;
        // ShowBoxPopupOpen turns it on again.
        isUpdateBoxPopupTime = false;
        Later(*this, 0.2f, [](KUI_CompoundPanel& home) { home.ShowBoxPopupOpen(home.mCurShowBoxPopupId); });
    } else {
        HideBoxPopup();
    }
}

void KUI_CompoundPanel::OnClickOpenBtn() {
    PlayBtnSound();
    // The pop-up stays open while the coins or gems fly, so a second tap is possible; without this
    // test it would pay again and take another chest.
    if (mIsClickBoxPopup) return;
    const int32_t id = mCurShowBoxPopupId;
    const bool coins = PaysCoins(id);
    const auto hide = WhileAlive(*this, [](KUI_CompoundPanel& home) { home.HideBoxPopup(); });
    if (coins) {
        const DigitAmount amount = id == 1 ? GetBoxPopup1CoinCount() : GetBoxPopup0CoinCount();
        // The advanced chest books its coins here and the fly is then only a picture of it. For
        // the normal chest the amount is handed to PlayCoinFly and no booking is made here.
        if (id == 1) {
            if (!amount.empty()) PlayerDate::ChangeCoinCount(amount, true, false, true);
            FlyCoinsAnim(amount, Middle(Resource()), hide);
        } else {
            PlayCoinFly(amount, Middle(Resource()), hide, false);
        }
        Log::Info("home: chest " + std::to_string(id) + " paid " + amount + " coins");
    } else {
        FlyDiamondAnim();
        const std::string gems = id == 1 ? "40" : "10";
        // The gems are booked after 0.8 seconds, to follow the fly, and the bar is refreshed only
        // after the booking so that it shows the new total. The text is captured by value because
        // the local one is gone by then.
        Later(*this, 0.8f, [gems](KUI_CompoundPanel& home) {
            PlayerDate::ChangeDiamondCount(gems, true);
            if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->UpdateDiamond();
            home.HideBoxPopup();
        });
        Log::Info("home: chest " + std::to_string(id) + " paid " + gems + " gems");
    }
    // Takes one chest from the stock and puts the next one back to a full countdown that is not
    // waiting. Time and flag are saved by separate calls, and both are needed for the stored state
    // to match.
    if (id == 1) {
        PlayerDate::ChangeBoxProp1Count(-1);
        PlayerDate::mBoxProp1WaitOpen = false;
        PlayerDate::mBoxProp1CurTime = PlayerDate::mBoxProp1MaxTime;
        PlayerDate::SaveBoxProp1TimeDate();
        PlayerDate::SavemBoxProp1WaitOpenDate();
    } else {
        PlayerDate::ChangeBoxProp0Count(-1);
        PlayerDate::mBoxProp0WaitOpen = false;
        PlayerDate::mBoxProp0CurTime = PlayerDate::mBoxProp0MaxTime;
        PlayerDate::SaveBoxProp0TimeDate();
        PlayerDate::SavemBoxProp0WaitOpenDate();
    }
    BoxPropUpdateShow();
    mIsClickBoxPopup = true;
    // Opening either chest, for coins or for gems, counts as one step of this task.
    TaskManager::m_Instance()->UpdateTask(TaskType::eShopBuyCard, 1);
}

void KUI_CompoundPanel::BoxAdsSceneExpose() {
    // The state is read when the delay ends, not when it starts. The lambda uses only static data
    // and captures no panel, so it can run after the home has closed.
    RunLater(1.0f, [] {
        if (!PlayerDate::mBoxProp0WaitOpen && PlayerDate::mBoxProp0Count > 0 &&
            PlayerDate::mBoxProp0CurTime > 0.0f)
            AnalyzeManager::m_Instance()->AdsSceneExpose("主界面", "主界面-普通宝箱");
        if (!PlayerDate::mBoxProp1WaitOpen && PlayerDate::mBoxProp1Count > 0 &&
            PlayerDate::mBoxProp1CurTime > 0.0f)
            AnalyzeManager::m_Instance()->AdsSceneExpose("主界面", "主界面-高级宝箱");
    });
}
