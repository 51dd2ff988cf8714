/*
 * Runs the coin upgrades of a tile list. The constructor finds the widgets, puts a
 * CompositeShopItem on the hero tiles and wires the clicks; the other methods recompute prices,
 * sprites and visibility from PlayerDate and NewCompositeManager. A tower purchase reads the price
 * for the present level, tests the coins, deducts them, restarts the effect, saves the level and
 * then refreshes the screen. FYT_price is shared state: UpdateGuardTower sets it and the one-click
 * upgrade compares the coins with it. Delayed callbacks look the screen or home panel up again
 * when they fire, and the two routines carry a LifeGuard, because either may outlast the screen.
 */
#include "board/UI_Intensify.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ShakeCamera.h"
#include "board/CompositeShopItem.h"
#include "board/FormulaPurpose.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_ShopOtherAdFreeItem.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/CoroutineHelper.h"
#include "framework/GameMain.h"
#include "framework/Global.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "meta/SkinManager.h"
#include "meta/VitManager.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// PlayerPrefs flag: 1 once the tutorial tile has been clicked, which keeps that tile hidden from
// then on.
constexpr const char* kFirstShopUpgrade = "firstShopUpgrade";

// Amounts are digit strings, so CoinUnit compares them; having exactly the price counts as enough.
bool CoinsCover(const std::string& amount) {
    return CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount, amount) >= 0;
}

// A widget that was not found leaves a null Ref, and toggling it does nothing.
void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// The path is relative to the parent, with slashes between levels. A null parent and a missing
// child both give null, so callers need a single test.
GameObject* ChildOf(GameObject* parent, const std::string& path) {
    if (parent == nullptr) return nullptr;
    Transform* t = parent->GetTransform()->Find(path);
    return t != nullptr ? t->GetGameObject() : nullptr;
}

// A widget is clicked through its Button, or through a pointer listener when it has none.
void BindClick(GameObject* go, std::function<void()> handler, std::vector<ScopedConnection>& connections) {
    if (go == nullptr) return;
    if (auto* button = go->GetComponent<Button>()) {
        // The handlers bound in this file capture the screen, so the connection goes into a list
        // the screen owns and ends together with it.
        connections.emplace_back(button->onClick.Add(std::move(handler)));
        return;
    }
    InputArea::AttachKUIOnClick(go, [handler = std::move(handler)](GameObject*) { handler(); });
}

}  // namespace

