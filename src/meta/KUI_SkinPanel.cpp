/*
 * Runs the skin screen: four army pages of nine tiles, a preview model, and buttons to buy, try,
 * wear or convert a skin. Selecting a tile goes through OnClickArmyItemUpdate, which moves the
 * highlight, changes the preview and redraws the info and buttons. Each action changes the state
 * in SkinManager first and then calls UpdateChooseSkinInfo, which wears the selected skin if its
 * state allows and redraws the page. The current page index, the selected tile and mCurSkinPrice
 * are shared by these steps. Army ids run from 1 to 4, while page indexes run from 0 to 3.
 */
#include "meta/KUI_SkinPanel.h"

#include <algorithm>
#include <set>

#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/EventTriggerListener.h"
#include "framework/Extension.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "meta/SkinArmyItem.h"
#include "meta/SkinManager.h"
#include "meta/SkinModeShowManager.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

// Icon sizes for the price button: UpdateSkinPrice swaps the coin and gem pictures on one image,
// and each needs its own width and height.
constexpr Vector2 Rect_CoinSp{38.6f, 41.4f};
constexpr Vector2 Rect_DiamondSp{46.5f, 37.3f};

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

// Takes the army id counted from 1. Values outside 1 to 4 are pulled to the nearest end, so 0
// gives the warrior and 9 the defense tower.
const char* ArmyName(int32_t army) {
    static constexpr std::array<std::array<const char*, 2>, 4> names{
        {{"勇士", "Warrior"}, {"弓箭手", "Archer"}, {"魔法师", "Mage"}, {"防御塔", "Defense Tower"}}};
    const auto& pair = names[static_cast<size_t>(std::clamp(army, 1, 4) - 1)];
    return Chinese() ? pair[0] : pair[1];
}

// The sprite is replaced only when the atlas has the name.
void SetAtlasSprite(Image* image, const std::string& name) {
    if (image == nullptr) return;
    if (auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name)) {
        image->SetSprite(sprite);
        return;
    }
    // Each missing picture is named once a run; the image keeps what it showed.
    static std::set<std::string> logged;
    if (logged.insert(name).second) Log::Error("multi/normalaltas: missing sprite " + name);
}

// Turns a failed widget lookup into an empty Ref, which the null-tolerant helpers below then skip.
// A widget absent from the layout thus loses its own display without stopping the rest of the
// panel.
template <class T>
Ref<T> RefOf(T* p) {
    return p != nullptr ? Ref<T>(p) : Ref<T>{};
}

