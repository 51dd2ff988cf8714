/*
 * Runs one revive offer at a time, from the frozen battle to a revive or a loss. StartOffer resets
 * the state and numbers the offer, Run counts it down, and the two button handlers lead to
 * VideoSucceed or to the HUD's EndGame. The flag decided_ is the gate between them: whichever
 * outcome comes first sets it before closing the panel, and later taps, ticks and rewards then do
 * nothing. Delayed work, such as slogan characters and video rewards, is checked against
 * offerSerial_, so it cannot reach into a later offer.
 */
#include "battle/interface/KUI_RelivePanel.h"

#include <memory>

#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "board/NewCompositeManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "data/TaskInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PanelWidgets.h"
#include "meta/TaskManager.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

constexpr const char* kName = "KUI_RelivePanel";
// The preference set once the free-revive label has been shown.
constexpr const char* kReliveOneKey = "reliveOne";
constexpr float kBackGrowSeconds = 0.2f;
constexpr float kSloganStart = 0.1f;
constexpr float kSloganStep = 0.3f;
// Shared by the exposure report in ReliveOne and the video request in OnClickReliveBtn, so both
// describe the same reward with the same words.
const RewardContext kReliveContext{"复活界面", "复活", "复活", "复活机会", "1"};

// Accepts null, so a label missing from the prefab is skipped and its callers need no check of
// their own.
void SetShown(GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}

// The UTF-8 characters of `text`, one string each.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the whole character: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, else four. The first character of the slogan starts with 0xE7, so
        // three bytes are taken. This holds only for valid UTF-8, as the continuation bytes are
        // not checked.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.push_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

}  // namespace

std::string KUI_RelivePanel::CountdownText(float secondsLeft) {
    // The fraction is cut off, not rounded, so the text reads "0s" during the whole last second.
    // The test for zero keeps a long frame that ends at -1.2 from showing "-1s".
    const int32_t whole = secondsLeft > 0.0f ? static_cast<int32_t>(secondsLeft) : 0;
    return std::to_string(whole) + "s";
}

KUI_RelivePanel* KUI_RelivePanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_RelivePanel>(kName);
}

// Finds the widgets once and keeps them as Refs, which the other methods test before use. The
// click handlers capture `this`, so their connections are kept in the panel's own buttons_.
void KUI_RelivePanel::Init() {
    const PanelWidgets widgets(kName, Resource());
    txt_Relive_One = Ref<GameObject>(widgets.Child("Btn_Relive/Txt_Relive_One"));
    txt_Relive = Ref<GameObject>(widgets.Child("Btn_Relive/Txt_Relive"));
    relive_Image = Ref<GameObject>(widgets.Child("Btn_Relive/Image"));
    Btn_Back = Ref<GameObject>(widgets.Child("Btn_Cancel"));
    Txt_Anim1 = Ref<Text>(widgets.Get<Text>("BG/Txt1"));
    Txt_Anim2 = Ref<Text>(widgets.Get<Text>("BG/Txt2"));
    Txt_4 = Ref<Text>(widgets.Get<Text>("BG/Txt4"));
    widgets.OnClick(
        "Btn_Relive", [this] { OnClickReliveBtn(); }, buttons_);
    widgets.OnClick(
        "Btn_Cancel", [this] { OnClickBackBtn(); }, buttons_);
    UIBase::Init();
}

void KUI_RelivePanel::StartOffer() {
    // Must come before PlayTxtAnim, which captures the new number. Characters still due from the
    // previous offer carry the old one and are then ignored.
    ++offerSerial_;
    decided_ = false;
    reliveVideo_.Drop();
    ModeLogicManager::m_Instance()->PauseGame();
    mCurReliveTime = mMaxReliveTime;
    if (GameObject* back = Btn_Back.Get()) {
        // Starts from zero size because Run later grows the button to full size; hiding it also
        // arms the ActiveSelf test there.
        back->GetTransform()->SetLocalScale(Vector3::Zero());
        back->SetActive(false);
    }
    HideLabels();
    if (Text* countdown = Txt_4.Get()) {
        countdown->SetText("");
        countdown->GetGameObject()->SetActive(false);
    }
    PlayTxtAnim();
}

// An animated opening goes through here and a plain one through virtualEnter; both must restart
// the offer, or the panel would open with decided_ still true and ignore every tap.
void KUI_RelivePanel::OnEnter(const ParamArray& paras) {
    StartOffer();
    UIBase::OnEnter(paras);
}

void KUI_RelivePanel::virtualEnter(const ParamArray& /*paras*/) {
    StartOffer();
}