// The order of the blocks matters: the hero tiles are collected first, because UpdateUpLevelInfo
// and UpdateGuardTower already walk them. A null root leaves a screen with no widgets and no
// handlers.
UI_Intensify::UI_Intensify(GameObject* root) : UI_UIBase(root) {
    if (root == nullptr) return;
    const PanelWidgets widgets("UI_Intensify", root);
    listRoot_ = Ref<GameObject>(widgets.Child("List"));
    Transform* list = listRoot_ ? listRoot_->GetTransform() : nullptr;

    // The child index is the army type, so the order of the children under "List" decides which
    // hero a tile upgrades. With fewer children than types the loop warns once and keeps the tiles
    // collected so far.
    for (int32_t type = 0; type < PlayerDate::mMaxGameArmyCount; ++type) {
        if (list == nullptr || type >= list->ChildCount()) {
            Log::Warning("UI_Intensify: no hero tile " + std::to_string(type) + " under 'List'");
            break;
        }
        GameObject* tile = list->GetChild(type)->GetGameObject();
        auto* item = tile->GetComponent<CompositeShopItem>();
        // A component already present on the tile is reused, so a tile does not get a second one.
        if (item == nullptr) item = tile->AddComponent<CompositeShopItem>();
        // Pushed in type order, so intensifyItemList[type] is the tile of that type; Tile and
        // ShowFree rely on this.
        intensifyItemList.emplace_back(item);
        item->Init(type);
    }

    // These two tiles are counted from the end of the list: with 10 children, index 7 is the
    // spawn-level tile and index 6 the free-coins tile. Four children are the fewest for which the
    // second index is not negative.
    if (list != nullptr && list->ChildCount() >= 4) {
        GameObject* upTile = list->GetChild(list->ChildCount() - 3)->GetGameObject();
        const PanelWidgets up("UI_Intensify", upTile);
        upUnlock_ = Ref<GameObject>(up.Child("Root_unlock"));
        upLock_ = Ref<GameObject>(up.Child("Root_lock"));
        upOneButton_ = Ref<GameObject>(up.Child("Root_unlock/Button"));
        upLevelBtn_ = Ref<GameObject>(up.Child("Root_unlock/Btn_upLevel"));
        upLevelBtn1_ = Ref<GameObject>(up.Child("Root_unlock/Btn_upLevel1"));
        upLevel_ = Ref<Text>(up.Get<Text>("Root_unlock/Txt_level"));
        upCoins_ = Ref<Text>(up.Get<Text>("Root_unlock/Txt_coins"));
        upOneText_ = Ref<Text>(up.Get<Text>("Root_unlock/Text"));
        BindClick(
            upOneButton_.Get(), [this] { OneButtom(); }, connections_);
        BindClick(
            upLevelBtn_.Get(), [this] { OnClickUpLevel(); }, connections_);
        freeCoinsEntry_ = Ref<GameObject>(list->GetChild(list->ChildCount() - 4)->GetGameObject());
        otherShopItem = std::make_unique<UI_ShopOtherAdFreeItem>(freeCoinsEntry_.Get());
    } else {
        Log::Warning("UI_Intensify: 'List' has no spawn-level tile");
    }
    // Runs even when the spawn-level tile is missing, since it also sets coinsCount and refreshes
    // the hero tiles.
    UpdateUpLevelInfo();

    // Found by name rather than by index, so this tile may move within "List" but must keep its
    // name. When it is missing, its Refs stay null and the tower methods skip the widgets.
    fytRoot_ = Ref<GameObject>(widgets.Child("List/Shop_item (6)"));
    if (fytRoot_) {
        const PanelWidgets fyt("UI_Intensify", fytRoot_.Get());
        fytIcon_ = Ref<Image>(fyt.Get<Image>("Root_floor"));
        fytAttack_ = Ref<Text>(fyt.Get<Text>("Root_floor/Txt_attack"));
        fytHp_ = Ref<Text>(fyt.Get<Text>("Root_floor/Txt_hp"));
        fytLevel_ = Ref<Text>(fyt.Get<Text>("Root_floor/Txt_level"));
        fytBg_ = Ref<Image>(fyt.Get<Image>("bg_kuanggong"));
        fytEff_ = Ref<GameObject>(fyt.Child("eff"));
        fytMianFei_ = Ref<GameObject>(fyt.Child("Root_mianFei"));
        fytCoins_ = Ref<Text>(fyt.Get<Text>("Root_mianFei/Txt_coins"));
        fytUnlock_ = Ref<GameObject>(fyt.Child("Root_unlock"));
        fytCountDown_ = Ref<Text>(fyt.Get<Text>("Root_unlock/Txt_countDown"));
        fytUpdates_ = Ref<GameObject>(fyt.Child("Root_updates"));
        fytMax_ = Ref<GameObject>(fyt.Child("Root_MAX"));
        BindClick(
            fyt.Child("Root_mianFei/Button"), [this] { OnClickUpgrade(); }, connections_);
        // The MAX badge shares the buy button's handler, whose first branch answers a click at the
        // top level with a hint.
        BindClick(
            fytMax_.Get(), [this] { OnClickUpgrade(); }, connections_);
        BindClick(
            fytUpdates_.Get(),
            [this] {
                // The click counts only while mIsShowInfo is set, and then goes straight to the
                // purchase, which tests the coins itself.
                if (!PlayerDate::mIsShowInfo) return;
                PlayBtnSound();
                FYT_VideoSucceed();
            },
            connections_);
    }

    mask_ = Ref<GameObject>(widgets.Child("Img_mask"));
    hintRoot_ = Ref<GameObject>(widgets.Child("Txt_hintRoot"));
    hintBg_ = Ref<GameObject>(widgets.Child("Txt_hintRoot/BG"));
    hintText_ = Ref<Text>(widgets.Get<Text>("Txt_hintRoot/BG/Txt_hint"));
    // The root of the hint line is brought to full size once; later hints animate only its "BG"
    // child.
    if (hintRoot_) Tweens::LocalScale(hintRoot_->GetTransform(), 1.0f, 0.1f);

    // Both button sprites have to be loaded before UpdateGuardTower below, because SetButtonSprite
    // leaves the image as it is when the sprite is null.
    Img_hui = AtlasSprite("huianniusp");
    Img_huang = AtlasSprite("lananniusp");
    if (PlayerDate::playjianTaLevel > 0) {
        // Entry 3 is the skin used for the tower. Skin 5, for example, asks for "army4_5sp" and,
        // through SkinBgId(5) = 2, for "Itembg2sp".
        const int32_t skin = SkinManager::m_Instance()->mCurChooseSkin[3];
        if (auto sprite = AtlasSprite("army4_" + std::to_string(skin) + "sp"); sprite && fytIcon_)
            fytIcon_->SetSprite(sprite);
        if (auto sprite = AtlasSprite("Itembg" + std::to_string(SkinBgId(skin)) + "sp"); sprite && fytBg_)
            fytBg_->SetSprite(sprite);
    }
    UpdateGuardTower();

    // This "Shop_item" is a direct child of the root, not one of the tiles in "List";
    // UpdateTutorialUpgrade moves it over the type-1 tile.
    tutorialTile_ = Ref<GameObject>(widgets.Child("Shop_item"));
    tutorialCoins_ = Ref<Text>(widgets.Get<Text>("Shop_item/Btn_buy/Root_unlock/Txt_coins"));
    BindClick(
        widgets.Child("Shop_item/Image"), [this] { OnClickUpgradeBg(); }, connections_);
    BindClick(
        widgets.Child("Shop_item/Btn_buy/Root_unlock"), [this] { OnClickTutorialBuy(); }, connections_);
    // A price change refreshes the hero and tower tiles, but only once mPlayLevel has reached
    // mUnLockSignInLevel.
    connections_.emplace_back(PlayerDate::CoinPricesChanged.Add([this] {
        if (PlayerDate::mPlayLevel < PlayerDate::mUnLockSignInLevel) return;
        UpdateCompositeShopInfo();
        UpdateGuardTower();
    }));
}