void SetActive(GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

void SetText(Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void SetShown(Text* text, bool shown) {
    if (text != nullptr) text->GetGameObject()->SetActive(shown);
}

template <class T>
void SetButtonShown(T* control, bool shown) {
    // Switches the whole object on or off, which is separate from SetInteractable: a button can be
    // visible and still refuse presses, and UpdateSkinIconStateBtn uses both.
    if (control != nullptr) control->GetGameObject()->SetActive(shown);
}

// The interface draws over the stage, so the home under this screen steps aside while it is shown.
void ShowHomeBehind(bool show) {
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    GameObject* root = home != nullptr ? home->Resource() : nullptr;
    auto* group = root != nullptr ? root->GetComponent<CanvasGroup>() : nullptr;
    if (group == nullptr) return;
    // Alpha and raycasts change together: with alpha alone the unseen home could still catch
    // touches meant for this screen. The active flag of the home's object is left as it is.
    group->SetAlpha(show ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(show);
}

}  // namespace

KUI_SkinPanel* KUI_SkinPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_SkinPanel>(kPanelName);
}

// Skins share price steps: 1 costs the first coin price, 2 and 3 the second, 4 and 5 the third
// price in gems, and 6 upward the fourth. Skin 0 is the default and costs "0". Callers choose the
// currency with PaidInGems, so its split has to stay in step with the change from coins to gems at
// skin 4.
std::string KUI_SkinPanel::SkinPrice(int32_t skin) {
    UIStringCounter* prices = UIStringCounter::m_Instance();
    if (skin <= 0) return "0";
    if (skin == 1) return prices->SkinCoin(1);
    if (skin <= 3) return prices->SkinCoin(2);
    if (skin <= 5) return prices->SkinDiamond(3);
    return prices->SkinDiamond(4);
}

SkinArmyItem* KUI_SkinPanel::Selected() const {
    return mCurChooseArmyItem.Get();
}

// Takes a page index from 0 and a skin from 0 to 8. Null means out of range or a tile that InitUI
// did not find, so the result must be tested.
SkinArmyItem* KUI_SkinPanel::Tile(int32_t page, int32_t skin) const {
    if (page < 0 || page > 3 || skin < 0 || skin > 8) return nullptr;
    return List_SkinArmy[static_cast<size_t>(page)][static_cast<size_t>(skin)].Get();
}

void KUI_SkinPanel::Init() {
    const PanelWidgets widgets(kPanelName, Resource());
    Root_Top = RefOf(widgets.Child("Root_Top"));
    Root_Bottom = RefOf(widgets.Child("Root_Bottom"));
    // Tall screens: the upper block moves down, the lower one up.
    const float r = Extension::VerticalScreenGetScaleRate(1080, 1920);
    if (r < 1.0f) {
        // t is 0 at a rate of 1 and 1 at 0.821. At 0.9105 it is 0.5, which moves the top block
        // down by 23 and the bottom block up by 15. There is no clamp, so rates below 0.821 move
        // the blocks further still.
        const float t = (r - 1.0f) / (0.821f - 1.0f);
        if (GameObject* top = Root_Top.Get()) {
            Transform* tr = top->GetTransform();
            tr->SetLocalPosition(tr->LocalPosition() + Vector3{0.0f, -t * 46.0f, 0.0f});
        }
        if (GameObject* bottom = Root_Bottom.Get()) {
            Transform* tr = bottom->GetTransform();
            tr->SetLocalPosition(tr->LocalPosition() + Vector3{0.0f, t * 30.0f, 0.0f});
        }
    }
    InitUI();
}

// Looks up the widgets, fills the tile grid, connects the controls and then selects the first
// page's choice. The selection has to come last because it reads the grid and writes to the
// widgets gathered before it.
void KUI_SkinPanel::InitUI() {
    SkinModeShowManager::m_Instance()->Show(false);
    const PanelWidgets w(kPanelName, Resource());
    mCurShowSkin = RefOf(w.Child("Root_Bottom/SkinBg/SkinIcon"));
    Btn_Coin = RefOf(w.Get<Button>("Root_Bottom/Root_Item/Btn_Coin"));
    Img_Coin = RefOf(w.Get<Image>("Root_Bottom/Root_Item/Btn_Coin"));
    Txt_CoinBtn = RefOf(w.Get<Text>("Root_Bottom/Root_Item/Btn_Coin/Coin/CoinCount"));
    mCoinBtnState_Coin = RefOf(w.Get<Image>("Root_Bottom/Root_Item/Btn_Coin/Coin"));
    mCoinBtnState_Tips = RefOf(w.Child("Root_Bottom/Root_Item/Btn_Coin/Tips"));
    Btn_Video = RefOf(w.Get<Button>("Root_Bottom/Root_Item/Btn_Video"));
    Img_Video = RefOf(w.Get<Image>("Root_Bottom/Root_Item/Btn_Video"));
    Btn_ChooseSkin = RefOf(w.Get<Button>("Root_Bottom/Root_Item/Btn_Choose"));
    Img_ChooseSkin = RefOf(w.Get<Image>("Root_Bottom/Root_Item/Btn_Choose"));
    Txt_ChooseSkin = RefOf(w.Get<Text>("Root_Bottom/Root_Item/Btn_Choose/Tips"));
    Img_SkinItemInfoBg = RefOf(w.Get<Image>("Root_Top/Root_Skin/ItemInfo/ItemInfoBg"));
    Txt_SkinItemInfoBg = RefOf(w.Get<Text>("Root_Top/Root_Skin/ItemInfo/ItemInfoBg/Text"));
    mClickSkinArmyItemInfo = RefOf(w.Child("Root_Bottom/Root_Item/ItemInfoBg"));
    Txt_ClickSkinArmyItemInfo = RefOf(w.Get<Text>("Root_Bottom/Root_Item/ItemInfoBg/Text"));
    Txt_SkinBuffInfo0 = RefOf(w.Get<Text>("Root_Top/Root_Skin/ItemInfo/Bg/Info0"));
    Txt_SkinBuffInfo1 = RefOf(w.Get<Text>("Root_Top/Root_Skin/ItemInfo/Bg/Info1"));
    Txt_SkinBuffInfo2 = RefOf(w.Get<Text>("Root_Top/Root_Skin/ItemInfo/Bg/Info2"));
    StatusBarFff = RefOf(w.Child("Root_Top/Root_Skin/ItemInfo/Bg/eff"));
    Btn_DebrisBg = RefOf(w.Get<Button>("Root_Top/Root_Skin/SkinInfo/DebrisBg/Bg"));
    DebrisBar = RefOf(w.Child("Root_Top/Root_Skin/SkinInfo/DebrisBg"));
    Txt_DebrisCount = RefOf(w.Get<Text>("Root_Top/Root_Skin/SkinInfo/DebrisBg/Count"));
    Btn_BlindBox = RefOf(w.Child("Root_Top/Btn_BlindBox"));
    SaiZi = RefOf(w.Get<Image>("Root_Top/Btn_BlindBox/saizi"));
    for (int32_t p = 0; p < 4; ++p) {
        const auto i = static_cast<size_t>(p);
        const std::string tab = "Root_Bottom/Root_Btn/Btn_SkinArmy" + std::to_string(p);
        Btn_SkinArmy[i] = RefOf(w.Get<Toggle>(tab));
        Txt_SkinArmy[i] = RefOf(w.Get<Text>(tab + "/Text"));
        Page_SkinArmy[i] = RefOf(w.Child(kListPath + std::to_string(p)));
        GameObject* content = w.Child(kListPath + std::to_string(p) + "/Content_SkinArmy");
        // A page with fewer than nine children logs the first gap and stops there. The remaining
        // entries stay empty Refs, which Tile returns as null.
        for (int32_t s = 0; s < 9 && content != nullptr; ++s) {
            if (s >= content->GetTransform()->ChildCount()) {
                Log::Error(std::string(kPanelName) + ": page " + std::to_string(p) + " has no tile " +
                           std::to_string(s));
                break;
            }
            GameObject* tile = content->GetTransform()->GetChild(s)->GetGameObject();
            auto* item = tile->GetComponent<SkinArmyItem>();
            if (item == nullptr) item = tile->AddComponent<SkinArmyItem>();
            // The page index becomes the army id here by adding 1. Later code goes back with
            // mArmyId - 1 when it indexes arrays or asks SkinManager for a state.
            item->Bind(p + 1, s);
            List_SkinArmy[i][static_cast<size_t>(s)] = Ref<SkinArmyItem>(item);
        }
        // A toggle reports being switched off as well as on, so the handler also runs for the tab
        // being left, with isOn false.
        if (Toggle* toggle = Btn_SkinArmy[i].Get())
            connections_.emplace_back(
                toggle->onValueChanged.Add([this, p](bool isOn) { OnClickChangeArmyPage(isOn, p); }));
        // Only page 0 starts visible, matching the page index set further down.
        if (p > 0) SetActive(Page_SkinArmy[i].Get(), false);
    }
    SetActive(DebrisBar.Get(), true);
    w.OnClick(
        "Root_Bottom/Root_Item/Btn_Coin", [this] { OnClickCoinBtn(); }, connections_);
    w.OnClick(
        "Root_Bottom/Root_Item/Btn_Video", [this] { OnClickVideoBtn(); }, connections_);
    w.OnClick(
        "Root_Bottom/Root_Item/Btn_Choose", [this] { OnClickChooseBtn(); }, connections_);
    w.OnClick(
        "Root_Top/Root_Skin/SkinInfo/DebrisBg/Bg", [this] { OnDebrisConvertSkin(); }, connections_);
    w.OnClick(
        "Root_Top/Btn_BlindBox", [this] { OnClickBlindBox(); }, connections_);
    if (GameObject* drag = mCurShowSkin.Get()) {
        if (EventTriggerListener* listener = EventTriggerListener::Get(drag)) {
            // The listener sits on the preview object, so it holds a guard instead of a bare this
            // pointer; a drag that arrives after the panel is gone does nothing.
            const LifeGuard<KUI_SkinPanel> self(*this);
            listener->onDrag = [self](GameObject*, PointerEventData& data) {
                if (KUI_SkinPanel* panel = self.Get()) panel->OnDragPreview(data.delta.x);
            };
        }
    }
    SetActive(mClickSkinArmyItemInfo.Get(), false);
    SetActive(StatusBarFff.Get(), false);
    // Has to be set before SelectPageChoice, which takes its page from this field.
    mCurChooseSkinArmyItemId = 0;
    SelectPageChoice(false);
    InitGuide();
    ShowHideBlindBoxBtn();
}

void KUI_SkinPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    virtualEnter(paras);
}

