/*
 * Drives the short messages and two prompts drawn over the other panels: a toast, a line typed out
 * character by character, a level banner, the exit dialog and the endless-mode reminder. Widgets
 * are looked up by path on each call, and the animated steps run in tween callbacks, delayed calls
 * or a coroutine that outlive the call which started them, so these hold Ref handles and test them
 * before use. A widget's active state doubles as its busy flag in ShowHint, while the two merge
 * toasts share isShow. The exit dialog also borrows the screen blur and hands it back on closing.
 */
#include "battle/interface/KUI_HintPanel.h"

#include "battle/ModeLogicManager.h"
#include "battle/interface/CompoundPanelStandIn.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/CoroutineHelper.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/RapidBlurEffect.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/SkinModeShowManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kBinShakeState = "RecycleBinAinm_1";
constexpr const char* kToast = "Normal_Hint";
constexpr const char* kToastText = "Normal_Hint/Txt_Hint";
constexpr const char* kLine = "Game_CreateHint";
constexpr const char* kLineText = "Game_CreateHint/Txt_Hint";
constexpr const char* kBanner = "Level_StartHint";
constexpr const char* kEndLess = "Root_EndLess";
const Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// The typewriter line: one character every 0.015 s, held 1 s, faded out over 0.5 s and hidden; a
// lowered line goes back to its place at the end.
Routine TypeLine(Ref<GameObject> holder, Ref<Text> line, std::vector<std::string> characters, bool lowered) {
    // The text must be empty on entry, because each character is appended to what the line already
    // shows. A 20-character line takes at least 0.3 s to type, then 1 s of hold and 0.5 s of fade,
    // so it is hidden after about 1.8 s.
    for (const std::string& c : characters) {
        // Tested again after each wait, since the widget can go away while the coroutine is
        // suspended.
        if (!line) co_return;
        line->SetText(line->GetText() + c);
        co_await WaitForSeconds(0.015f);
    }
    co_await WaitForSeconds(1.0f);
    if (!line) co_return;
    Tweens::Alpha(line.Get(), 0.0f, 0.5f).OnComplete([holder, line, lowered] {
        if (line) line->GetGameObject()->SetActive(false);
        // The resting place is taken to be x 0, y 0, not a remembered position; only z is carried
        // over from the holder.
        if (lowered && holder) {
            const Vector3 p = holder->GetTransform()->LocalPosition();
            holder->GetTransform()->SetLocalPosition(Vector3{0.0f, 0.0f, p.z});
        }
    });
}

}  // namespace

KUI_HintPanel* KUI_HintPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_HintPanel>("KUI_HintPanel");
}

void KUI_HintPanel::Init() {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    // For the typewriter line the text child is hidden and its holder is left alone, because
    // ShowGameCreateHint switches on just the child and ShowHint reads that child to tell whether
    // the line is busy.
    for (const char* hidden : {kToast, kLineText, kBanner, "Exit_Game", "ExitMask", kEndLess}) {
        if (GameObject* go = widgets.Child(hidden)) go->SetActive(false);
    }
    // The handlers capture this, so their connections are kept in buttons_, a member of the same
    // panel, rather than in a local.
    widgets.OnClick(
        "Exit_Game/BG/Btn_Exit", [this] { OnClickSure(); }, buttons_);
    widgets.OnClick(
        "Exit_Game/BG/Btn_BackGame", [this] { OnClickCancel(); }, buttons_);
    widgets.OnClick(
        "Root_EndLess/Btn_Sure", [this] { OnClickSureBtn(); }, buttons_);
    widgets.OnClick(
        "Root_EndLess/Btn_Cancel", [this] { OnClickCancalBtn(); }, buttons_);
    UIBase::Init();
}

// The endless-mode buttons use this logging form of the lock test; the exit dialog's buttons call
// CheckIsLock directly.
bool KUI_HintPanel::Locked() const {
    if (!CheckIsLock()) return false;
    Log::Info("isLock......");
    return true;
}

// A missing widget counts as not showing, so the request goes on to the method that plays it,
// which does its own null check.
bool KUI_HintPanel::Showing(const char* path) const {
    GameObject* go = PanelWidgets("KUI_HintPanel", Resource()).Child(path);
    return go != nullptr && go->ActiveInHierarchy();
}