UI_Intensify::~UI_Intensify() {
    // The global pointer is cleared only if it still names this screen, so a newer screen that has
    // already taken the place stays registered. Delayed callbacks test this pointer for null.
    if (UIManager::m_Instance()->UI_Intensify == this) UIManager::m_Instance()->UI_Intensify = nullptr;
}

// ---- Shared helpers of the screen and its tiles

std::shared_ptr<Sprite> UI_Intensify::AtlasSprite(const std::string& name) {
    return ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name);
}

// Two neighbouring skins share a class and the result stops at 3: skins 0 and 1 give 0, 2 and 3
// give 1, 4 and 5 give 2, and 6 or more give 3.
int32_t UI_Intensify::SkinBgId(int32_t skin) {
    return skin < 8 ? skin / 2 : 3;
}

// Without the main-button bar the request is dropped; it is not remembered for a bar that appears
// later.
void UI_Intensify::ShowQiangHuaRed(bool isShow) {
    if (auto* bar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn"))
        bar->IsShowQiangHuaRed(isShow);
}

// Static, and reads the screen from UIManager, so a callback that fires after the screen was
// destroyed stops at the null test.
void UI_Intensify::RefreshCurrent() {
    UI_Intensify* screen = UIManager::m_Instance()->UI_Intensify;
    if (screen == nullptr) return;
    screen->UpdateCompositeShopInfo();
    screen->UpdateGuardTower();
    screen->UpdateShopFreeItemChangeShowInfo();
    screen->JudgeBtnState();
}

// The lambda captures nothing: whichever screen is current when the delay ends gets refreshed,
// even one built after this call.
void UI_Intensify::RefreshCurrentLater(float delay) {
    CoroutineHelper::Instance()->DelayRunByTime(delay, [] { RefreshCurrent(); });
}

void UI_Intensify::ShowHintText(const std::string& chinese, const std::string& english) {
    if (hintText_) hintText_->SetText(LocalizationManager::m_Instance()->IsChinese() ? chinese : english);
    ShowHint();
}

void UI_Intensify::ShowHint() {
    AnimationControl* anim = AnimationControl::Instance();
    if (anim != nullptr && hintBg_) anim->P_ShowHintInfoAnim(hintBg_.Get());
}

// Gives the label itself, so text can be written into it before ShowHint pops the line; null when
// the label was not found.
Text* UI_Intensify::GetCanUseText() const {
    return hintText_.Get();
}

// Changes the look only: a button with Img_hui still takes clicks, so the click handlers have to
// test level and coins themselves. The Image must sit on the given object, not on a child.
void UI_Intensify::SetButtonSprite(GameObject* buttonRoot, bool isHui) {
    if (buttonRoot == nullptr) return;
    auto* image = buttonRoot->GetComponent<Image>();
    const std::shared_ptr<Sprite>& sprite = isHui ? Img_hui : Img_huang;
    if (image != nullptr && sprite) image->SetSprite(sprite);
}

// ---- Showing

void UI_Intensify::OnShow() {
    IsInitBackPos = true;
    // Writes a debug line only; the exposure event with these names is sent by ShowHideIntensify
    // when the free-coins tile has no time left.
    Log::Debug(
        "UI_Intensify: free-coins entry absent; AnalyzeManager.AdsExposure(变强界面, 获得金币, 货币, 金币, " +
        std::to_string(std::atoll(UIStringCounter::m_Instance()->CoinAD(false).c_str()) * 3) + ") not sent");
}

// Handles what surrounds the screen: tutorial tile, lock states, buy tips and the home menu. It
// does not move the panel itself, which is the work of ShowHideShopPanel.
void UI_Intensify::ShowHideIntensify(bool isShow) {
    KUI_CompoundPanel* panel = KUI_CompoundPanel::Current();
    if (isShow) {
        UpdateTutorialUpgrade();
        JudgeBtnState();
        // The exposure is reported only when the free-coins tile has no wait left. The amount is
        // three times CoinAD, multiplied as a digit string so that it is not bound to the range of
        // an integer.
        if (otherShopItem && otherShopItem->tempValue() <= 0)
            AnalyzeManager::m_Instance()->AdsExposure(
                "变强界面", "获得金币", "货币", "金币",
                CoinUnit::GetStringMultiply(UIStringCounter::m_Instance()->CoinAD(false), "3"));
        if (panel != nullptr) {
            panel->UpdateBuyTipsShow(false);
            panel->ShowRootMenuFadeAnim(0);
        }
        return;
    }
    SDKManager::SendButtonEvent("Shop_Back");
    if (panel != nullptr) panel->UpdateBuyTipsShow(true);
    // The home menu comes back 0.4 seconds later. The panel is fetched again inside the callback,
    // because the pointer taken above may be stale by then.
    CoroutineHelper::Instance()->DelayRunByTime(0.4f, [] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowRootMenuFadeAnim(1);
    });
}