// Trial times are checked before anything is drawn. The page last looked at is then opened again,
// because its index outlives closing, and the selection returns to the skin stored as that page's
// choice.
void KUI_SkinPanel::virtualEnter(const ParamArray& /*paras*/) {
    SkinManager::m_Instance()->CheckTrialYellowSkinTime();
    RefreshPageTiles();
    OnClickChangeArmyPage(true, mCurChooseSkinArmyItemId);
    TutorialManager::m_Instance()->ShowTutorial(false);
    // The state is tested when the delay ends, not now: by then the player may have left the
    // panel, opened a hint or moved to another tab, and the model should not appear over those. A
    // bar that doesn't exist counts as being on the right tab.
    Later(*this, 0.1f, [](KUI_SkinPanel& panel) {
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        const KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
        if (panels->CheckIsActive(kPanelName) && !panels->CheckIsActive("KUI_HintPanel") &&
            (bar == nullptr || bar->CurChooseId() == 4))
            SkinModeShowManager::m_Instance()->Show(true);
        (void)panel;
    });
    // The longer delay places the guide after the preview check above.
    Later(*this, 0.15f, [](KUI_SkinPanel& panel) { panel.StartGuide(); });
    ShowHideBlindBoxBtn();
    UpdateChooseSkinInfo();
    UpdateDefenseTower();
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(false);
    ShowHomeBehind(false);
}