// The busy tests return before PushUp, so a dropped request leaves the panel order as it was. The
// normal, network and box-coin styles share one toast widget, so whichever is running blocks the
// other two.
void KUI_HintPanel::ShowHint(const std::string& text, HintAnimType type) {
    const bool skin = ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SkinPanel");
    switch (type) {
        case HintAnimType::eGameCreat:
        case HintAnimType::eShowVit:
            if (Showing(kLineText)) return;
            ShowGameCreateHint(text, type == HintAnimType::eShowVit);
            break;
        case HintAnimType::eNormal:
            if (Showing(kToast)) return;
            // Starts at y 100 and ends at 160. The phases add up to 0.3 + 0.6 + 0.2 = 1.1 s,
            // during which further toast requests through ShowHint are dropped.
            PlayToast(100.0f, Color::White(), text, mNormalFontSize, 60.0f, 0.6f, 0.2f, nullptr);
            break;
        case HintAnimType::eNetWorkTips:
            if (Showing(kToast)) return;
            PlayToast(0.0f, Color::Red(), text, mNormalFontSize, 80.0f, 1.0f, 0.2f, nullptr);
            break;
        case HintAnimType::eBoxCoinTips:
            if (Showing(kToast)) return;
            // With the skin panel active the toast climbs from 0 to 50, otherwise from 100 to 150.
            PlayToast(skin ? 0.0f : 100.0f, kMagenta, text, mBoxCoinTipsFontSize, 50.0f, 1.0f, 0.4f, nullptr);
            break;
        case HintAnimType::eLevelStart:
            // There is no busy test here: a new level banner restarts one that is still up.
            ShowLevelStart(text);
            break;
        // Values without a case, such as eExitGame, show nothing but still reach PushUp below.
        default:
            break;
    }
    ABUIManagerDepend::m_Instance()->PushUp("KUI_HintPanel");
}

// Each phase starts the next from its completion callback: scale up, move by rise, flatten in y,
// hide. The callbacks carry their own copies of the numbers and of done, because this call has
// returned long before they run.
void KUI_HintPanel::PlayToast(float y, const Color& color, const std::string& text, int32_t fontSize,
                              float rise, float riseSeconds, float squashSeconds,
                              std::function<void()> done) {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* holder = widgets.Child(kToast);
    Text* label = widgets.Get<Text>(kToastText);
    // done runs even when nothing can be shown; otherwise a caller that set isShow would keep it
    // set and refuse later merge toasts.
    if (holder == nullptr || label == nullptr) {
        if (done) done();
        return;
    }
    holder->SetActive(true);
    Transform* t = holder->GetTransform();
    t->SetLocalPosition(Vector3{0.0f, y, 0.0f});
    label->SetColor(color);
    label->SetText(text);
    label->SetFontSize(fontSize);
    // The previous toast ended with its y scale at 0 and the others at 1, so the scale is reset on
    // all axes before the uniform pop to 1.
    t->SetLocalScale(Vector3::Zero());
    const Ref<GameObject> ref(holder);
    Tweens::LocalScale(t, 1.0f, 0.3f)
        .SetEase(Ease::OutBack)
        .OnComplete([ref, rise, riseSeconds, squashSeconds, done = std::move(done)] {
            if (!ref) return;
            Transform* tr = ref->GetTransform();
            // The target is relative to where the holder stands now: from y 0 with a rise of 70 it
            // ends at 70.
            Tweens::LocalPositionY(tr, tr->LocalPosition().y + rise, riseSeconds)
                .OnComplete([ref, squashSeconds, done] {
                    if (!ref) return;
                    Tweens::LocalScaleY(ref->GetTransform(), 0.0f, squashSeconds).OnComplete([ref, done] {
                        // Hidden before done is called, so the widget is already free when the
                        // caller's callback runs.
                        if (ref) ref->SetActive(false);
                        if (done) done();
                    });
                });
        });
}

void KUI_HintPanel::ShowGameCreateHint(const std::string& text, bool lowered) {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* holder = widgets.Child(kLine);
    Text* line = widgets.Get<Text>(kLineText);
    if (holder == nullptr || line == nullptr) return;
    if (lowered) {
        // Lowering changes x and y and keeps z; TypeLine undoes it once the line has faded.
        const Vector3 p = holder->GetTransform()->LocalPosition();
        holder->GetTransform()->SetLocalPosition(Vector3{0.0f, -400.0f, p.z});
    }
    line->GetGameObject()->SetActive(true);
    // The last fade left the colour at alpha 0, so without this reset the new text would be typed
    // invisibly.
    line->SetColor(Color::White());
    line->SetText("");
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        // One UTF-8 code point at a time.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: "A" (0x41) takes 1 byte, while "第" starts with 0xE7 and
        // takes 3. Splitting inside a character would put broken UTF-8 on screen for a step. If
        // the text ends in the middle of a character, substr returns what is left and the loop
        // ends.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    CoroutineHelper::Instance()->Begin(
        TypeLine(Ref<GameObject>(holder), Ref<Text>(line), std::move(characters), lowered));
}