void KUI_RelivePanel::OnExit(const ParamArray& paras) {
    // However the panel closes, this offer is over: a video still on its way pays nothing.
    decided_ = true;
    reliveVideo_.Drop();
    UIBase::OnExit(paras);
}

void KUI_RelivePanel::ReliveOne() {
    if (decided_) return;
    // The label follows its own preference, while the price follows PlayerDate::isFirstRelive in
    // OnClickReliveBtn. The key is written as soon as the free label is due, even if the player
    // then refuses, so the next offer shows the video label and reports an ad exposure.
    if (LabelFor(PlayerPrefs::HasKey(kReliveOneKey)) == Label::Free) {
        PlayerPrefs::SetInt(kReliveOneKey, 1);
        SetShown(txt_Relive_One.Get(), true);
        return;
    }
    SetShown(relive_Image.Get(), true);
    SetShown(txt_Relive.Get(), true);
    AnalyzeManager::m_Instance()->AdsExposure(kReliveContext.mainScene, kReliveContext.subScene,
                                              kReliveContext.rewardType, kReliveContext.rewardName,
                                              kReliveContext.rewardCount);
}

void KUI_RelivePanel::Run(float SecTime) {
    if (decided_) return;
    if (reliveVideo_.Pending()) {
        // The offer waits for the video it asked for; one that fails goes back to the countdown.
        if (!PlayerDate::ADfail) return;
        Log::Info("KUI_RelivePanel: the revive video was not completed; the countdown goes on");
        reliveVideo_.Drop();
    }
    mCurReliveTime -= SecTime;
    GameObject* back = Btn_Back.Get();
    // With 8 s on the clock and a threshold of 5 s, the cancel button and the countdown text
    // appear after about 3 s. The ActiveSelf test lets this happen once per offer; without it the
    // growing would restart on every tick.
    if (mCurReliveTime <= mShowBackBtnTime && back != nullptr && !back->ActiveSelf()) {
        back->SetActive(true);
        Tweens::LocalScale(back->GetTransform(), 1.0f, kBackGrowSeconds).SetTarget(Ref<GameObject>(back));
        if (Text* countdown = Txt_4.Get()) countdown->GetGameObject()->SetActive(true);
    }
    SetCountdown(mCurReliveTime);
    // Running out is treated as a tap on cancel. If the panel is locked at that moment, the
    // handler returns without deciding, and the next tick tries again because the time is still at
    // or below zero.
    if (mCurReliveTime <= 0.0f) {
        OnClickBackBtn();
        if (Text* countdown = Txt_4.Get()) countdown->GetGameObject()->SetActive(false);
    }
}

void KUI_RelivePanel::SetCountdown(float secondsLeft) {
    if (Text* countdown = Txt_4.Get()) countdown->SetText(CountdownText(secondsLeft));
}

void KUI_RelivePanel::OnClickReliveBtn() {
    if (CheckIsLock()) {
        Log::Info("isLock......");
        return;
    }
    if (decided_) {
        Log::Info("KUI_RelivePanel: this offer has had its outcome; the tap is ignored");
        return;
    }
    PlayBtnSound();
    GreySetManager::m_Instance()->IsGreyScreen = false;
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    if (hud != nullptr) hud->RoleIconEnterAmin();
    if (CameraAnimatior* moves = CameraAnimatior::Instance(); moves != nullptr && moves->MainCameraObj) {
        if (Camera* camera = moves->MainCameraObj->GetComponent<Camera>())
            camera->SetFieldOfView(ModeLogicManager::m_Instance()->GetFiledOfView());
    }
    // False here means that the free revive has not been used yet. The flag is changed before the
    // revive is paid, and no video is requested on this path.
    if (!PlayerDate::isFirstRelive) {
        PlayerDate::ChangeFirstReliveBtn();
        VideoSucceed();
        return;
    }
    RewardedVideo video(RewardedVideo::RewardedPlacement(), kReliveContext);
    const std::string session = video.SessionId();
    // Holds only the session id and looks the panel up again when the reward comes, so it never
    // uses a pointer to a panel that is gone.
    video.onRewarded = [session] {
        if (KUI_RelivePanel* panel = Current()) {
            panel->OnVideoReward(session);
        } else {
            Log::Warning("KUI_RelivePanel: revive reward " + session + " arrived without the panel; dropped");
        }
    };
    // The reward comes on a later frame, so the pending video is taken after the request is accepted;
    // a request refused (too soon after the last) keeps the video already pending.
    if (!video.AdsClick()) return;
    // The offer's number is copied now and compared later. If offer 3 asks for a video, closes,
    // and offer 4 opens on the same panel, the comparison 4 == 3 fails and the condition is false.
    const int32_t serial = offerSerial_;
    reliveVideo_.Hold(session, [serial] {
        const KUI_RelivePanel* panel = Current();
        return panel != nullptr && panel->offerSerial_ == serial && !panel->decided_ &&
               ABUIManagerDepend::m_Instance()->CheckIsActive(kName);
    });
}