// Undoes the two display changes made on entry: the preview goes and the home can be seen and
// touched again.
void KUI_SkinPanel::OnExit(const ParamArray& paras) {
    SkinModeShowManager::m_Instance()->Show(false);
    ShowHomeBehind(true);
    UIBase::OnExit(paras);
}

// Opens the current page anew. This also resets the selection to the stored choice, so a tile that
// was only being looked at loses its highlight.
void KUI_SkinPanel::Refresh() {
    OnClickChangeArmyPage(true, mCurChooseSkinArmyItemId);
}

void KUI_SkinPanel::UpdatBliandBoxBtn() {
    SetAtlasSprite(SaiZi.Get(), Chinese() ? "saizisp" : "saizi_yingsp");
}

void KUI_SkinPanel::ShowHideBlindBoxBtn() {
    // Both conditions are needed to hide the button: the level is below the skin unlock level and
    // ShowBox5 is 1. Reaching the unlock level is enough to show it.
    const bool hidden =
        PlayerDate::mPlayLevel < PlayerDate::mUnLockSkinLevel && PlayerPrefs::GetInt("ShowBox5", 0) == 1;
    SetActive(Btn_BlindBox.Get(), !hidden);
}

// The English name of the fourth army type is much longer than the Chinese one, so its tab label
// gets a smaller font.
void KUI_SkinPanel::UpdateDefenseTower() {
    if (Text* label = Txt_SkinArmy[3].Get()) label->SetFontSize(Chinese() ? 28 : 20);
}

// Refreshes the current page only; other pages catch up when OnClickChangeArmyPage opens them.
// Lock states are checked first so that the tiles don't refresh ahead of them. The page index is
// used without a check here and relies on the clamp in OnClickChangeArmyPage.
void KUI_SkinPanel::RefreshPageTiles() {
    SkinManager::m_Instance()->CheckArmyLockState();
    for (const auto& tile : List_SkinArmy[static_cast<size_t>(mCurChooseSkinArmyItemId)])
        if (SkinArmyItem* item = tile.Get()) item->OnEnter();
    RefreshBuffTexts();
}

void KUI_SkinPanel::SelectPageChoice(bool showInfo) {
    const int32_t page = mCurChooseSkinArmyItemId;
    // A stored choice outside the nine tiles is pulled into range, so 12 selects tile 8.
    const int32_t choice =
        std::clamp(SkinManager::m_Instance()->mCurChooseSkin[static_cast<size_t>(page)], 0, 8);
    if (SkinArmyItem* tile = Tile(page, choice)) OnClickArmyItemUpdate(tile, showInfo);
}

// Makes a tile the selection without wearing it; wearing happens in UpdateChooseSkinInfo. The last
// tile is remembered per army type, so moving the highlight on one page leaves the other pages'
// highlights alone.
void KUI_SkinPanel::OnClickArmyItemUpdate(SkinArmyItem* item, bool showInfo) {
    if (item == nullptr) return;
    mCurChooseArmyItem = Ref<SkinArmyItem>(item);
    const auto army = static_cast<size_t>(item->mArmyId - 1);
    if (SkinArmyItem* last = lastClick[army].Get(); last != nullptr && last != item)
        last->SetChooseState(false);
    item->SetChooseState(true);
    lastClick[army] = Ref<SkinArmyItem>(item);
    // The info bubble needs the caller's wish and both first-time preferences at 1, so page
    // changes, which pass false, don't open it.
    if (showInfo && PlayerPrefs::GetInt("firstChangeSkin", 0) == 1 &&
        PlayerPrefs::GetInt("firstTrial", 0) == 1) {
        SetText(Txt_ClickSkinArmyItemInfo.Get(),
                std::string("<size=25>") + ArmyName(item->mArmyId) + "</size>\n\n" +
                    SkinBuffManager::m_Instance()->GetSkinArmyItemBuff(item->mArmyId, item->mUIId, 16, true));
        if (GameObject* bubble = mClickSkinArmyItemInfo.Get()) {
            bubble->SetActive(true);
            bubble->GetTransform()->SetPosition(item->GetGameObject()->GetTransform()->Position() +
                                                Vector3{-1.5f, 2.8f, 0.0f});
        }
        // Starts the countdown afresh, so tapping another tile keeps the bubble open for its full
        // time from that tap.
        infoTimeLeft_ = kInfoSeconds;
    }
    SkinModeShowManager::m_Instance()->ShowSkinMode(item->mArmyId, item->mUIId);
    UpdateSkinItemInfo();
    UpdateSkinItemInfoBtnState();
}

// Counts the bubble's time down by the seconds passed in. The early return makes the hiding happen
// once, on the call where the time runs out.
void KUI_SkinPanel::UpdateForChooseSkinArmyItem(float SecTime) {
    if (infoTimeLeft_ <= 0.0f) return;
    infoTimeLeft_ -= SecTime;
    if (infoTimeLeft_ <= 0.0f) SetActive(mClickSkinArmyItemInfo.Get(), false);
}

