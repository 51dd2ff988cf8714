// The home's road into a battle: the start button checks stamina and opens the preparation panel, whose
// start hands over to the interim fade, which ends in StartGame. Also the home's stamina videos and the
// display of the bonuses waiting for the next battle.
#include "battle/CameraAnimatior.h"
#include "battle/CoroutinesManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/KUI_PreparePanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Extension.h"
#include "framework/FpsManager.h"
#include "framework/LocalizationManager.h"
#include "framework/MiddleScrollRect.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_Coins.h"
#include "meta/SkinManager.h"
#include "meta/UI_NoEnoughVits.h"
#include "meta/VitManager.h"
#include "services/ATManager.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Seconds from an accepted start to the preparation panel from stage 4 on, and from the panel's opening
// to the stamina deduction.
constexpr float kPrepareDelay = 1.0f;
constexpr float kDeductDelay = 0.7f;

// Sends one event under two names, as the two calls spell theirs differently. Without an
// SDKManager it is skipped and the game goes on.
void Analytics(const std::string& custom, const std::string& ga) {
    if (SDKManager* hub = SDKManager::Instance()) {
        hub->CustomEvent(custom, "");
        hub->GAevent(ga);
    }
}

}  // namespace

// Either leads to the preparation panel or refuses for want of stamina. IsStartGame works as a
// latch: it is cleared by an accepted press and set again on refusal or at the end of
// StartNowGame. Stamina is only compared here; DeductStamina takes it later.
void KUI_CompoundPanel::OnClickStartBtn() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    if (Transform* pointer = Compound_ZhiShi.Get()) pointer->GetGameObject()->SetActive(false);
    if (!IsStartGame) return;
    // Cleared before anything else is started, so a second press during the one-second wait cannot
    // open the preparation twice.
    IsStartGame = false;
    ATManager::m_Instance()->ResetPlayedRewardedVideoAd();
    VitManager* vit = VitManager::m_Instance();
    // Having exactly the cost is enough: if reduce were 5, a stamina of 5 would start and 4 would
    // be refused.
    if (vit->CurrentPlayerVit() >= vit->reduce) {
        Log::Info("home: start pressed with stamina " + std::to_string(vit->CurrentPlayerVit()));
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
            bar->ShowVit();
            bar->ShowVitAnim(false);
            bar->ShowVitAnim(true);
        }
        const auto openPreparation = [] {
            // The panel is looked up when the step runs rather than captured, as a second may have
            // passed; without one, nothing opens.
            KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
            if (home == nullptr) return;
            home->OpenPreparation();
        };
        // Stages up to 3 open the preparation at once; from 4 on it waits kPrepareDelay.
        if (PlayerDate::mPlayLevel > 3) {
            Later(*this, kPrepareDelay, [openPreparation](KUI_CompoundPanel&) { openPreparation(); });
        } else {
            openPreparation();
        }
        return;
    }
    // Too little stamina: the video offer while the day's allowance lasts, else a toast.
    Log::Info("home: start refused, stamina " + std::to_string(vit->CurrentPlayerVit()));
    // Has to come before the count is read: it clears the count of an earlier day, which could
    // otherwise refuse the video offer today.
    IntiCurrentTimeDay();
    if (PlayerPrefs::GetInt("watchvideo", 0) > vit->WatchAdNum) {
        ShowStageHint("体力值不足,不能开始游戏!", "Not enough Stamina, fail to start the game!");
    } else if (UI_NoEnoughVits* popup = noEnoughVits_.get()) {
        popup->SetTitleContent(false);
        popup->ShowHideNoVitPanel(true, nullptr);
    }
    // The refused press gives the latch back; without this the start button would stay dead.
    IsStartGame = true;
}