void UI_Intensify::ShowHideIntensifyPanelByEvent() {
    ShowHideShopPanel(true);
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    const bool folded = board != nullptr && board->ui_compoment &&
                        board->ui_compoment->GetTransform()->LocalScale() == Vector3::Zero();
    // The event name tells where the click came from: "Shop" when the board panel is scaled to
    // zero, otherwise "Intensify_Shop". A missing board panel counts as not folded.
    SDKManager::SendButtonEvent(folded ? "Shop" : "Intensify_Shop");
}

// The list panel as the shop button opens it; mailiang also fades the home menu.
void UI_Intensify::ShowHideShopPanel(bool isShow) {
    const bool mailiang = GameMain::_android == Android_TYPE::mailiang;
    KUI_CompoundPanel* panel = KUI_CompoundPanel::Current();
    if (isShow) {
        JudgeBtnState();
        if (panel != nullptr) {
            panel->UpdateBuyTipsShow(false);
            if (panel->isShowTutorialUpLevel) {
                panel->ShowTutorial_UpLevel(true);
                // The channel picks one of the two level buttons, and only while the home panel's
                // upgrade tutorial is on; otherwise both stay as they were.
                SetActive(upLevelBtn1_, mailiang);
                SetActive(upLevelBtn_, !mailiang);
            }
            if (mailiang) panel->ShowRootMenuFadeAnim(0);
        }
    } else {
        SDKManager::SendButtonEvent("Shop_Back");
        if (mailiang) {
            CoroutineHelper::Instance()->DelayRunByTime(0.4f, [] {
                if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowRootMenuFadeAnim(1);
            });
        }
    }
    AnimationControl* anim = AnimationControl::Instance();
    if (anim != nullptr && ui_compoment) {
        Image* mask = mask_ ? mask_->GetComponent<Image>() : nullptr;
        anim->P_ShowHidePanelRoot(isShow, ui_compoment->GetTransform(), mask, ui_compoment.Get(),
                                  PanelAnimType::Panel_UpInRightOut);
    }
}

// ---- The defence tower tile

bool UI_Intensify::IsBuyTower() const {
    const int32_t tower = PlayerDate::playjianTaLevel;
    // A purchase may take the tower at most 10 levels above GetMinLevel: with a minimum of 5,
    // level 14 can still rise to 15, but level 15 has to wait. Coins are not looked at here.
    return tower < PlayerDate::mMaxLvl && tower < NewCompositeManager::m_Instance()->GetMinLevel() + 10;
}

// Rebuilds the whole tile from the tower level and stores the price of the next step in FYT_price.
// It has to run after a level change, or the tile and the one-click test keep the old price.
void UI_Intensify::UpdateGuardTower() {
    const int32_t tower = PlayerDate::playjianTaLevel;
    GameManager* battle = GameManager::m_Instance();
    if (fytHp_)
        fytHp_->SetText(std::to_string(static_cast<int64_t>(battle->JianTaHP(static_cast<float>(tower)))));
    if (fytAttack_)
        fytAttack_->SetText(
            std::to_string(static_cast<int64_t>(battle->JianTaAttack(static_cast<float>(tower)))));
    if (fytLevel_) fytLevel_->SetText("LV." + std::to_string(tower));
    FYT_price = UIStringCounter::m_Instance()->GetStrCoinsUpgrades(static_cast<float>(tower));
    if (fytCoins_) fytCoins_->SetText(CoinUnit::UnitConversion(FYT_price, true));
    const int32_t skin = SkinManager::m_Instance()->mCurChooseSkin[3];
    if (auto sprite = AtlasSprite("army4_" + std::to_string(skin) + "sp"); sprite && fytIcon_)
        fytIcon_->SetSprite(sprite);
    if (auto sprite = AtlasSprite("Itembg" + std::to_string(SkinBgId(skin)) + "sp"); sprite && fytBg_)
        fytBg_->SetSprite(sprite);

    GameObject* button = fytMianFei_.Get();
    // The level limit is tested before the coins, so only an upgrade that is both allowed and
    // affordable gets Img_huang and the red dot. This method switches the dot on but does not
    // switch it off.
    if (!IsBuyTower()) {
        SetButtonSprite(button, true);
    } else if (CoinsCover(FYT_price)) {
        SetButtonSprite(button, false);
        ShowQiangHuaRed(true);
    } else {
        SetButtonSprite(button, true);
        UpdateCompositeShopInfo();
    }
    MaxToggleBtn();
}

// Exactly one of the two is meant to show: the MAX badge from mMaxLvl on, the buy button below it.
void UI_Intensify::MaxToggleBtn() {
    const bool atMax = PlayerDate::playjianTaLevel >= PlayerDate::mMaxLvl;
    SetActive(fytMax_, atMax);
    SetActive(fytMianFei_, !atMax);
}

void UI_Intensify::IsFYTEff(bool isShow) {
    SetActive(fytEff_, isShow);
}