void KUI_SkinPanel::UpdateSkinItemInfo() {
    const SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    // The rarity indexes both tables below and the sprite name, so it has to stay within 0 to 3.
    const int32_t rarity = SkinManager::GetBgIndex(item->mUIId);
    SetAtlasSprite(Img_SkinItemInfoBg.Get(), "Skin_ItemInfoBg" + std::to_string(rarity) + "sp");
    static constexpr std::array<std::array<const char*, 2>, 4> words{
        {{"初级", "Primary"}, {"高级", "Superior"}, {"史诗级", "Epic"}, {"传说级", "Legendary"}}};
    static constexpr std::array<Color32, 4> colours{
        {{110, 170, 5, 255}, {40, 146, 166, 255}, {140, 73, 198, 255}, {197, 105, 10, 255}}};
    if (Text* label = Txt_SkinItemInfoBg.Get()) {
        label->SetText(words[static_cast<size_t>(rarity)][Chinese() ? 0 : 1]);
        label->SetColor(colours[static_cast<size_t>(rarity)]);
    }
    // Reads as fragments owned over fragments needed: 12 owned with a price of 30 shows "12/30".
    SetText(Txt_DebrisCount.Get(), std::to_string(SkinManager::m_Instance()->GetDebrisNumber()) + "/" +
                                       std::to_string(SkinManager::DebrisConvertSkin(item->mUIId)));
    RefreshBuffTexts();
    SetText(Txt_SkinBuffInfo1.Get(),
            SkinBuffManager::m_Instance()->GetSkinArmyItemBuff(item->mArmyId, item->mUIId, 20, false));
}

// The totals take the page index counted from 0, unlike GetSkinArmyItemBuff, which takes the army
// id counted from 1. The guide's copy of the text is updated along with the panel's own.
void KUI_SkinPanel::RefreshBuffTexts() {
    SkinBuffManager* buffs = SkinBuffManager::m_Instance();
    SetText(Txt_SkinBuffInfo0.Get(), buffs->GetTotalSkinArmyBuff(mCurChooseSkinArmyItemId));
    SetText(Txt_SkinBuffInfo2.Get(), buffs->GetTotalSkinArmyBuffName(mCurChooseSkinArmyItemId));
    SetText(Tutorial_Txt_SkinBuffInfo2.Get(), buffs->GetTotalSkinArmyBuffName(mCurChooseSkinArmyItemId));
}

// Turns the stored state into what the buttons offer. Owned and trial skins both count as not
// locked, so they get the wear button; a state other than the three tested leaves the buttons as
// they were.
void KUI_SkinPanel::UpdateSkinItemInfoBtnState() {
    const SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    const int32_t skinState = SkinManager::m_Instance()->GetSkinItemState(item->mArmyId - 1, item->mUIId);
    if (skinState == SkinManager::eUnLock || skinState == SkinManager::eLimit) {
        UpdateSkinIconStateBtn(false);
        SetShown(Txt_SkinBuffInfo1.Get(), false);
    } else if (skinState == SkinManager::eLock) {
        // The price must be set before the next call, which reaches UpdateSkinPrice and compares
        // this field with the balance.
        mCurSkinPrice = SkinPrice(item->mUIId);
        UpdateSkinIconStateBtn(true);
        SetShown(Txt_SkinBuffInfo1.Get(), true);
        SetText(Txt_CoinBtn.Get(), CoinUnit::UnitConversion(mCurSkinPrice, true));
    }
}