void KUI_CompoundPanel::OpenPreparation() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    UIManager::m_Instance()->IsShowMainInterfaceBtn(false);
    if (panels->OpenUI(KUI_PreparePanel::kName, false, nullptr, 1.0f, true, {}) == nullptr) {
        // Without the preparation panel the battle starts as the preparation's start would.
        Log::Warning("home: no preparation panel; the battle starts without buffs");
        KUI_InterimPanel::PrepareBattleGold();
        DeductStamina();
        StartNowGame();
        return;
    }
    // The home panel is closed from here on, so the deduction below is a static call that captures
    // nothing of it.
    panels->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
    // The deduction does not test the stamina again: the press did.
    RunLater(kDeductDelay, [] { KUI_CompoundPanel::DeductStamina(); });
}

// Takes the cost of one start from the stamina and stores the result. With 30 and a cost of 5, the
// stamina becomes 25 and "accumulateVit" holds 5. There is no lower limit here, so a caller must
// know that the stamina covers the cost.
void KUI_CompoundPanel::DeductStamina() {
    VitManager* vit = VitManager::m_Instance();
    vit->CurrentPlayerVit(vit->CurrentPlayerVit() - vit->reduce);
    PlayerPrefs::SetInt("accumulateVit", vit->reduce);
    vit->SetCurrentVit(vit->CurrentPlayerVit());
    Log::Info("home: stamina " + std::to_string(vit->CurrentPlayerVit()) + " after the start");
    // Reported when what is left does not pay for another start: 8 less 5 leaves 3, which is below
    // 5.
    if (vit->CurrentPlayerVit() < vit->reduce) Analytics("Vit_Power", "Vit_Power");
}

void KUI_CompoundPanel::OnClickStartBtnStartGame() {
    PlayBtnSound();
    // The start runs first, so the interim panel is asked for before the preparation panel is
    // closed.
    StartNowGame();
    ABUIManagerDepend::m_Instance()->CloseUI(KUI_PreparePanel::kName, true, false, nullptr, 1.0f, {});
}

// Closes the home and hands over to the interim panel, whose fade leads on to StartGame. It checks
// neither stamina nor the latch, so callers must have settled both.
void KUI_CompoundPanel::StartNowGame() {
    LevelIncreNumManager::m_Instance()->SetLevelPercent();
    if (PlayerDate::isEventValueFirstClickStartGame) {
        PlayerDate::SaveEventValueFirstClickStartGame();
        Analytics("Process_1:FirstClickStartGame", "FirstClickStartGame");
    }
    TutorialManager::m_Instance()->ShowTutorial(false);
    EventValue_StartGame();
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
    if (KUI_InterimPanel* interim = KUI_InterimPanel::Open()) {
        interim->StartInterimAnim();
    } else {
        Log::Warning("home: no interim panel; the battle starts without its fade");
        // Without the fade, its preparations are made here: the result is reset, the camera placed
        // and the scene changed. All three come before StartGame, which sets the camera's opening
        // move going.
        ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
        if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
        SceneModeManager::m_Instance()->ChangeGameScene(KUI_InterimPanel::LevelSceneSet());
        StartGame();
    }
    PlayerDate::EventValueFirstDayPlayTenGame();
    Analytics("Button_1:Start", "Start");
    // Opens the latch again, so the start button works when the player is back home.
    IsStartGame = true;
}

void KUI_CompoundPanel::EventValue_StartGame() {
    // Raised before sending, so the number reported includes this start. It also counts when there
    // is no SDKManager.
    ++mEventValueStartCount;
    if (SDKManager* hub = SDKManager::Instance()) {
        hub->CustomEvent("ContinuousPlay:OneGame", std::to_string(mEventValueStartCount));
        hub->GALevelevent("ContinuousPlay_OneGame", std::to_string(mEventValueStartCount));
    }
}

