// The home's three small windows: the settings (sound switch, privacy page, language button), the
// language chooser and the slide-out menu; and the music's fade.
#include <string>

#include "board/UI_Intensify.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Opens and closes the settings, language and menu windows by playing animator states, and keeps
// the music in step with the player's mute flag. A closing window plays its exit first and is
// switched off by a delayed step, which looks the window up again. Opening the settings puts away
// the home's stage display and the bar; closing brings them back in two timed steps. The music and
// menu fades are kept as members so that a new change can end the one still running.
constexpr float kSettingsHideDelay = 0.2f;
// Longer than the hide delay, so the stage display returns after the window has gone and the bar
// is back.
constexpr float kSettingsShowFightDelay = 0.4f;
constexpr float kChooserHideDelay = 0.5f;
constexpr float kMusicFade = 2.0f;
constexpr float kMenuFade = 0.1f;

// Takes null, so a child that a layout lacks is skipped and callers can pass a lookup straight in.
void SetActive(GameObject* o, bool active) {
    if (o != nullptr) o->SetActive(active);
}

void TutorialPointer(bool isShow) {
    Log::Debug(isShow ? "home: tutorial pointer shown" : "home: tutorial pointer hidden");
}

}  // namespace

void KUI_CompoundPanel::OnClickSetBtn() {
    // A press during the switch time is dropped whole: no sound, no window. The close button tests
    // the same flag.
    if (PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    PlayBtnSound();
    OnClickSetBtnUpdate();
    // The close handler makes the matching call with true; the two have to stay paired or the
    // stage display remains hidden.
    ShowStartPanelShowFight(false);
}

// The window part of opening the settings, without the switch-time test, the click sound or the
// stage display, which OnClickSetBtn handles around it.
void KUI_CompoundPanel::OnClickSetBtnUpdate() {
    if (GameObject* window = Child("Root_Set1")) {
        window->SetActive(true);
        PlayState(window->GetComponent<Animator>(), "Enter");
    }
    TutorialPointer(false);
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    // Root_express is tested before its object is read, and the hide call is made only when it is
    // showing.
    if (board != nullptr && board->Root_express && board->Root_express->GetGameObject()->ActiveSelf())
        board->IsShowExpress(false);
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->IsShowBottom(false);
        bar->IsShowTop(false);
    }
    Log::Debug("home: settings, version " + Version());
}

std::string KUI_CompoundPanel::Version() const {
    return Settings::GetString("version", "1.0");
}

// Flips the mute flag, applies it to the music and the two pictures, then saves it. Going from
// sound to mute sets the volume to 0, mutes the source and shows the "off" button. The flag is
// flipped and saved even when there is no music source.
void KUI_CompoundPanel::OnClickAudioBtn() {
    AudioSource* music = camraAudio.Get();
    if (music != nullptr) music->SetMute(true);
    PlayBtnSound();
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent("Button_1:Menu_Sound", "");
        sdk->GAevent("Button_1_Menu_Sound");
    }
    PlayerDate::mIsMute = !PlayerDate::mIsMute;
    // A fade from ChangeAudioVolum may still be running and would go on writing its own volume
    // over the one set below.
    audioFade_.Kill();
    if (music != nullptr) {
        music->SetVolume(PlayerDate::mIsMute ? 0.0f : mAudioVolume);
        music->SetMute(PlayerDate::mIsMute);
    }
    SetActive(Child("Root_Set1/SetBg/Btn_Sound_on"), !PlayerDate::mIsMute);
    SetActive(Child("Root_Set1/SetBg/Btn_Sound_off"), PlayerDate::mIsMute);
    PlayerDate::SaveSetMuteState();
}

// Brings the music and the two buttons in line with the stored mute flag without flipping or
// saving it, unlike OnClickAudioBtn.
void KUI_CompoundPanel::UpdateSetBtnState() {
    const bool muted = PlayerDate::mIsMute;
    if (AudioSource* music = camraAudio.Get()) {
        music->SetVolume(muted ? 0.0f : mAudioVolume);
        music->SetMute(muted);
    }
    SetActive(Child("Root_Set1/SetBg/Btn_Sound_on"), !muted);
    SetActive(Child("Root_Set1/SetBg/Btn_Sound_off"), muted);
}

void KUI_CompoundPanel::OnClickPrivacyBtn() {
    PlayBtnSound();
    // Only the build's own privacy address is opened, and only a secure one.
    const std::string address = Settings::GetString(kPrivacySetting);
    if (address.rfind("https://", 0) != 0 || address.size() <= 8) {
        Log::Warning("home: the privacy address '" + address +
                     "' is not an https address; nothing is opened");
        return;
    }
    Application::OpenURL(address);
}

void KUI_CompoundPanel::OnClickSetPanelCloseBtn() {
    if (PlayerDate::isSwitchBtnTime) return;
    if (GameObject* window = Child("Root_Set1")) PlayState(window->GetComponent<Animator>(), "Exit");
    Log::Debug("home: recommended stage shown");
    // Although set up first, this runs second: the step below fires at 0.2 seconds, this one at
    // 0.4.
    Later(*this, kSettingsShowFightDelay, [](KUI_CompoundPanel& panel) {
        panel.ShowStartPanelShowFight(true);
        TutorialPointer(true);
    });
    Later(*this, kSettingsHideDelay, [](KUI_CompoundPanel& panel) {
        SetActive(panel.Child("Root_Set1"), false);
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
            bar->IsShowBottom(true);
            bar->IsShowTop(true);
            bar->SwitchPanel(3);
        }
    });
    // These refreshes happen at once, while the exit animation is still playing, and do not wait
    // for the two delayed steps.
    UpdatBliandBoxBtn();
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->UpdatBliandBoxBtn();
    if (intensify_) intensify_->UpdateOneBtn();
}