// Sets the buy, video and wear buttons for the selected tile. On an unlocked page, a locked skin
// shows buy and video and any other shows wear. On a locked page, the default skin shows the stage
// to reach and the others have their buttons disabled.
void KUI_SkinPanel::UpdateSkinIconStateBtn(bool locked) {
    SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    SkinManager* skins = SkinManager::m_Instance();
    if (locked && item->mUIId == 0 && item->mArmyId >= 2) {
        // The default skin of an army type not unlocked yet: the stage that unlocks it.
        SetButtonShown(Btn_Coin.Get(), false);
        SetButtonShown(Btn_Video.Get(), false);
        SetButtonShown(Btn_ChooseSkin.Get(), true);
        if (Button* wear = Btn_ChooseSkin.Get()) wear->SetInteractable(false);
        SetText(Txt_ChooseSkin.Get(), item->mArmyId == 2 ? "3关解锁" : "5关解锁");
    }
    if (skins->CheckArmyPageLockState(mCurChooseSkinArmyItemId)) {
        // Switched on again first, because the branch for a skin whose turn has not come disables
        // it and the same button serves every tile.
        if (Button* buy = Btn_Coin.Get()) buy->SetInteractable(true);
        SetButtonShown(Btn_Coin.Get(), locked);
        SetButtonShown(Btn_Video.Get(), locked);
        SetButtonShown(Btn_ChooseSkin.Get(), !locked);
        if (!locked) {
            // Compares with the stored choice, not the highlight: a skin already worn greys the
            // button, since pressing it would change nothing.
            const bool worn = skins->mCurChooseSkin[static_cast<size_t>(item->mArmyId - 1)] == item->mUIId;
            if (Button* wear = Btn_ChooseSkin.Get()) wear->SetInteractable(!worn);
            SetAtlasSprite(Img_ChooseSkin.Get(), worn ? "Skin_Hidesp" : "Skin_Coinsp");
            SetText(Txt_ChooseSkin.Get(), worn ? (Chinese() ? "已穿戴" : "Dressed Equip")
                                               : (Chinese() ? "点击穿戴" : "Tap to wear"));
        } else {
            bool trial = false;
            // Only when the skin before it allows this one does the button show a price and a
            // trial come into question. Otherwise trial stays false, a tip replaces the price
            // icon, and both buttons are grey.
            if (skins->CheckSkinLockByLastSkin(item->mArmyId, item->mUIId)) {
                UpdateSkinPrice();
                SetActive(mCoinBtnState_Tips.Get(), false);
                trial = skins->CheckTrialSkin(item);
                AnalyzeManager::m_Instance()->AdsExposure("皮肤", "皮肤试用", "时间", "试用时间", "10");
            } else {
                SetAtlasSprite(Img_Coin.Get(), "Skin_Hidesp");
                if (Button* buy = Btn_Coin.Get()) buy->SetInteractable(false);
                if (Image* icon = mCoinBtnState_Coin.Get()) icon->GetGameObject()->SetActive(false);
                SetActive(mCoinBtnState_Tips.Get(), true);
            }
            if (Button* video = Btn_Video.Get()) video->SetInteractable(trial);
            SetAtlasSprite(Img_Video.Get(), trial ? "Skin_Trialsp" : "Skin_Hidesp");
        }
    } else if (item->mUIId > 0) {
        // An army type still locked: its skins offer nothing to buy, try or wear.
        for (Button* control : {Btn_Coin.Get(), Btn_Video.Get(), Btn_ChooseSkin.Get()}) {
            if (control != nullptr) control->SetInteractable(false);
        }
        SetAtlasSprite(Img_Coin.Get(), "Skin_Hidesp");
        SetAtlasSprite(Img_Video.Get(), "Skin_Hidesp");
    }
    // Fragments can only be turned into a skin not yet owned or on trial, so the bar is shown for
    // locked skins alone.
    SetActive(DebrisBar.Get(), locked);
}

void KUI_SkinPanel::UpdateSkinPrice() {
    const SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    Image* icon = mCoinBtnState_Coin.Get();
    // The icon may have been hidden for a skin whose turn had not come, so it is switched on again
    // here.
    if (icon != nullptr) icon->GetGameObject()->SetActive(true);
    const bool gems = PaidInGems(item->mUIId);
    const std::string& balance = gems ? PlayerDate::mDiamondCount : PlayerDate::mCoinCount;
    // Prices and balances are number strings, so they go through CompareTwoStringNum; -1 is the
    // one result taken as enough money. OnClickCoinBtn applies the same test, which keeps the
    // button's colour in line with what a press does.
    const bool affordable = CoinUnit::CompareTwoStringNum(mCurSkinPrice, balance) == -1;
    SetAtlasSprite(Img_Coin.Get(), affordable ? "Skin_Coinsp" : "Skin_Hidesp");
    SetAtlasSprite(icon, gems ? "zhuanshisp" : "jingbisp");
    if (icon != nullptr) {
        if (auto* rect = AsRectTransform(icon->GetGameObject()->GetTransform()))
            rect->SetSizeDelta(gems ? Rect_DiamondSp : Rect_CoinSp);
    }
}

// Opens the hint panel only if it isn't active, then looks it up again, so a second message reuses
// the open panel. If the lookup gives null, the message is dropped.
void KUI_SkinPanel::Toast(const char* chinese, const char* english) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (auto* hint = panels->GetUI<KUI_HintPanel>("KUI_HintPanel"))
        hint->ShowHint(Chinese() ? chinese : english, HintAnimType::eBoxCoinTips);
}

void KUI_SkinPanel::PlayPurchaseEff() {
    GameObject* eff = StatusBarFff.Get();
    if (eff == nullptr) return;
    // Switching off and on restarts the effect when it is still showing from an earlier purchase.
    eff->SetActive(false);
    eff->SetActive(true);
    Later(*this, 1.1f, [](KUI_SkinPanel& panel) { SetActive(panel.StatusBarFff.Get(), false); });
}