// Sets the battle up once the fade is done. The game mode and the battle configuration are entered
// first, then the game panel is opened, and the camera's opening move comes after both.
void KUI_CompoundPanel::StartGame() {
    // The unit models follow the skins chosen now, before anything of the battle is made.
    GameModeManager::m_Instance()->OnEnter();
    if (BattleConfig* config = BattleConfig::Instance()) config->OnEnterGame();
    if (SDKManager* hub = SDKManager::Instance()) {
        hub->StartGameVideoName();
        hub->CustomEvent("StartFight", std::to_string(PlayerDate::mPlayLevel));
        hub->GALevelevent("StartFight", std::to_string(PlayerDate::mPlayLevel));
    }
    ChangeClip(false);
    if (MiddleScrollRect::Instance) MiddleScrollRect::Instance->Change(false);
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true,
                                            [] {
                                                // The panel is looked up inside the callback because
                                                // it does not exist as a usable pointer before
                                                // OpenUI has made it.
                                                if (KUI_GamePanel* hud = KUI_GamePanel::Current())
                                                    hud->HidePanelAnim();
                                            },
                                            1.0f, true, {});
    Log::Info("home: battle start");
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) {
        camera->StartMainCamreaAnima(ModeLogicManager::m_Instance()->CurModeType);
    } else {
        Log::Warning("home: no battle camera director; the battle does not start");
    }
    // This and the steps below run whether or not a camera director was found.
    NewCompositeManager::m_Instance()->SelectItemReback();
    if (FpsManager* fps = FpsManager::Instance()) fps->SetFpsCanTest();
    PlayerDate::EndLessContinueGame();
}

// Only 1 shows the button; every other value hides it. A layout without the button is left alone.
void KUI_CompoundPanel::IsShowBtmStart(int32_t isShow) {
    if (GameObject* start = Child(kStartButton)) start->SetActive(isShow == 1);
}

// Shows one icon for each bonus waiting in the preferences. The display holds one row per possible
// count, so the row at index count - 1 is shown and the others are hidden. With SoldierBuff and
// MageBuff set, the count is 2, row 1 is shown, and its icons are army 1 and army 3 in their
// chosen skins.
void KUI_CompoundPanel::ShowBuff(int32_t isShow) {
    GameObject* display = Child("Root_Bottom/Buttom/Btn_EndBuff");
    if (display == nullptr) return;
    if (isShow != 1) {
        display->SetActive(false);
        return;
    }
    // Rebuilt from nothing at each showing; otherwise repeated calls would add the same bonuses
    // again.
    EndBoxList.clear();
    // The order here is the order of the icons from the first child on, whatever order the bonuses
    // were earned in.
    static constexpr std::array<std::pair<const char*, EndBoxType>, 4> kBonuses{
        {{"SuperBuff", EndBoxType::SuperSoldier},
         {"SoldierBuff", EndBoxType::openingTenyongshi},
         {"ArcherBuff", EndBoxType::openingTenGongjian},
         {"MageBuff", EndBoxType::openingFivefashi}}};
    for (const auto& [key, bonus] : kBonuses) {
        if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) > 0) EndBoxList.push_back(bonus);
    }
    if (EndBoxList.empty()) {
        display->SetActive(false);
        return;
    }
    display->SetActive(true);
    Transform* rows = display->GetTransform();
    const auto count = static_cast<int32_t>(EndBoxList.size());
    for (int32_t k = 0; k < rows->ChildCount(); ++k)
        rows->GetChild(k)->GetGameObject()->SetActive(k + 1 == count);
    // With more bonuses than rows, the loop above has already switched every row off; returning
    // here keeps GetChild within its range.
    if (count > rows->ChildCount()) {
        Log::Warning("home: the bonus display has no row of " + std::to_string(count));
        return;
    }
    Transform* row = rows->GetChild(count - 1);
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    const SkinManager* skins = SkinManager::m_Instance();
    for (int32_t i = 0; i < count && i < row->ChildCount(); ++i) {
        // The default picture is the one for SuperSoldier; the other three replace it with an army
        // picture.
        std::string spriteName = "chaobuffsp";
        const auto army = [&](int32_t n) {
            // Armies count from 1 and the skin list from 0. Army 2 reads entry 1, and if that
            // holds 3 the name is "army2_3sp".
            const int32_t skin = skins->mCurChooseSkin[static_cast<size_t>(n - 1)];
            return "army" + std::to_string(n) + "_" + std::to_string(skin) + "sp";
        };
        switch (EndBoxList[static_cast<size_t>(i)]) {
            case EndBoxType::SuperSoldier:
                break;
            case EndBoxType::openingTenyongshi:
                spriteName = army(1);
                break;
            case EndBoxType::openingTenGongjian:
                spriteName = army(2);
                break;
            case EndBoxType::openingFivefashi:
                spriteName = army(3);
                break;
        }
        Image* icon = row->GetChild(i)->GetGameObject()->GetComponent<Image>();
        // An entry without an Image is passed over, and the remaining icons are still filled.
        if (icon == nullptr) continue;
        if (auto sprite = loader->GetResource<Sprite>("multi/normalaltas", spriteName)) {
            icon->SetSprite(sprite);
        } else {
            Log::Warning("home: no bonus icon '" + spriteName + "'");
        }
    }
}