// Refusals come in order: first the top level, then the lead of 10 over the lowest hero level. For
// the second, JudgeAllUnlock picks the hint, since the player must either unlock the remaining
// heroes or raise the weakest one.
void UI_Intensify::OnClickUpgrade() {
    const int32_t tower = PlayerDate::playjianTaLevel;
    if (tower >= PlayerDate::mMaxLvl) {
        ShowHintText("防御塔等级已达上限！", "The defense tower level has reached its maximum!");
        // Brings the buttons in line too, in case the top level was reached after the last
        // refresh.
        MaxToggleBtn();
        return;
    }
    if (tower < NewCompositeManager::m_Instance()->GetMinLevel() + 10) {
        FYT_VideoSucceed();
        return;
    }
    if (JudgeAllUnlock())
        ShowHintText("请提升英雄最低强化等级！", "Please increase hero's minimum enhancement level!");
    else
        ShowHintText("请解锁所有英雄！", "Please unlock all heroes.");
}

// Buys one tower level for coins. The price is computed again from the present level first, so an
// outdated price on the tile is not what gets charged. With too few coins it ends before changing
// anything but FYT_price.
void UI_Intensify::FYT_VideoSucceed() {
    FYT_price =
        UIStringCounter::m_Instance()->GetStrCoinsUpgrades(static_cast<float>(PlayerDate::playjianTaLevel));
    if (!NewCompositeManager::m_Instance()->IsEnoughCoins(FYT_price, true)) return;
    PlayerDate::ChangeCoinCount(FYT_price, false, false, true);
    // Switched off and on again so that an effect still active from the previous purchase starts
    // over.
    IsFYTEff(false);
    IsFYTEff(true);
    ShowHintText("购买成功，防御塔已成功升级！", "Purchase succeeded, defense tower upgraded.");
    GameManager::m_Instance()->SaveJianTaLevel(1);
    // The tile shows the new level and price only after this delay; until then FYT_price holds the
    // amount just paid.
    RefreshCurrentLater(0.3f);
}

void UI_Intensify::FYT_ShengJi() {
    if (!NewCompositeManager::m_Instance()->IsEnoughCoins(FYT_price, true)) return;
    if (PlayerDate::playjianTaLevel >= PlayerDate::mMaxLvl) return;
    FYT_price =
        UIStringCounter::m_Instance()->GetStrCoinsUpgrades(static_cast<float>(PlayerDate::playjianTaLevel));
    // The price of the current level is tested again: the one shown may be older.
    if (!NewCompositeManager::m_Instance()->IsEnoughCoins(FYT_price, true)) return;
    PlayerDate::ChangeCoinCount(FYT_price, false, false, true);
    IsFYTEff(false);
    IsFYTEff(true);
    GameManager::m_Instance()->SaveJianTaLevel(1);
    UpdateGuardTower();
}

// ---- The spawn-level tile and the one-click upgrade

void UI_Intensify::UpdateUpLevelInfo() {
    const int32_t level = NewCompositeManager::m_Instance()->spawnBtnLevel;
    // coinsCount keeps the plain digit string for calculation, while the label below shows what
    // UnitConversion makes of it.
    coinsCount = UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
        "4000", static_cast<float>(level), true, FormulaPurpose::ShopUpLvCoins, 1.0f);
    if (upLevel_) upLevel_->SetText("LV." + std::to_string(level));
    if (upCoins_) upCoins_->SetText(CoinUnit::UnitConversion(coinsCount, true));
    if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) panel->UpdateCoinsShow();
    UpdateCompositeShopInfo();
}

// A test facility of the build: raises the spawn level without charging.
void UI_Intensify::OnClickUpLevel() {
    if (!PlayerDate::mIsShowInfo) return;
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    ++model->spawnBtnLevel;
    // Stored right away, since the counter in the model alone would not outlast the process.
    PlayerPrefs::SetInt("spawnBtnLevel", model->spawnBtnLevel);
    UpdateUpLevelInfo();
    SDKManager::SendButtonEvent("Shop_LV");
    UpdateGuardTower();
    UpdateCompositeShopInfo();
}

template <class F>
void UI_Intensify::ForEachTile(F f) const {
    // Loops over a copy, so a handler that changes intensifyItemList cannot invalidate the
    // iteration.
    const std::vector<Ref<CompositeShopItem>> tiles = intensifyItemList;
    for (const Ref<CompositeShopItem>& tile : tiles)
        if (CompositeShopItem* item = tile.Get()) f(*item);
}

// The bound is tested because the constructor may have found fewer tiles than there are types.
CompositeShopItem* UI_Intensify::Tile(size_t type) const {
    return type < intensifyItemList.size() ? intensifyItemList[type].Get() : nullptr;
}

// Looks at types 0 to 3 only, whatever mMaxGameArmyCount is; one locked type is enough for false.
bool UI_Intensify::JudgeAllUnlock() const {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    for (int32_t type = 0; type < 4; ++type)
        if (!model->GetIsUnlockByType(static_cast<NewCompositeType>(type))) return false;
    return true;
}