// Checks state, order and army lock again rather than trusting the button's look. The price is
// worked out anew from the selected tile, and the balance changes before the skin is stored as
// unlocked.
void KUI_SkinPanel::OnClickCoinBtn() {
    SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    SkinManager* skins = SkinManager::m_Instance();
    // Bought in order, and only while the army type is unlocked.
    if (skins->GetSkinItemState(item->mArmyId - 1, item->mUIId) != SkinManager::eLock &&
        skins->GetSkinItemState(item->mArmyId - 1, item->mUIId) != SkinManager::eLimit)
        return;
    if (!skins->CheckSkinLockByLastSkin(item->mArmyId, item->mUIId) ||
        !skins->CheckArmyPageLockState(item->mArmyId - 1))
        return;
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    const std::string price = SkinPrice(item->mUIId);
    if (!PaidInGems(item->mUIId)) {
        if (CoinUnit::CompareTwoStringNum(price, PlayerDate::mCoinCount) != -1) {
            UIBase* panel = panels->OpenUI("KUI_NoEnoughCoins", false, {}, 1.0f, true, {});
            if (auto* noCoins = dynamic_cast<KUI_NoEnoughCoins*>(panel))
                noCoins->ShowHideNoCoinPanel(true, {});
            // The preview is hidden so that it doesn't stand in the way of the panel just opened.
            SkinModeShowManager::m_Instance()->Show(false);
            return;
        }
        PlayerDate::ChangeCoinCount(price, false, false, true);
    } else {
        // Too few gems lead to the shop, where too few coins open a panel of their own. Nothing
        // has been charged or unlocked at either return.
        if (CoinUnit::CompareTwoStringNum(price, PlayerDate::mDiamondCount) != -1) {
            if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickBtn_shop();
            return;
        }
        PlayerDate::ChangeDiamondCount(price, false);
    }
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->UpdateCoins();
        bar->UpdateDiamond();
    }
    // Must come before UpdateChooseSkinInfo, which wears the selected skin only if its state is
    // already unlocked or on trial. A bought skin is therefore put on at once.
    skins->SaveSkinItemState(item, SkinManager::eUnLock);
    item->isClick = true;
    PlayPurchaseEff();
    UpdateChooseSkinInfo();
    RefreshBuffTexts();
}

void KUI_SkinPanel::OnClickVideoBtn() {
    PlayBtnSound();
    SkinArmyItem* item = Selected();
    if (item == nullptr || !SkinManager::m_Instance()->CheckTrialSkin(item)) return;
    // The trial length is held in seconds and reported in whole minutes: 600 would be sent as
    // "10".
    RewardedVideo video(
        RewardedVideo::RewardedPlacement(), "皮肤", "皮肤试用", "时间", "试用时间",
        std::to_string(static_cast<int32_t>(SkinManager::m_Instance()->mMaxTrialSkinItemTime / 60.0f)));
    // The reward arrives later, when the panel or the tile may be gone, so both are held in forms
    // that can be tested then.
    const LifeGuard<KUI_SkinPanel> self(*this);
    const Ref<SkinArmyItem> tile(item);
    video.onRewarded = [self, tile] {
        KUI_SkinPanel* panel = self.Get();
        // The trial goes to the tile the video was for, even when the selection moved meanwhile.
        if (panel == nullptr || !tile) return;
        // VideoSucceed works on the selection, so the tile is selected again before the call.
        panel->mCurChooseArmyItem = tile;
        panel->VideoSucceed();
    };
    video.AdsClick();
}

void KUI_SkinPanel::VideoSucceed() {
    SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    SkinManager* skins = SkinManager::m_Instance();
    // Tested again because the state may have changed while the video played; a skin that has
    // since become unlocked must not fall back to a trial.
    if (!skins->CheckTrialSkin(item) ||
        skins->GetSkinItemState(item->mArmyId - 1, item->mUIId) != SkinManager::eLock)
        return;
    // As with a purchase, the state is saved first so that UpdateChooseSkinInfo accepts the trial
    // skin and wears it.
    skins->SaveSkinItemState(item, SkinManager::eLimit);
    item->StartTrial();
    item->ShowTrialTime(skins->TrialTime(item->mArmyId - 1));
    UpdateChooseSkinInfo();
    SkinBuffManager::m_Instance()->GetTotalSkinArmyBuffInfo(-1);
    RefreshBuffTexts();
    SkinModeShowManager::m_Instance()->PlayChooseEff();
}

// Wears the selected skin through UpdateChooseSkinInfo. During tutorial step 10 it also ends the
// step and returns to the home a second later; that callback looks the home up afresh and holds
// nothing of the panel.
void KUI_SkinPanel::OnClickChooseBtn() {
    UpdateChooseSkinInfo();
    TutorialManager* tutorial = TutorialManager::m_Instance();
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep == 10) {
        if (KUI_TutorialPanel* panel = KUI_TutorialPanel::Current()) panel->ExitStep10();
        RunLater(1.0f, [] {
            if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickHomeBtn();
        });
    }
    SkinModeShowManager::m_Instance()->PlayChooseEff();
}