void KUI_CompoundPanel::OnClickLanguageBtn() {
    GameObject* chooser = Child("Root_Language");
    if (chooser == nullptr) return;
    chooser->SetActive(true);
    PlayState(chooser->GetComponent<Animator>(), "Enter");
    const bool chinese = LocalizationManager::m_Instance()->IsChinese();
    // The four pictures work as two pairs: Chinese_on goes with English_off, and Chinese_off with
    // English_on. Exactly one pair is switched on, and the two choice handlers below keep to the
    // same pairing.
    SetActive(Child("Root_Language/SetBg/Btn_Chinese_on"), chinese);
    SetActive(Child("Root_Language/SetBg/Btn_English_off"), chinese);
    SetActive(Child("Root_Language/SetBg/Btn_Chinese_off"), !chinese);
    SetActive(Child("Root_Language/SetBg/Btn_English_on"), !chinese);
}

// Sets the pictures to the Chinese pair directly, without asking the manager which language is
// active, then passes the choice on. The window stays open until its close button is pressed.
void KUI_CompoundPanel::OnClickBtn_Chinese() {
    SetActive(Child("Root_Language/SetBg/Btn_Chinese_on"), true);
    SetActive(Child("Root_Language/SetBg/Btn_English_off"), true);
    SetActive(Child("Root_Language/SetBg/Btn_Chinese_off"), false);
    SetActive(Child("Root_Language/SetBg/Btn_English_on"), false);
    LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::Chinese);
}

void KUI_CompoundPanel::OnClickBtn_English() {
    SetActive(Child("Root_Language/SetBg/Btn_Chinese_on"), false);
    SetActive(Child("Root_Language/SetBg/Btn_English_off"), false);
    SetActive(Child("Root_Language/SetBg/Btn_Chinese_off"), true);
    SetActive(Child("Root_Language/SetBg/Btn_English_on"), true);
    LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::English);
}

void KUI_CompoundPanel::OnClickLanguageCloseBtn() {
    if (GameObject* chooser = Child("Root_Language")) PlayState(chooser->GetComponent<Animator>(), "Exit");
    // The window has to stay active while "Exit" plays; switching it off at once would cut the
    // animation.
    Later(*this, kChooserHideDelay,
          [](KUI_CompoundPanel& panel) { SetActive(panel.Child("Root_Language"), false); });
}

void KUI_CompoundPanel::OnClickMenuBtn() {
    if (!IsStartGame) return;
    PlayBtnSound();
    // The click sound has already played by now, so a press on an open menu is heard but does not
    // restart the slide-in.
    if (isOpenMenu) return;
    isOpenMenu = true;
    TutorialPointer(false);
    if (GameObject* menu = Child("Root_Menu")) PlayState(menu->GetComponent<Animator>(), "Root_MenuAnim_1");
}

void KUI_CompoundPanel::OnClickMenuBGBtn() {
    // Without the isOpenMenu test, a press on the background of a closed menu would play the exit
    // animation.
    if (!IsStartGame || !isOpenMenu) return;
    PlayBtnSound();
    isOpenMenu = false;
    TutorialPointer(true);
    if (GameObject* menu = Child("Root_Menu"))
        PlayState(menu->GetComponent<Animator>(), "Root_MenuAnim_Exit");
}

// A count of 1 fades the menu in and 0 fades it out; another value only ends a running fade.
// Nothing happens when the menu has no CanvasGroup.
void KUI_CompoundPanel::ShowRootMenuFadeAnim(int32_t count) {
    GameObject* menu = Child("Root_Menu");
    CanvasGroup* group = menu != nullptr ? menu->GetComponent<CanvasGroup>() : nullptr;
    if (group == nullptr) return;
    // Ended first so that two tweens do not write the same alpha.
    menuFade_.Kill();
    if (count == 1) {
        // Activated before the fade, since an inactive menu would not be seen fading in.
        menu->SetActive(true);
        menuFade_ = Tweens::Alpha(group, 1.0f, kMenuFade);
        return;
    }
    if (count == 0) {
        // The completion runs after this method has returned, so it holds a Ref and tests it in
        // case the menu is gone by then.
        const Ref<GameObject> ref(menu);
        menuFade_ = Tweens::Alpha(group, 0.0f, kMenuFade);
        menuFade_.OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
    }
}

void KUI_CompoundPanel::ChangeAudioVolum() {
    AudioSource* music = camraAudio.Get();
    if (music == nullptr) return;
    audioFade_.Kill();
    music->SetVolume(0.0f);
    // The volume is already 0 here, so a muted player gets no fade and the music stays silent.
    if (PlayerDate::mIsMute) return;
    // From the current volume (0) up to the music volume.
    const Ref<AudioSource> ref(music);
    // The tween outlives this call. If the source goes away during the two seconds, the getter
    // answers 0 and the setter does nothing.
    audioFade_ = Tweens::To<float>([ref] { return ref ? ref->Volume() : 0.0f; },
                                   [ref](const float& volume) {
                                       if (ref) ref->SetVolume(volume);
                                   },
                                   mAudioVolume, kMusicFade);
}