// ---- Stamina videos

void KUI_CompoundPanel::OnClickShowVitContents() {
    // The press counts only while the home's bottom bar is showing, no other panel is open and no
    // start is under way; otherwise it is dropped without a sound.
    GameObject* bottom = Child("Root_Bottom");
    if (bottom == nullptr || !bottom->ActiveSelf() || IsShowPanel() ||
        ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SkinPanel") || !IsStartGame ||
        PlayerDate::isSwitchBtnTime)
        return;
    IsSwitchBtnTime();
    PlayBtnSound();
    Analytics("Button_1:Vit", "Button_1_Vit");
    // As in the start handler, an old day's count has to be cleared before it is compared.
    IntiCurrentTimeDay();
    if (PlayerPrefs::GetInt("watchvideo", 0) > VitManager::m_Instance()->WatchAdNum) {
        ShowStageHint("观看广告次数用完,明天再来!", "Daily ads limit reached,come back tomorrow!");
        return;
    }
    if (UI_NoEnoughVits* popup = noEnoughVits_.get()) {
        // The popup is the one a refused start shows, but with the other title: true here, false
        // there.
        popup->SetTitleContent(true);
        popup->ShowHideNoVitPanel(true, nullptr);
    }
}

// Clears the watched-video count when the saved month or day is not today's. Saved on 31 January
// and read on 1 February, the month differs and the count goes to 0. A count of 0 needs no
// clearing, so the clock is not consulted at all. A missing save reads as 0, which is no month or
// day, and also clears.
void KUI_CompoundPanel::IntiCurrentTimeDay() {
    if (PlayerPrefs::GetInt("watchvideo", 0) == 0) return;
    VitManager* vit = VitManager::m_Instance();
    if (!vit->GetNetWorkTime()) {
        if (SDKManager* hub = SDKManager::Instance()) hub->SNTIME();
    }
    const DateTime today = vit->VideoCountDate();
    if (today.Month() != PlayerPrefs::GetInt("savemonth", 0)) {
        PlayerPrefs::SetInt("watchvideo", 0);
        return;
    }
    if (today.Day() != PlayerPrefs::GetInt("saveday", 0)) PlayerPrefs::SetInt("watchvideo", 0);
}

// Counts one watched video for today. The first ever save stores today's date, so the comparison
// below matches and the count goes from 0 to 1. On a later day the date is replaced and the count
// starts at 1; on the same day it goes up by one, 2 to 3.
void KUI_CompoundPanel::SaveCurrentTimeDay() {
    const DateTime today = VitManager::m_Instance()->VideoCountDate();
    if (!PlayerPrefs::HasKey("saveday")) PlayerPrefs::SetInt("saveday", today.Day());
    if (!PlayerPrefs::HasKey("savemonth")) PlayerPrefs::SetInt("savemonth", today.Month());
    if (today.Month() != PlayerPrefs::GetInt("savemonth") || today.Day() != PlayerPrefs::GetInt("saveday")) {
        PlayerPrefs::SetInt("saveday", today.Day());
        PlayerPrefs::SetInt("savemonth", today.Month());
        PlayerPrefs::SetInt("watchvideo", 1);
        return;
    }
    PlayerPrefs::SetInt("watchvideo", PlayerPrefs::GetInt("watchvideo", 0) + 1);
}