void KUI_SkinPanel::OnDebrisConvertSkin() {
    // The first press finishes the guide for good, even if the conversion below is refused.
    if (PlayerPrefs::GetInt("SkinGuide", 0) != 1) {
        SetActive(mTutorialGuide.Get(), false);
        PlayerPrefs::SetInt("SkinGuide", 1);
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->ShowTutorialFight(true, true);
    }
    SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    SkinManager* skins = SkinManager::m_Instance();
    // Only a fully owned skin is refused here; a skin on trial can still be converted and so kept.
    if (skins->GetSkinItemState(item->mArmyId - 1, item->mUIId) == SkinManager::eUnLock) {
        Toast("已拥有，请兑换未获得的皮肤！", "Owned,Please exchange it for an unacquired skin！");
        return;
    }
    const int32_t price = SkinManager::DebrisConvertSkin(item->mUIId);
    // Having exactly the price is enough: with a price of 30, 29 fragments are refused and 30
    // pass.
    if (skins->GetDebrisNumber() < price) {
        Toast("皮肤碎片不足，请前往盲盒抽奖！", "Not enough fragments, please go to the blind box draw！");
        return;
    }
    skins->SaveSkinItemState(item, SkinManager::eUnLock);
    item->isClick = true;
    // Fragments are taken before UpdateSkinItemInfo runs, so the count it writes is already the
    // reduced one.
    skins->ConsumeDebris(price);
    UpdateSkinItemInfo();
    UpdateChooseSkinInfo();
    RefreshBuffTexts();
    PlayPurchaseEff();
}

void KUI_SkinPanel::OnClickBlindBox() {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickBlindBoxBtn();
    SkinModeShowManager::m_Instance()->Show(false);
}

// Turns the model about its vertical axis in proportion to the sideways movement since the last
// drag event, so the sign of deltaX sets the direction.
void KUI_SkinPanel::OnDragPreview(float deltaX) {
    if (GameObject* model = SkinModeShowManager::m_Instance()->mCurShow.Get())
        model->GetTransform()->Rotate(Vector3{0.0f, kDragDegrees * deltaX, 0.0f});
}

// Stores the selected skin as the army's choice if it is owned or on trial; a locked skin stays a
// mere preview and the old choice stands. The whole page is redrawn because the worn mark may move
// from one tile to another, and the buttons follow last since they read the stored choice.
void KUI_SkinPanel::UpdateChooseSkinInfo() {
    SkinArmyItem* item = Selected();
    if (item == nullptr) return;
    SkinManager* skins = SkinManager::m_Instance();
    const int32_t skinState = skins->GetSkinItemState(item->mArmyId - 1, item->mUIId);
    if (skinState == SkinManager::eUnLock || skinState == SkinManager::eLimit)
        skins->SaveCurChooseSkin(item->mArmyId - 1, item->mUIId);
    for (const auto& tile : List_SkinArmy[static_cast<size_t>(mCurChooseSkinArmyItemId)])
        if (SkinArmyItem* each = tile.Get()) each->UpdateSkinInfo();
    UpdateSkinItemInfoBtnState();
}

// Serves tab presses, in both directions, and the panel's own re-entry. The page index follows the
// latest call even when isOn is false, so on a tab change the call for the newly opened page has
// to come last.
void KUI_SkinPanel::OnClickChangeArmyPage(bool isOn, int32_t page) {
    SkinModeShowManager::m_Instance()->Show(true);
    mCurChooseSkinArmyItemId = std::clamp(page, 0, 3);
    SetActive(mClickSkinArmyItemInfo.Get(), false);
    // Clears the bubble's countdown too, so no time left from the former page is carried over.
    infoTimeLeft_ = 0.0f;
    SetActive(Root_Top.Get(), true);
    const auto i = static_cast<size_t>(mCurChooseSkinArmyItemId);
    SetActive(Page_SkinArmy[i].Get(), isOn);
    if (isOn) SelectPageChoice(false);
    // The last sibling is drawn on top, so the tab's enlarged label isn't covered by its
    // neighbours.
    if (Toggle* tab = Btn_SkinArmy[i].Get()) tab->GetGameObject()->GetTransform()->SetAsLastSibling();
    if (Text* label = Txt_SkinArmy[i].Get()) {
        const float s = isOn ? 1.3f : 1.0f;
        label->GetGameObject()->GetTransform()->SetLocalScale({s, s, s});
    }
    RefreshPageTiles();
    if (isOn) UpdateSkinItemInfoBtnState();
}

// The item passed in may be a different object from the grid's tile for the same skin, so the tile
// is looked up and its trial ended as well. If that tile was selected, the selection returns to
// the stored choice. The buff totals are worked through before the texts are written.
void KUI_SkinPanel::EndTrialSkinItemTime(SkinArmyItem* item) {
    if (item == nullptr) return;
    SkinArmyItem* tile = Tile(item->mArmyId - 1, item->mUIId);
    if (tile != nullptr && tile != item) tile->EndTrial();
    if (tile != nullptr && tile == Selected()) SelectPageChoice(false);
    RefreshPageTiles();
    SkinBuffManager::m_Instance()->GetTotalSkinArmyBuffInfo(-1);
    RefreshBuffTexts();
}