void KUI_RelivePanel::OnVideoReward(const std::string& sessionId) {
    if (reliveVideo_.Accept(sessionId)) VideoSucceed();
}

// Both the free revive and a rewarded video end here. The offer is marked as decided before
// anything is paid or closed, so a second call, or the OnExit that a close leads to, finds it
// finished.
void KUI_RelivePanel::VideoSucceed() {
    if (decided_) {
        Log::Warning("KUI_RelivePanel: a second revive for one offer is ignored");
        return;
    }
    decided_ = true;
    reliveVideo_.Drop();
    TaskManager::m_Instance()->UpdateTask(TaskType::eRelive, 1);
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->SetADCOUNT(board->ADCOUNT() + 1);
    PlayerDate::ChangeUIShowReliveCount();
    ABUIManagerDepend::m_Instance()->CloseUI(kName, true, false, nullptr, 1.0f, {});

    KUI_GamePanel* hud = KUI_GamePanel::Current();
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (hud != nullptr) hud->ReliveGame();
    battle->ReliveGame();
    if (hud != nullptr) hud->ChangeGameState(true);
    if (CameraAnimatior* moves = CameraAnimatior::Instance()) moves->CameraReliveCouldMove();
    if (const ModeLogicBase* mode = battle->mCurMode.get()) {
        // A time limit starts again from its start value.
        if (mode->Is_levelTime) {
            LevelMessage* levels = LevelMessage::m_Instance();
            // Boss levels keep their own limit, so only the one that applies to this level is set
            // back to its start value.
            if (levels->mAttacktype == LevelAttackType::LevelBoss) {
                levels->bossLimitTime = levels->StartBossLimit;
            } else {
                levels->limitTime = levels->StartLimit;
            }
            EnemyAttacked::m_Instance()->IsCountDownTime = true;
        }
        for (const std::shared_ptr<MonterBase>& monster : mode->monterBaseList) {
            if (monster && monster->monterType) monster->monterType->Is_win = true;
        }
    }
    if (hud != nullptr) hud->PauseBack();
    HideLabels();
    // Done after PauseBack, so that the HUD's speed-up is the last time scale set here; without a
    // speed-up the scale is left as it is.
    if (hud != nullptr && hud->mCurSpeedUp) Time::SetTimeScale(hud->mAddSpeed);
    PlayerDate::isRelive = true;
    Log::Info("battle: revived");
}

void KUI_RelivePanel::OnClickBackBtn() {
    if (CheckIsLock()) {
        Log::Info("isLock......");
        return;
    }
    if (decided_) return;
    // Set before the panel closes and the battle ends, so nothing called from there can still
    // revive or refuse a second time.
    decided_ = true;
    reliveVideo_.Drop();
    PlayBtnSound();
    ABUIManagerDepend::m_Instance()->CloseUI(kName, true, false, nullptr, 1.0f, {});
    // The offer has been made, so the HUD closes the battle as lost.
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) {
        hud->EndGame(false, true);
    } else {
        Log::Warning("KUI_RelivePanel: no battle HUD to close the lost battle");
    }
    HideLabels();
}

void KUI_RelivePanel::HideLabels() {
    SetShown(txt_Relive_One.Get(), false);
    SetShown(txt_Relive.Get(), false);
    SetShown(relive_Image.Get(), false);
}

void KUI_RelivePanel::PlayTxtAnim() {
    // Each offer types the slogan afresh into emptied lines.
    if (Text* line = Txt_Anim1.Get()) line->SetText("");
    if (Text* line = Txt_Anim2.Get()) line->SetText("");
    const std::vector<std::string> chars = Characters(mTxtShow);
    const int32_t serial = offerSerial_;
    for (size_t i = 0; i < chars.size(); ++i) {
        // The eight characters split four and four: the first line fills at 0.1, 0.4, 0.7 and 1.0
        // s, the second from 1.3 to 2.2 s. With an odd count the second line gets the extra
        // character.
        const bool first = i < chars.size() / 2;
        const float at = kSloganStart + kSloganStep * static_cast<float>(i);
        Later(*this, at, [serial, first, c = chars[i]](KUI_RelivePanel& panel) {
            // Without this test, a panel reopened within about two seconds would mix the old
            // slogan's characters into the new one.
            if (panel.offerSerial_ != serial) return;
            if (Text* line = (first ? panel.Txt_Anim1 : panel.Txt_Anim2).Get())
                line->SetText(line->GetText() + c);
        });
    }
}
