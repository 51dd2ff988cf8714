/*
 * Runs the first-visit guide as a chain of checks: StartGuide shows the first step whose flag is
 * still unset, and the later steps are reached through CheckInfoShow. A step selects its page and
 * tile with GuideSelect, lays highlighted copies over the real widgets with PlaceOn and then waits
 * for a tap. Wearing the skin leads straight on to the bonus step, while closing the bonus step
 * ends the run, so the next step needs another StartGuide. InitGuide must run first, since it
 * fills the widget references and leaves the overlays hidden.
 */
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/InputArea.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/SkinArmyItem.h"
#include "meta/SkinManager.h"
#include "meta/SkinModeShowManager.h"

// The first-visit guide of the skin screen. Its overlays belong to the panel's layout and start hidden;
// each step is remembered by a preference flag (1 = done), so a step once done never shows again.
//   "firstChangeSkin"  wear the Warrior's skin 1 (granted at the stage that opens this screen)
//   "firstChangeinfo"  the bonus totals were looked at
//   "SkinGuide"        the fragment exchange was shown (ended by the exchange button)
//   "firstChangelock"  the buy-or-try overlay was dismissed or used
//   "firstTrial"       the guide's free trial was taken

using namespace engine;

namespace {

// Turns a null pointer into an empty Ref, so a widget absent from the layout can be tested like
// any other reference later.
template <class T>
Ref<T> RefOf(T* p) {
    return p != nullptr ? Ref<T>(p) : Ref<T>{};
}

// A key that was never written reads as 0 and so counts as not done, as does any value other than
// 1.
bool Done(const char* key) {
    return PlayerPrefs::GetInt(key, 0) == 1;
}

void SetActive(GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

// Moves `overlay` onto the world position of `target`, so the highlighted copy covers the original.
void PlaceOn(GameObject* overlay, const GameObject* target) {
    // Only the position is copied, not size or scale, and with either object null the copy stays
    // where it was.
    if (overlay != nullptr && target != nullptr)
        overlay->GetTransform()->SetPosition(target->GetTransform()->Position());
}

void HomePointer() {
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->ShowTutorialFight(true, true);
}

// Page indices as Btn_SkinArmy and Tile take them; the guide visits only these two of the four
// pages.
constexpr int32_t kWarrior = 0;
constexpr int32_t kArcher = 1;

}  // namespace

void KUI_SkinPanel::InitGuide() {
    const PanelWidgets w(kPanelName, Resource());
    mTutorialChoose = RefOf(w.Child("Choose"));
    mTutorialItem0 = RefOf(w.Child("Choose/Item0"));
    Item0Level = RefOf(w.Get<Text>("Choose/Item0/Icon/LevelBg/Level"));
    mTutorialChooseBtn = RefOf(w.Child("Choose/Btn_Choose"));
    mTutorialInfo = RefOf(w.Child("Info"));
    mTutorialInfoBg = RefOf(w.Child("Info/ItemInfo"));
    mTutorialInfoShow = RefOf(w.Get<Text>("Info/ItemInfo/Bg/Info0"));
    Tutorial_Txt_SkinBuffInfo2 = RefOf(w.Get<Text>("Info/ItemInfo/Bg/Info2"));
    mTutorialGuide = RefOf(w.Child("Guide"));
    Guide_Root_Btn = RefOf(w.Child("Guide/Root_Btn"));
    Guide_Btn_SkinArmy1 = RefOf(w.Child("Guide/Root_Btn/Btn_SkinArmy1"));
    Guide_Des = RefOf(w.Child("Guide/Des"));
    Guide_SkinInfo = RefOf(w.Child("Guide/SkinInfo"));
    mTutorialLock = RefOf(w.Child("Lock"));
    mTutorialCoin = RefOf(w.Child("Lock/Btn_Coin"));
    mTutorialCoinTxt = RefOf(w.Get<Text>("Lock/Btn_Coin/Coin/CoinCount"));
    mTutorialTrial = RefOf(w.Child("Lock/Btn_Video"));

    // The click handlers capture the panel directly, which holds because their connections live in
    // a member of that panel.
    w.OnClick(
        "Choose/Btn_Choose", [this] { OnClickTutorialSkinChoose(); }, connections_);
    w.OnClick(
        "Guide/Root_Btn/Btn_SkinArmy1", [this] { OnClickGuide_Btn_SkinArmy1(); }, connections_);
    w.OnClick(
        "Guide/SkinInfo/DebrisBg/Bg", [this] { OnDebrisConvertSkin(); }, connections_);
    w.OnClick(
        "Lock/Btn_Coin", [this] { OnClickTutorialCoin(); }, connections_);
    w.OnClick(
        "Lock/Btn_Video", [this] { OnClickTutorialTrial(); }, connections_);
    // AttachKUIOnClick is given no connection list, so these two handlers go through a LifeGuard
    // and do nothing once the panel is gone.
    const LifeGuard<KUI_SkinPanel> self(*this);
    InputArea::AttachKUIOnClick(mTutorialInfo.Get(), [self](GameObject*) {
        if (KUI_SkinPanel* panel = self.Get()) panel->OnClickInfoShow();
    });
    InputArea::AttachKUIOnClick(mTutorialLock.Get(), [self](GameObject*) {
        if (KUI_SkinPanel* panel = self.Get()) panel->OnClickLockBtn();
    });
    // The fragment hint sits on the fragment bar.
    PlaceOn(Guide_SkinInfo.Get(), w.Child("Root_Top/Root_Skin/SkinInfo"));
    // The four roots are hidden whatever state the layout gave them; each step turns on its own.
    for (GameObject* overlay :
         {mTutorialChoose.Get(), mTutorialInfo.Get(), mTutorialGuide.Get(), mTutorialLock.Get()})
        SetActive(overlay, false);
}

void KUI_SkinPanel::GuideSelect(int32_t page, int32_t skin) {
    // The tab's toggle group turns the other tabs off; the page is shown explicitly afterwards, so the
    // order in which the group reports its changes does not matter.
    if (Toggle* tab = Btn_SkinArmy[static_cast<size_t>(page)].Get()) tab->SetIsOn(true);
    OnClickChangeArmyPage(true, page);
    OnClickArmyItemUpdate(Tile(page, skin), true);
}

void KUI_SkinPanel::StartGuide() {
    if (Done("firstChangeSkin")) {
        CheckInfoShow();
        return;
    }
    // Skin 1 must be selected here, because the button of this overlay wears whatever tile is
    // selected at the time of the tap.
    SetActive(mTutorialChoose.Get(), true);
    GuideSelect(kWarrior, 1);
    const PanelWidgets w(kPanelName, Resource());
    SkinArmyItem* tile = Tile(kWarrior, 1);
    PlaceOn(mTutorialItem0.Get(), tile != nullptr ? tile->GetGameObject() : nullptr);
    if (tile != nullptr) {
        // The overlay's Item0 is a separate object with its own text, so the level is copied over
        // from the live tile to make both read the same.
        if (Transform* level = tile->GetGameObject()->GetTransform()->Find("Icon/LevelBg/Level")) {
            if (const Text* text = level->GetGameObject()->GetComponent<Text>();
                text != nullptr && Item0Level)
                Item0Level->SetText(text->GetText());
        }
    }
    PlaceOn(mTutorialChooseBtn.Get(), w.Child("Root_Bottom/Root_Item/Btn_Choose"));
}

// Goes through the normal OnClickChooseBtn, so the guide wears the skin by the same path as the
// screen's own button. The flag is stored before moving on, and CheckInfoShow then continues the
// chain in the same visit.
void KUI_SkinPanel::OnClickTutorialSkinChoose() {
    PlayBtnSound();
    OnClickChooseBtn();
    PlayerPrefs::SetInt("firstChangeSkin", 1);
    SetActive(mTutorialChoose.Get(), false);
    CheckInfoShow();
}

// Picks the next step after the first skin is worn, in a fixed order: bonus totals, fragment
// exchange, then buy or try. Only one of them starts per call.
void KUI_SkinPanel::CheckInfoShow() {
    if (!Done("firstChangeinfo")) {
        // Taps are refused until the delayed call below sets this again, so the tap that opened
        // the overlay cannot also close it.
        mIsClickInfoBg = false;
        GameObject* info = mTutorialInfo.Get();
        if (info == nullptr) return;
        info->SetActive(true);
        CanvasGroup* group = info->GetComponent<CanvasGroup>();
        if (group != nullptr) group->SetAlpha(0.1f);
        if (mTutorialInfoShow && Txt_SkinBuffInfo0) mTutorialInfoShow->SetText(Txt_SkinBuffInfo0->GetText());
        PlaceOn(mTutorialInfoBg.Get(),
                PanelWidgets(kPanelName, Resource()).Child("Root_Top/Root_Skin/ItemInfo"));
        SetActive(mTutorialInfoBg.Get(), true);
        RefreshBuffTexts();
        // The overlay waits at alpha 0.1 for 0.3 s, then fades to 1 over another 0.3 s, so it is
        // fully visible after about 0.6 s while taps already count from 0.3 s. The active check
        // drops the call if the overlay was hidden meanwhile.
        Later(*this, 0.3f, [](KUI_SkinPanel& panel) {
            GameObject* shown = panel.mTutorialInfo.Get();
            if (shown == nullptr || !shown->ActiveSelf()) return;
            panel.mIsClickInfoBg = true;
            if (CanvasGroup* fade = shown->GetComponent<CanvasGroup>()) Tweens::Alpha(fade, 1.0f, 0.3f);
            SkinModeShowManager::m_Instance()->Show(false);
        });
        return;
    }
    if (!Done("SkinGuide")) {
        CheckGuide();
        return;
    }
    CheckLockSkin();
}

// First half of the exchange step: only the copy of the Archer tab shows, and tapping it brings up
// the fragment hint. Nothing here stores "SkinGuide", so the step returns on later runs until that
// flag is set.
void KUI_SkinPanel::CheckGuide() {
    GuideSelect(kArcher, 1);
    PlaceOn(Guide_Btn_SkinArmy1.Get(), Btn_SkinArmy[static_cast<size_t>(kArcher)]
                                           ? Btn_SkinArmy[static_cast<size_t>(kArcher)]->GetGameObject()
                                           : nullptr);
    SetActive(Guide_Root_Btn.Get(), true);
    SetActive(Guide_SkinInfo.Get(), false);
    SetActive(Guide_Des.Get(), false);
    SetActive(mTutorialGuide.Get(), true);
}

void KUI_SkinPanel::CheckLockSkin() {
    // Once Warrior skin 2 is unlocked there is nothing left to offer, whatever the flags say.
    if (SkinManager::m_Instance()->GetSkinItemState(kWarrior, 2) == SkinManager::eUnLock) return;
    const bool lockDone = Done("firstChangelock");
    // Both flags are needed to stop the step: after a plain dismissal "firstChangelock" is 1 but
    // "firstTrial" is still 0, so the overlay comes up again on a later run.
    if (lockDone && Done("firstTrial")) return;
    GuideSelect(kWarrior, 2);
    SetActive(mTutorialLock.Get(), true);
    if (!lockDone) {
        const PanelWidgets w(kPanelName, Resource());
        PlaceOn(mTutorialCoin.Get(), w.Child("Root_Bottom/Root_Item/Btn_Coin"));
        if (GameObject* coin = mTutorialCoin.Get()) {
            Image* copy = coin->GetComponent<Image>();
            if (copy != nullptr && Img_Coin) copy->SetSprite(Img_Coin->GetSprite());
        }
        PlaceOn(mTutorialTrial.Get(), w.Child("Root_Bottom/Root_Item/Btn_Video"));
    }
    // Skin 2 is below the gem range (index above 3), so its price is in coins. The raw string is
    // kept for the comparison in OnClickTutorialCoin; only the label gets the shortened form.
    mCurSkinPrice = UIStringCounter::m_Instance()->SkinCoin(2);
    if (Text* price = mTutorialCoinTxt.Get()) price->SetText(CoinUnit::UnitConversion(mCurSkinPrice, true));
}

// Counterpart of the delayed call in CheckInfoShow, which hid the skin model show; it is brought
// back here.
void KUI_SkinPanel::OnClickInfoShow() {
    if (!mIsClickInfoBg) return;
    SetActive(mTutorialInfo.Get(), false);
    SkinModeShowManager::m_Instance()->Show(true);
    PlayerPrefs::SetInt("firstChangeinfo", 1);
    HomePointer();
}

// Second half of the exchange step: the tab copy gives way to the fragment hint and its
// description, with the hint placed again on the current position of the real bar.
void KUI_SkinPanel::OnClickGuide_Btn_SkinArmy1() {
    PlayBtnSound();
    GuideSelect(kArcher, 1);
    PlaceOn(Guide_SkinInfo.Get(), PanelWidgets(kPanelName, Resource()).Child("Root_Top/Root_Skin/SkinInfo"));
    SetActive(Guide_Root_Btn.Get(), false);
    SetActive(Guide_SkinInfo.Get(), true);
    SetActive(Guide_Des.Get(), true);
}

void KUI_SkinPanel::OnClickLockBtn() {
    SetActive(mTutorialLock.Get(), false);
    PlayerPrefs::SetInt("firstChangelock", 1);
    HomePointer();
}

// Both ways out hide the overlay and store "firstChangelock"; they differ only in that the first
// also calls HomePointer.
void KUI_SkinPanel::OnClickTutorialCoin() {
    OnClickCoinBtn();
    if (CoinUnit::CompareTwoStringNum(mCurSkinPrice, PlayerDate::mCoinCount) == -1) {
        OnClickLockBtn();
        return;
    }
    SetActive(mTutorialLock.Get(), false);
    PlayerPrefs::SetInt("firstChangelock", 1);
}

void KUI_SkinPanel::OnClickTutorialTrial() {
    PlayBtnSound();
    // The guide's trial needs no video: the selected skin starts its normal trial at once.
    VideoSucceed();
    // Also stores "firstChangelock", so together with "firstTrial" below the step is finished for
    // good.
    OnClickLockBtn();
    GuideSelect(kWarrior, 2);
    PlayerPrefs::SetInt("firstTrial", 1);
}