void KUI_HintPanel::ShowLevelStart(const std::string& text) {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* banner = widgets.Child(kBanner);
    GameObject* limit = widgets.Child("Level_StartHint/Txt_Hint");
    Text* level = widgets.Get<Text>("Level_StartHint/Txt_Hint2");
    if (banner == nullptr || limit == nullptr || level == nullptr) return;
    // The content is compared with the exact constant, which selects the fixed time-limit label.
    // Other text is treated as the level's number or name, so "7" becomes "第 7 关" in Chinese and
    // "Stage 7" otherwise.
    const bool timeLimit = text == kTimeLimitText;
    limit->SetActive(timeLimit);
    level->GetGameObject()->SetActive(!timeLimit);
    if (!timeLimit) {
        level->SetText(LocalizationManager::m_Instance()->IsChinese() ? "第 " + text + " 关"
                                                                      : "Stage " + text);
    }
    // Switched off and on, the banner's animation starts again.
    banner->SetActive(false);
    banner->SetActive(true);
    const Ref<GameObject> ref(banner);
    CoroutineHelper::Instance()->DelayRunByTime(1.3f, [ref] {
        if (ref) ref->SetActive(false);
    });
}

void KUI_HintPanel::ShowCompositeFullHint(const std::string& hint, const Color& color, int32_t fontSize) {
    // One flag gates both merge toasts, so either kind blocks the other until the reset passed to
    // PlayToast has run, about 0.3 + 0.5 + 0.2 = 1 s later for this one.
    if (isShow) return;
    isShow = true;
    PlayToast(0.0f, color, hint, fontSize, 50.0f, 0.5f, 0.2f,
              WhileAlive(*this, [](KUI_HintPanel& panel) { panel.isShow = false; }));
}

void KUI_HintPanel::ShowAutoComposite(const std::string& hint, const Color& color, int32_t fontSize) {
    // The test comes before the bin is touched, so a dropped hint does not restart the shake
    // either.
    if (isShow) return;
    isShow = true;
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current(); home != nullptr && home->Anim_Trash) {
        Animator* bin = home->Anim_Trash.Get();
        // A missing state costs just the shake: it is logged and the toast still plays.
        if (!bin->HasState(0, kBinShakeState)) {
            Log::Warning("KUI_HintPanel: the bin's animator has no state " + std::string(kBinShakeState));
        } else {
            // Enabled and set to normal speed before Play, so a bin animator that was left
            // switched off or slowed still runs the shake.
            bin->SetEnabled(true);
            bin->speed = 1.0f;
            bin->Play(kBinShakeState, 0, 0.0f);
        }
    }
    PlayToast(0.0f, color, hint, fontSize, 70.0f, 0.7f, 0.3f,
              WhileAlive(*this, [](KUI_HintPanel& panel) { panel.isShow = false; }));
}

void KUI_HintPanel::ShowExitGamePanel() {
    // The home panel and its fight show are looked up when the 0.4 s are over, so the dialog
    // reacts to the screen as it is then, not as it was at the call.
    Later(*this, 0.4f, [](KUI_HintPanel& panel) {
        // The dialog covers the home's fight show and the skin preview; the back button shows them again.
        KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
        GameObject* show = home != nullptr ? home->GetAttackShow() : nullptr;
        // Records whether the show was on by its own switch, so that OnClickCancel does not turn
        // on a show that was already off.
        panel.attackShowHidden_ = show != nullptr && show->ActiveSelf();
        if (panel.attackShowHidden_) show->SetActive(false);
        SkinModeShowManager::m_Instance()->Show(false);
        const PanelWidgets widgets("KUI_HintPanel", panel.Resource());
        if (Text* text = widgets.Get<Text>("Exit_Game/BG/Text")) {
            text->SetText(LocalizationManager::m_Instance()->GetValue("exit_game_question"));
        }
        panel.ShowExitDialog(true);
        ABUIManagerDepend::m_Instance()->PushUp("KUI_HintPanel");
    });
}

void KUI_HintPanel::ShowRootEndLess() {
    if (PlayerDate::mPlayEndLessCount == PlayerDate::mMaxPlayEndLessCount)
        PlayerDate::ChangePlayEndLessCount();
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    if (GameObject* root = widgets.Child(kEndLess)) {
        root->SetActive(true);
        // The root has to be active first; Enter is then played from its beginning each time the
        // reminder comes up.
        if (Animator* anim = root->GetComponent<Animator>()) anim->Play("Enter", 0, 0.0f);
    }
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent("Pattern:RriendlyReminder", "");
        sdk->GAevent("Pattern_RriendlyReminder");
    }
}