// Buys nothing while a hero is locked, though the refresh still runs. Otherwise the tower comes
// first and the heroes follow in type order, each tested against the coins left by then. With 100
// coins, a tower price of 60 and a first hero price of 50, the tower is bought, 40 remain, and
// that hero leads to the panel for missing coins.
void UI_Intensify::OneButtom() {
    if (!JudgeAllUnlock()) {
        ShowHintText("请解锁所有英雄！", "Please unlock all heroes.");
    } else {
        // FYT_price dates from the last refresh, so this is only a first filter; FYT_ShengJi
        // computes the price anew and tests it again before charging.
        if (PlayerDate::playjianTaLevel < NewCompositeManager::m_Instance()->GetMinLevel() + 10 &&
            CoinsCover(FYT_price))
            FYT_ShengJi();
        ForEachTile([](CompositeShopItem& item) {
            if (CoinsCover(item.price)) {
                item.OneButtom();
            } else {
                UIBase* panel = ABUIManagerDepend::m_Instance()->OpenUI("KUI_NoEnoughCoins", false, {}, 1.0f,
                                                                        true, ParamArray{});
                // OpenUI returns the base type; the cast gives null when no panel came back or it
                // is of another type, and the call is then skipped.
                if (auto* noCoins = dynamic_cast<KUI_NoEnoughCoins*>(panel))
                    noCoins->ShowHideNoCoinPanel(true, {});
            }
        });
    }
    RefreshCurrentLater(0.3f);
}

// Swaps the two halves of the spawn-level tile. The one-click button lies in the unlocked half, so
// it can be reached only with all four heroes unlocked.
void UI_Intensify::IsOneLock() {
    const bool unlocked = JudgeAllUnlock();
    SetActive(upUnlock_, unlocked);
    SetActive(upLock_, !unlocked);
}

void UI_Intensify::UpdateOneBtn() {
    // Clamped to 0..3 because the value indexes itemMaxLevelAry directly, without the bounds test
    // that Tile makes.
    const auto type = static_cast<size_t>(std::clamp(curSelectType, 0, 3));
    // Covers the tower and the selected type, not the other heroes. When both are at the limit the
    // label keeps its text, such as the "MAX" written by OneBtnImgSwitch.
    const bool allMax = PlayerDate::playjianTaLevel >= PlayerDate::mMaxLvl &&
                        NewCompositeManager::m_Instance()->itemMaxLevelAry[type] >= PlayerDate::mMaxLvl;
    if (allMax || !upOneText_) return;
    upOneText_->SetText(LocalizationManager::m_Instance()->IsChinese() ? "一键升级" : "One-click upgrades");
}

// Only the IsHui case touches the label; going back changes the sprite alone, and UpdateOneBtn
// restores the text.
void UI_Intensify::OneBtnImgSwitch(bool IsHui) {
    SetButtonSprite(upOneButton_.Get(), IsHui);
    if (!IsHui || !upOneText_) return;
    upOneText_->SetText("MAX");
    Transform* label = upOneText_->GetGameObject()->GetTransform();
    label->SetLocalPosition({0.0f, label->Position().y + 22.0f, 0.0f});
}

// ---- Hero tiles

void UI_Intensify::UpdateCompositeShopInfo() {
    // Passing false is the normal refresh; ShowFree is the place in this file that passes true,
    // for the tile it offers.
    ForEachTile([](CompositeShopItem& item) { item.ChangeShowCompositePrice(false); });
}

void UI_Intensify::JudgeBtnState() {
    ForEachTile([](CompositeShopItem& item) { item.JudgeLockShopItem(); });
}

void UI_Intensify::OffUpgradeEff() {
    ForEachTile([](CompositeShopItem& item) { item.IsUpgradeEff(false); });
}

// Only records the type. VideoSucceed and UpdateOneBtn read it later, so it has to be set before a
// video's reward arrives.
void UI_Intensify::UpdateFreeCard(int32_t type) {
    curSelectType = type;
}

bool UI_Intensify::GetItemFreeState() const {
    // Stops at the first tile that answers true, so ChangeShowRoot_adFree is not called on the
    // tiles after it.
    return std::any_of(
        intensifyItemList.begin(), intensifyItemList.end(),
        [](const Ref<CompositeShopItem>& item) { return item && item->ChangeShowRoot_adFree(); });
}

// Whether the free-coins tile offers its video now.
bool UI_Intensify::HideShopFreeItemShowRoot_unlock() const {
    return otherShopItem && otherShopItem->ChangeShowRoot_unlock();
}

void UI_Intensify::VideoSucceed() {
    // Hands the reward to the tile recorded by UpdateFreeCard. A negative type turns into a huge
    // index in the cast, fails the bound in Tile and ends as null, so nothing happens.
    const auto type = static_cast<size_t>(curSelectType);
    if (CompositeShopItem* item = Tile(type)) item->VideoSucceed();
}