void KUI_CompoundPanel::GetBackVitSucceed() {
    RewardedVideo video(RewardedVideo::RewardedPlacement(), "体力不足", "体力不足", "体力", "体力", "15");
    // Set before AdsClick, so it is in place when the video pays. It looks the home panel up at
    // that moment and does nothing without one.
    video.onRewarded = [] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->VitVideoSucceed();
    };
    video.AdsClick();
}

// Pays out a watched video in timed steps: the flight starts at once, the new stamina is saved and
// counted up at 0.85 seconds, the popup closes and the manager takes the value at 1.0, and the
// bottom bar returns at 2.0. The delayed steps capture nothing and look up what they need.
void KUI_CompoundPanel::VitVideoSucceed() {
    // Counted first, so the event below reports the number including this video.
    SaveCurrentTimeDay();
    if (SDKManager* hub = SDKManager::Instance())
        hub->CustomEvent("Vit_Video", std::to_string(PlayerPrefs::GetInt("watchvideo", 0)));
    if (Camera* camera = Camera::Main())
        GameModeManager::m_Instance()->PlayAudio("soure_daliangjinbi", camera->GetTransform()->Position(),
                                                 false, false, 1.0f);
    UI_NoEnoughVits* popup = noEnoughVits_.get();
    if (KUI_Coins* overlay = KUI_Coins::Current()) {
        const Button* from = popup != nullptr ? popup->Btn_adVit.Get() : nullptr;
        const Vector3 start = from != nullptr ? from->GetTransform()->Position() : Vector3::Zero();
        overlay->StartFlyVit("", start, GetFlyVitEndPos(), 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.8f, {},
                             {});
    }
    if (popup != nullptr) popup->ShowNumberText();
    RunLater(0.85f, [] {
        VitManager* vit = VitManager::m_Instance();
        const int32_t c = vit->CurrentPlayerVit();
        // The gain stops at MaxVit: from 20 with an increase of 15 and a maximum of 30 the result
        // is 30, and the log reports +10.
        const int32_t to = c + vit->adIncrease < vit->MaxVit ? c + vit->adIncrease : vit->MaxVit;
        // Only the preference changes here. The manager keeps the old value until the one-second
        // step reads it back, so that step has to stay later than this one.
        PlayerPrefs::SetInt("currentVit", to);
        KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
        GameObject* text = nullptr;
        if (bar != nullptr && bar->Resource() != nullptr) {
            if (Transform* t = Extension::ExtFindChild(bar->Resource(), "Root_Top/Top/Root_Vit/VitText"))
                text = t->GetGameObject();
        }
        if (CoroutinesManager* counter = CoroutinesManager::Instance())
            counter->GetChangeGoldNumber(text, c, to);
        Log::Info("stamina: +" + std::to_string(to - c) + " from a video");
    });
    RunLater(1.0f, [] {
        if (UI_NoEnoughVits* view = UIManager::m_Instance()->UI_NoEnoughVits)
            view->ShowHideNoVitPanel(false, nullptr);
        VitManager::m_Instance()->CurrentPlayerVit(PlayerPrefs::GetInt("currentVit"));
    });
    RunLater(2.0f, [] {
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->IsShowBottom(true);
    });
}

// Works like GetFlyCoinEndPos: zero stands for "not found yet", a found position is kept, and a
// missing icon gives zero and is searched for again next time.
Vector3 KUI_CompoundPanel::GetFlyVitEndPos() {
    if (flyVitEndPos_ == Vector3::Zero()) {
        if (GameObject* icon = Child("Root_Top/Top/Root_Vit/viticonn"))
            flyVitEndPos_ = icon->GetTransform()->Position();
    }
    return flyVitEndPos_;
}