// There are two ways into a run. If isPauseEndless is not 1 the run starts without looking at
// tickets; if it is 1, a ticket is needed and spent.
void KUI_HintPanel::OnClickSureBtn() {
    if (Locked()) return;
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent("Button_1:Endless_Play", "");
        sdk->GAevent("Button_1_Endless_Play");
    }
    PlayerDate::mIsEndLessGameOver = false;
    if (PlayerPrefs::GetInt("isPauseEndless", 0) != 1) {
        StartPanelStartEndLess();
        return;
    }
    const int32_t tickets = PlayerPrefs::GetInt("ticketTcount", 0);
    if (tickets < 1) {
        // Without a ticket nothing is spent and no run starts.
        Log::Info("KUI_HintPanel: no endless ticket left (" + std::to_string(tickets) + "); no run starts");
        // The reminder stays open here, since its Exit animation is started in
        // StartPanelStartEndLess, which this path does not reach.
        ShowHint(LocalizationManager::m_Instance()->GetValue("endless_no_ticket"), HintAnimType::eShowVit);
        return;
    }
    KUI_CompoundPanel::StartEndLessEffShow();
    // Tests the count from before the spend: going from 3 to 2 sets the timer, going from 2 to 1
    // does not.
    if (tickets == 3) KUI_CompoundPanel::SetExpressShowTimer();
    // Stored before ShowTicket is called further down, so the new count is already in the prefs by
    // then.
    PlayerPrefs::SetInt("ticketTcount", tickets - 1);
    PlayerDate::mIsEndLessGameOver = true;
    StartPanelStartEndLess();
    // The home page's ticket icon plays while the counter drops, and is switched off 0.6 s later.
    GameObject* ticket = CompoundPanelStandIn::AnimTicket();
    if (ticket != nullptr) ticket->SetActive(true);
    KUI_CompoundPanel::ShowTicket();
    if (ticket != nullptr) {
        const Ref<GameObject> ref(ticket);
        CoroutineHelper::Instance()->DelayRunByTime(0.6f, [ref] {
            if (ref) ref->SetActive(false);
        });
    }
}

void KUI_HintPanel::StartPanelStartEndLess() {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* root = widgets.Child(kEndLess);
    if (root == nullptr) return;
    if (Animator* anim = root->GetComponent<Animator>()) anim->Play("Exit", 0, 0.0f);
    const Ref<GameObject> ref(root);
    // Both delays are counted from this call. The reminder is switched off at 0.3 s, after time
    // for its Exit animation, and the home panel closes at 0.6 s, 0.3 s after that.
    CoroutineHelper::Instance()->DelayRunByTime(0.3f, [ref] {
        if (ref) ref->SetActive(false);
    });
    // Captures nothing from this panel, so the start does not depend on the panel still being
    // there.
    CoroutineHelper::Instance()->DelayRunByTime(0.6f, [] {
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        panels->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
        KUI_InterimPanel::StartWithoutPreparation();
    });
}

void KUI_HintPanel::OnClickCancalBtn() {
    if (Locked()) return;
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* root = widgets.Child(kEndLess);
    if (root == nullptr) return;
    // Over the end panel the reminder vanishes at once, without the Exit animation and without
    // setting the home panel's IsEndlessGame.
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_EndPanel")) {
        root->SetActive(false);
        return;
    }
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->IsEndlessGame = true;
    if (Animator* anim = root->GetComponent<Animator>()) anim->Play("Exit", 0, 0.0f);
    const Ref<GameObject> ref(root);
    CoroutineHelper::Instance()->DelayRunByTime(0.3f, [ref] {
        if (ref) ref->SetActive(false);
    });
}

void KUI_HintPanel::OnClickSure() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    Application::Quit();
}