// Averages the unlocked types only: levels 4 and 7 with the other two heroes locked give 11 / 2 =
// 5.5. With no unlocked type the result is 0, which avoids a division by zero.
float UI_Intensify::GetShopAverageLV() const {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t type = 0; type < 4; ++type) {
        const auto index = static_cast<size_t>(type);
        if (!model->GetIsUnlockByType(static_cast<NewCompositeType>(type)) ||
            index >= model->shopItemLevelAry.size())
            continue;
        sum += static_cast<float>(model->shopItemLevelAry[index]);
        ++count;
    }
    return count == 0 ? 0.0f : sum / static_cast<float>(count);
}

// True as soon as one unlocked type is level with or below the spawn level: spawn level 5 and a
// hero at 5 already count. With no unlocked type it is false.
bool UI_Intensify::JugdeShopLowBtnLv() const {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    for (int32_t type = 0; type < 4; ++type) {
        const auto index = static_cast<size_t>(type);
        if (model->GetIsUnlockByType(static_cast<NewCompositeType>(type)) &&
            index < model->shopItemLevelAry.size() && model->spawnBtnLevel >= model->shopItemLevelAry[index])
            return true;
    }
    return false;
}

// Judged by the scale, not by the active flag: anything other than scale zero counts as shown,
// including a panel in the middle of its animation.
bool UI_Intensify::ShowShop() const {
    return ui_compoment && ui_compoment->GetTransform()->LocalScale() != Vector3::Zero();
}

// The panel is activated whatever the argument is; the argument only adds a log line.
void UI_Intensify::Open(bool enable) {
    if (ui_compoment) ui_compoment->SetActive(true);
    if (enable) Log::Info("UI_Intensify: the free-coins entry has no countdown in this build");
}

// ---- Tutorial

void UI_Intensify::UpdateTutorialUpgrade() {
    const int32_t level = NewCompositeManager::m_Instance()->itemMaxLevelAry[1];
    updateCount = UIStringCounter::m_Instance()->GetStrCoinsUpgrades(static_cast<float>(level));
    const bool show = CoinsCover(updateCount) && PlayerPrefs::GetInt(kFirstShopUpgrade, 0) != 1;
    SetActive(tutorialTile_, show);
    if (!show) return;
    // World positions are used because the tutorial tile and the real type-1 tile have different
    // parents.
    if (GameObject* target = ChildOf(ui_compoment.Get(), "List/Shop_item (1)"))
        tutorialTile_->GetTransform()->SetPosition(target->GetTransform()->Position());
    if (tutorialCoins_) tutorialCoins_->SetText(CoinUnit::UnitConversion(updateCount, true));
}

// Ends the tutorial step for good. The flag is tested on entry and set at the end, so a further
// click returns at once and the guide event "402" is not sent twice.
void UI_Intensify::OnClickUpgradeBg() {
    if (PlayerPrefs::GetInt(kFirstShopUpgrade, 0) == 1) return;
    SetActive(tutorialTile_, false);
    // Half a second later the screen is looked up again and must still be visible; if the player
    // has left, the fight tutorial is not shown from here.
    CoroutineHelper::Instance()->DelayRunByTime(0.5f, [] {
        UI_Intensify* screen = UIManager::m_Instance()->UI_Intensify;
        if (screen == nullptr || !screen->Visiable()) return;
        if (auto* bar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn"))
            bar->ShowTutorialFight(true, false);
    });
    AnalyzeManager::m_Instance()->User_Guid("402");
    PlayerPrefs::SetInt(kFirstShopUpgrade, 1);
}

// The tutorial tile has no purchase code of its own: it closes the tutorial step, then passes the
// click to the real type-1 tile, which handles it. With no such tile only the tutorial ends.
void UI_Intensify::OnClickTutorialBuy() {
    OnClickUpgradeBg();
    if (CompositeShopItem* item = Tile(1)) item->OnCompositeBtnClick();
}

// ---- The free-upgrade cycle (offered; nothing starts it)

void UI_Intensify::JudgeShowShopFree() {
    // The routine runs on another object and can therefore outlive the screen, which is why it
    // receives a LifeGuard.
    UI_ShrinkPanel::StartOnUtils(ShopFreeWait(LifeGuard<UI_Intensify>(*this)));
}

Routine UI_Intensify::ShopFreeWait(LifeGuard<UI_Intensify> self) {
    const int64_t stamp = NewCompositeManager::m_Instance()->shopFreeTimer;
    const int64_t now = Utils::GetNowTimeStampSeconds();
    // A stamp of 0 or one already past skips the wait. Otherwise the difference is waited out:
    // stamp 1180 at time 1000 waits 180 seconds.
    if (stamp != 0 && stamp > now) co_await WaitForSeconds(static_cast<float>(stamp - now));
    // Tested right after the wait, since the screen may have been destroyed meanwhile and ShowFree
    // uses its members.
    if (!self) co_return;
    ShowFree();
}

void UI_Intensify::ShowFree() {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    // Starts one above mMaxLvl, so the first tile passes even at the top level; a later tile with
    // an equal level does not count as a new minimum.
    int32_t runningMin = PlayerDate::mMaxLvl + 1;
    for (size_t type = 0; type < intensifyItemList.size(); ++type) {
        const int32_t level = model->itemMaxLevelAry[type];
        if (level >= runningMin) continue;
        runningMin = level;
        if (level == model->GetMinLevel()) {
            if (CompositeShopItem* item = Tile(type)) item->ChangeShowCompositePrice(true);
            if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) panel->ShowHideShopTip(true);
        } else {
            // The new stamp has to be in the model before JudgeShowShopFree runs, because its
            // routine works out the wait from it; with an old stamp it would not wait.
            model->shopFreeTimer = Utils::GetNowTimeStampSeconds() + 180;
            model->SetShopFreeTimer();
            JudgeShowShopFree();
            return;
        }
    }
}