void KUI_HintPanel::OnClickCancel() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    ShowExitDialog(false);
    // The back key paused the battle; back in the game it runs on. Off the field (IsEnd false) there is
    // nothing to resume.
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (battle->IsEnd) battle->ResumeGame();
    // The back key and the dialog hid the home screen's fight show and the skin preview; staying in the
    // game brings back what is still under the dialog.
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (panels->CheckIsActive("KUI_CompoundPanel")) {
        // Read before ShowStartPanelShowFight is called, so the decision below rests on the state
        // the dialog was covering.
        const bool showOn = ModeLogicManager::m_Instance()->Is_CompoundPanel;
        KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
        if (home != nullptr) home->ShowStartPanelShowFight(true);
        // A show that ran on under the dialog gets its host back now; one started again brings it back
        // itself.
        if (showOn && attackShowHidden_) {
            GameObject* show = home != nullptr ? home->GetAttackShow() : nullptr;
            if (show != nullptr) show->SetActive(true);
        }
    }
    // Cleared even when the home panel is not active, so a note from this dialog cannot affect a
    // later one.
    attackShowHidden_ = false;
    // The skin preview returns only if its own panel is up and neither of the two panels that can
    // lie over it is active.
    if (panels->CheckIsActive("KUI_SkinPanel") && !panels->CheckIsActive("KUI_BlindBox") &&
        !panels->CheckIsActive("KUI_NoEnoughCoins"))
        SkinModeShowManager::m_Instance()->Show(true);
}

void KUI_HintPanel::ShowExitDialog(bool isOpen) {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* dialog = widgets.Child("Exit_Game");
    GameObject* mask = widgets.Child("ExitMask");
    // Both widgets are required before anything changes, so a missing one leaves the blur settings
    // untouched.
    if (dialog == nullptr || mask == nullptr) return;
    // The screen behind the dialog holds still and blurs while the dialog is open.
    // Closing gives the blur back as it was before, so that a later blur (the board's) works on what it
    // was meant to and not on a dialog that is no longer drawn (which would blur the whole screen).
    if (RapidBlurEffect* blur = RapidBlurEffect::Instance()) {
        if (isOpen) {
            // Saved once per opening. A second open without a close between would otherwise store
            // the dialog's own 2, 1.5 and 3 as the values to give back.
            if (!blurBefore_.taken) {
                blurBefore_ = BlurBefore{true,
                                         blur->Enabled(),
                                         blur->HoldsPicture(),
                                         Ref<GameObject>(blur->BlurBehind()),
                                         RapidBlurEffect::ChangeValue,
                                         RapidBlurEffect::ChangeValue2,
                                         RapidBlurEffect::ChangeValue3};
            }
            RapidBlurEffect::ChangeValue = 2;
            RapidBlurEffect::ChangeValue2 = 1.5f;
            RapidBlurEffect::ChangeValue3 = 3;
            blur->SetBlurBehind(mask);
            blur->SetEnabled(true);
            blur->RenderChange();
        } else {
            // The order matters: switch the blur off, drop the pending request, restore target and
            // settings, and only then set the old enabled state. The blur is therefore not
            // switched on with the dialog's mask or values still in place.
            blur->SetEnabled(false);
            // The dialog's blur request goes with it: one not drawn yet (the dialog opened and closed
            // between two drawn frames, as headless runs draw only their pictures) would otherwise blur
            // and freeze the battle behind nothing once the blur is switched back on.
            blur->isRenderChange = false;
            if (blurBefore_.taken) {
                blur->SetBlurBehind(blurBefore_.behind.Get());
                RapidBlurEffect::ChangeValue = blurBefore_.downSample;
                RapidBlurEffect::ChangeValue2 = blurBefore_.spread;
                RapidBlurEffect::ChangeValue3 = blurBefore_.iterations;
                // A blur that showed a picture before the dialog (the board's) blurs anew what it blurred.
                blur->SetEnabled(blurBefore_.enabled);
                if (blurBefore_.enabled && blurBefore_.held) blur->RenderChange();
                // Clears taken, so the next opening takes a fresh record, and drops the reference
                // to the old target.
                blurBefore_ = BlurBefore{};
            }
        }
    }
    AnimationControl* tweens = AnimationControl::Instance();
    // Opening activates both objects before the pop-up starts so that it can be seen. Closing
    // leaves them active here, and the callback hides them after the animation.
    if (isOpen) {
        dialog->SetActive(true);
        mask->SetActive(true);
    }
    // Without the animation helper the dialog and its mask switch at once, in both directions.
    if (tweens == nullptr) {
        dialog->SetActive(isOpen);
        mask->SetActive(isOpen);
        return;
    }
    const Ref<GameObject> dialogRef(dialog);
    const Ref<GameObject> maskRef(mask);
    tweens->P_ShowHidePanelRoot(isOpen, dialog->GetTransform(), mask->GetComponent<Image>(), dialog,
                                PanelAnimType::Panel_CenterScale, [isOpen, dialogRef, maskRef] {
                                    // The same callback serves both directions; after opening
                                    // there is nothing left to do.
                                    if (isOpen) return;
                                    if (dialogRef) dialogRef->SetActive(false);
                                    if (maskRef) maskRef->SetActive(false);
                                });
}