// ---- The tower countdown (offered; nothing starts it)

std::string UI_Intensify::CountDownText(int32_t seconds) {
    // Works up to one second short of a day in either direction; beyond that the text is empty.
    // 3725 gives "01:02:05", 125 gives "00:02:05", 86399 gives "23:59:59" and 86400 gives "".
    if (seconds > 86399 || seconds < -86399) return "";
    const int32_t hours = seconds / 3600;
    const int32_t minutes = seconds % 3600 / 60;
    const int32_t secs = seconds % 60;
    char text[32];
    if (hours != 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    else if (minutes != 0)
        std::snprintf(text, sizeof text, "00:%02d:%02d", minutes, secs);
    else
        std::snprintf(text, sizeof text, "00:00:%02d", secs);
    return text;
}

// The argument is ignored; tempValue alone decides. At 0 or below the countdown is hidden and
// isMianFei picks which of the two buttons returns, otherwise the text is shown and a new routine
// starts.
void UI_Intensify::ChangeIsClickState(bool /*isClick*/) {
    if (tempValue <= 0) {
        SetActive(fytUnlock_, false);
        SetActive(isMianFei ? fytMianFei_ : fytUpdates_, true);
        return;
    }
    SetActive(fytUnlock_, true);
    if (fytCountDown_) fytCountDown_->SetText(CountDownText(tempValue));
    // Raised before the routine starts, because the routine receives the new number and compares
    // against it. Two live routines would take 2 a second off tempValue.
    ++towerRun_;
    UI_ShrinkPanel::StartOnUtils(TowerCountdown(LifeGuard<UI_Intensify>(*this), towerRun_));
}

Routine UI_Intensify::TowerCountdown(LifeGuard<UI_Intensify> self, int32_t run) {
    while (true) {
        co_await WaitForSeconds(1.0f);
        // Both tests follow the wait, as the screen may have gone or a newer countdown may have
        // started during that second.
        if (!self || self->towerRun_ != run) co_return;
        --tempValue;
        // Stored only on steps that fall on a frame number divisible by 10, so the saved value can
        // trail the shown one by several seconds.
        if (Time::FrameCount() % 10 == 0) PlayerPrefs::SetInt("shopFYTcountDown", tempValue);
        if (fytCountDown_) fytCountDown_->SetText(CountDownText(tempValue));
        if (tempValue <= 0) {
            // With tempValue at 0 or below this takes the branch that brings the button back, so
            // no further routine is started.
            ChangeIsClickState(false);
            co_return;
        }
    }
}

// Stores one of two things, matching the two cases in OnlineIntiFYT: the remaining seconds when
// GetNetWorkTime holds, otherwise the present time, from which the time away can be worked out.
void UI_Intensify::SetFYTTimeQuit() {
    if (VitManager::m_Instance()->GetNetWorkTime()) {
        PlayerPrefs::SetLong("shopFYTcountDown", tempValue);
        NewCompositeManager::m_Instance()->GetShopFYTcountDown();
    } else {
        PlayerPrefs::SetString(
            "OutLineFYTTime",
            std::to_string(VitManager::m_Instance()->GetCurDateTime(Global::GetCurDateTime())));
    }
}

void UI_Intensify::OnlineIntiFYT() {
    if (ShakeCamera* flags = ShakeCamera::Instance()) flags->IsCanFYT = true;
    onlinStartTime = 0;
    if (!PlayerPrefs::HasKey("OutLineFYTTime")) PlayerPrefs::SetString("OutLineFYTTime", "0");
    const std::string stored = PlayerPrefs::GetString("OutLineFYTTime", "0");
    char* end = nullptr;
    const long long stamp = std::strtoll(stored.c_str(), &end, 10);
    // The whole string must be a number: the first test catches text without leading digits, the
    // second catches leftovers as in "12a". Either way outLineTimees keeps its former value.
    if (end == stored.c_str() || *end != '\0') {
        Log::Warning("UI_Intensify: 'OutLineFYTTime' = '" + stored + "' is not a number; ignored");
        return;
    }
    // 0 is the default written above and means that no time has been stored yet.
    if (stamp == 0) return;
    // outLineTimees has two meanings: the countdown held by the model, or the seconds passed since
    // the stamp. Stamp 1000 read at time 1600 gives 600.
    if (VitManager::m_Instance()->GetNetWorkTime())
        outLineTimees = NewCompositeManager::m_Instance()->shopFYTcountDown;
    else
        outLineTimees = Utils::GetNowTimeStampSeconds() - stamp;
}
