/*
 * Runs one army type's tile on the upgrade screen: it shows level, stats and price, and turns
 * clicks into purchases. Init finds the widgets and fixes the type, then ChangeShowCompositePrice
 * redraws the tile and stores the price that the click handlers use. On the mailiang platform a
 * click raises the type's level for coins or a rewarded video; elsewhere it buys a card for the
 * board. The level lives in NewCompositeManager's itemMaxLevelAry, not in the tile, so a raise is
 * followed by SetItemMaxLevel and a redraw. An empty price marks the free offer.
 */
#include "board/CompositeShopItem.h"

#include <algorithm>
#include <string>

#include "battle/GameModeManager.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_CompositePanel.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CoroutineHelper.h"
#include "framework/GameMain.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/SkinManager.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Chooses between the two purchase flows: level upgrades with IOSBtnClick when true, board cards
// with AndroidBtnClick when false. The price display branches on it too.
bool IsMailiang() {
    return GameMain::_android == Android_TYPE::mailiang;
}

// Can be null, so callers test the result before using it.
UI_Intensify* Screen() {
    return UIManager::m_Instance()->UI_Intensify;
}

// Hands over both languages and leaves the choice to the screen. Without a screen the hint is
// dropped, while the purchase around it still goes through.
void Hint(const std::string& chinese, const std::string& english) {
    if (UI_Intensify* screen = Screen()) screen->ShowHintText(chinese, english);
}

// A balance equal to the amount counts as enough, because the comparison gives 1 for equal
// amounts. An empty amount reads as 0 and is therefore covered too, so a caller for whom empty
// means "free offer" must test for that first.
bool CoinsCover(const std::string& amount) {
    return CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount, amount) >= 0;
}

void PlayClick() {
    GameModeManager* sound = GameModeManager::m_Instance();
    if (sound->IsPlayOnclick()) sound->PlayAudio("onclick", Vector3::Zero(), false, false, 0.3f);
}

// Ignores an empty reference, so a tile that lacks an optional child still works.
void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

const char* const kUpgradedZh = "购买成功，英雄已成功升级！";
const char* const kUpgradedEn = "The purchase is successful, the hero has been successfully upgraded!";
const char* const kMaxZh = "英雄等级已达上限！";
const char* const kMaxEn = "Hero level has reached the upper limit!";

}  // namespace

// Gives a writable reference into the manager's array even from a const tile: assigning through it
// changes the level for all readers of that array. The index is not checked here and relies on the
// clamp in Init.
int32_t& CompositeShopItem::LevelRef() const {
    return NewCompositeManager::m_Instance()->itemMaxLevelAry[static_cast<size_t>(compositeType)];
}

int32_t CompositeShopItem::Level() const {
    return LevelRef();
}

void CompositeShopItem::ShowLevelText() {
    if (txtLevel) txtLevel->SetText("LV." + std::to_string(Level()));
}

// Order matters: the type and the two button sprites must be set before the first
// ChangeShowCompositePrice, which reads the level by type and may switch the sprite.
void CompositeShopItem::Init(int32_t type) {
    GameObject* root = GetGameObject();
    const PanelWidgets widgets("CompositeShopItem", root);
    Root_unlock = Ref<GameObject>(widgets.Child("Root_unLock"));
    Icon = Ref<Image>(widgets.Get<Image>("Root_unLock"));
    Item_Bg = Ref<Image>(widgets.Get<Image>("bg_kuanggong"));
    // Root_lock may be absent; the reference then stays empty and SetActive skips it.
    Root_lock = Ref<GameObject>(root->GetTransform()->Find("Root_lock") != nullptr
                                    ? root->GetTransform()->Find("Root_lock")->GetGameObject()
                                    : nullptr);
    NewRoot_unlock = Ref<GameObject>(widgets.Child("Root_unLock/Btn_buy/Root_unlock"));
    upgrade_eff = Ref<GameObject>(widgets.Child("eff"));
    txtCoins = Ref<Text>(widgets.Get<Text>("Root_unLock/Btn_buy/Root_unlock/Txt_coins"));
    txtLevel = Ref<Text>(widgets.Get<Text>("Root_unLock/Txt_level"));
    Txt_attackContent = Ref<Text>(widgets.Get<Text>("Root_unLock/Txt_attack"));
    Txt_attackSpeedContent = Ref<Text>(widgets.Get<Text>("Root_unLock/Txt_attackSpeed"));
    Txt_hpContent = Ref<Text>(widgets.Get<Text>("Root_unLock/Txt_hp"));
    Root_adFree = Ref<GameObject>(widgets.Child("Root_unLock/Btn_buy/Root_adFree"));
    Root_MAX = Ref<GameObject>(widgets.Child("Root_unLock/Btn_buy/Root_MAX"));

    // Drops the handlers of an earlier Init, so that one click does not run a handler twice.
    connections_.clear();
    widgets.OnClick(
        "Root_unLock/Btn_buy/Root_unlock/Button", [this] { OnCompositeBtnClick(); }, connections_);
    // The free button shares the handler of the coin button; IOSBtnClick tells the two cases apart
    // by the tile's state.
    widgets.OnClick(
        "Root_unLock/Btn_buy/Root_adFree", [this] { OnCompositeBtnClick(); }, connections_);
    widgets.OnClick(
        "Root_unLock/Btn_buy/Root_MAX", [this] { MaxBtnClick(); }, connections_);
    if (Transform* lockButton = root->GetTransform()->Find("Root_unLock/Btn_buy/Root_lock")) {
        if (auto* button = lockButton->GetGameObject()->GetComponent<Button>())
            connections_.emplace_back(button->onClick.Add([this] { OnLockBtnClick(); }));
    }

    Img_hui = UI_Intensify::AtlasSprite("huianniusp");
    Img_huang = UI_Intensify::AtlasSprite("lananniusp");
    // Keeps the type usable as an array index: 7 becomes 3 and -1 becomes 0, and the warning below
    // reports the change.
    compositeType = static_cast<NewCompositeType>(std::clamp(type, 0, 3));
    if (type != static_cast<int32_t>(compositeType))
        Log::Warning("CompositeShopItem: army type " + std::to_string(type) + " is not 0..3; using " +
                     std::to_string(static_cast<int32_t>(compositeType)));
    mUIId = static_cast<int32_t>(compositeType);
    ChangeShowCompositePrice(false);
    SetActive(Root_adFree, false);
}

// Recomputes the price and redraws the tile from the manager's current data. With isFree on
// mailiang it empties the price instead, which sends the next click to the video; on other
// platforms isFree has no effect.
void CompositeShopItem::ChangeShowCompositePrice(bool isFree) {
    const int32_t level = Level();
    UIStringCounter* prices = UIStringCounter::m_Instance();
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    if (IsMailiang()) {
        if (isFree) {
            price.clear();
            SetActive(Root_adFree, true);
            const Ref<GameObject> buyRoot = NewRoot_unlock;
            // The hiding has to wait: JudgeLockShopItem, later in this same call, finds an
            // inactive buy root on an unlocked tile below the maximum and switches it on again.
            // The callback holds the reference rather than the tile and tests it when the time
            // comes.
            CoroutineHelper::Instance()->DelayRunByTime(0.1f, [buyRoot] {
                if (buyRoot) buyRoot->SetActive(false);
            });
        } else {
            price = prices->GetStrCoinsUpgrades(static_cast<float>(level));
            if (txtCoins) txtCoins->SetText(CoinUnit::UnitConversion(price, true));
        }
        // Whether the balance covers the price at playjianTaLevel. It keeps the ShowQiangHuaRed
        // mark on when this tile cannot be bought but that other upgrade can.
        const auto towerCovered = [prices] {
            return CoinsCover(prices->GetStrCoinsUpgrades(static_cast<float>(PlayerDate::playjianTaLevel)));
        };
        // The level-gap rule comes first, so a tile too far ahead gets the Img_hui sprite even
        // when the coins would suffice.
        if (!IsBuy()) {
            SwitchBtnHui(true);
            UI_Intensify::ShowQiangHuaRed(towerCovered());
        } else if (level >= PlayerDate::mMaxLvl) {
            SetActive(Root_MAX, true);
            // The price test also rejects the empty price of the free offer, which CoinsCover
            // alone would accept as 0.
            SetActive(NewRoot_unlock, false);
        } else if (!price.empty() && CoinsCover(price)) {
            SwitchBtnHui(false);
            UI_Intensify::ShowQiangHuaRed(true);
        } else {
            SwitchBtnHui(true);
            UI_Intensify::ShowQiangHuaRed(towerCovered());
        }
        // Comes after the branches so that it has the last word: with both playjianTaLevel and the
        // lowest army level at the maximum, the mark goes off whatever was set above.
        if (PlayerDate::playjianTaLevel >= PlayerDate::mMaxLvl && model->GetMinLevel() >= PlayerDate::mMaxLvl)
            UI_Intensify::ShowQiangHuaRed(false);
    } else {
        price = prices->GetStrCoinsUpgrades(static_cast<float>(level));
        if (txtCoins) txtCoins->SetText(CoinUnit::UnitConversion(price, true));
    }

    ShowLevelText();
    JudgeLockShopItem();
    const RoleInfoTexts stats = model->GetRoleInfoByType(compositeType, level);
    if (Txt_attackContent) Txt_attackContent->SetText(stats._attack);
    if (Txt_attackSpeedContent) Txt_attackSpeedContent->SetText(stats._attackSpeed);
    if (Txt_hpContent) Txt_hpContent->SetText(stats._MaxHp);
    if (compositeType != NewCompositeType::Miner) {
        if (auto sprite = GetIcon(); sprite && Icon) Icon->SetSprite(sprite);
        if (auto sprite = GetItemBg(); sprite && Item_Bg) Item_Bg->SetSprite(sprite);
    }

    // Only a board at the top can turn the one-click button to "MAX"; the test is repeated when due.
    if (PlayerDate::playjianTaLevel >= PlayerDate::mMaxLvl && model->GetMinLevel() >= PlayerDate::mMaxLvl) {
        // Captures nothing and reads every value anew, so it does not depend on this tile still
        // existing after the delay.
        CoroutineHelper::Instance()->DelayRunByTime(0.3f, [] {
            UI_Intensify* screen = Screen();
            if (screen != nullptr && PlayerDate::playjianTaLevel >= PlayerDate::mMaxLvl &&
                NewCompositeManager::m_Instance()->GetMinLevel() >= PlayerDate::mMaxLvl)
                screen->OneBtnImgSwitch(true);
        });
    }
}

void CompositeShopItem::OnCompositeBtnClick() {
    if (UI_Intensify* screen = Screen()) screen->OnClickUpgradeBg();
    PlayClick();
    TutorialManager* tutorial = TutorialManager::m_Instance();
    // Clicking the tile is what completes tutorial step 8, so the guide is closed before the
    // purchase runs, whether or not that succeeds.
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep == 8) {
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep8();
    }
    if (IsMailiang())
        IOSBtnClick();
    else
        AndroidBtnClick();
}

// The price is taken from the balance before the level rises, and it is the price of the level at the
// moment of the click: a second click inside the coin counter's pulse is tested against what is left.
void CompositeShopItem::IOSBtnClick() {
    // Either sign of the free offer, an empty price or a visible Root_adFree, leads to the video,
    // and no coins are taken on this path.
    if (price.empty() || ChangeShowRoot_adFree()) {
        SetActive(NewRoot_unlock, false);
        OnClickAdFree();
        return;
    }
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    int32_t& level = LevelRef();
    if (IsBuy() && level < PlayerDate::mMaxLvl) {
        price = UIStringCounter::m_Instance()->GetStrCoinsUpgrades(static_cast<float>(level));
        if (!model->IsEnoughCoins(price, true)) return;
        // The coins leave by exactly one route: through the panel's counter when there is one,
        // otherwise straight from the balance.
        if (UI_CompositePanel* counter = UIManager::m_Instance()->UI_CompositePanel)
            counter->ChangeCompositePanelCoins(price, false, true);
        else
            PlayerDate::ChangeCoinCount(price, false, false, true);
        ++level;
        model->SetItemMaxLevel();
        ShowLevelText();
        Hint(kUpgradedZh, kUpgradedEn);
        // Off and then on, so that the effect is activated afresh even if the previous purchase
        // left it showing.
        IsUpgradeEff(false);
        IsUpgradeEff(true);
    } else if (IsBuy()) {
        // Within the level gap but not below the maximum: the level is set to the cap and nothing
        // is charged.
        level = PlayerDate::mMaxLvl;
        Hint(kMaxZh, kMaxEn);
    } else {
        // The gap rule refused the upgrade. The hint depends on the cause: with all types unlocked
        // the lowest one must be raised, otherwise the missing types must be unlocked first.
        UI_Intensify* screen = Screen();
        if (screen != nullptr && screen->JudgeAllUnlock())
            Hint("请提升其他英雄最低强化等级！",
                 "Please increase the minimum level of enhancement for other heroes");
        else
            Hint("请解锁所有英雄！", "Please unlock all heroes.");
    }
    UI_Intensify::RefreshCurrentLater(0.3f);
}

// Buys a card at the price last stored by ChangeShowCompositePrice and leaves the army level
// alone. A type without an entry in shopItemLevelAry gets a level 1 card.
void CompositeShopItem::AndroidBtnClick() {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    const auto index = static_cast<size_t>(compositeType);
    const int32_t shopLevel = index < model->shopItemLevelAry.size() ? model->shopItemLevelAry[index] : 1;
    // A refused spawn ends here, so the click count, the total count and the event cover
    // successful purchases only.
    if (!model->SpawnItem(price, compositeType, shopLevel)) return;
    ++model->clickShopItemCountAry[index];
    model->AddBuyCompositeAllCount();
    SDKManager::SendButtonEvent("Shop_Buy");
}

// Buys one level without the click sound, tutorial and video steps of a tile click. The redraw at
// the start stores the price for the current level, so the checks and the charge below use the
// same amount. Too few coins end it silently, and a tile stopped by the gap rule only triggers the
// refresh.
void CompositeShopItem::OneButtom() {
    ChangeShowCompositePrice(false);
    if (!CoinsCover(price)) return;
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    int32_t& level = LevelRef();
    if (IsBuy() && level < PlayerDate::mMaxLvl) {
        if (model->IsEnoughCoins(price, true)) {
            PlayerDate::ChangeCoinCount(price, false, false, true);
            ++level;
            model->SetItemMaxLevel();
            ShowLevelText();
            if (Screen() != nullptr && Screen()->GetCanUseText() != nullptr) Hint(kUpgradedZh, kUpgradedEn);
            IsUpgradeEff(false);
            IsUpgradeEff(true);
            MaxToggleBtn();
        }
    } else if (IsBuy()) {
        level = PlayerDate::mMaxLvl;
        Hint(kMaxZh, kMaxEn);
    }
    UI_Intensify::RefreshCurrent();
}

void CompositeShopItem::MaxBtnClick() {
    int32_t& level = LevelRef();
    // Below the maximum the click does nothing; above it, the next line brings the level back to
    // the cap.
    if (level < PlayerDate::mMaxLvl) return;
    level = PlayerDate::mMaxLvl;
    SetActive(Root_MAX, true);
    SetActive(NewRoot_unlock, false);
    Hint(kMaxZh, kMaxEn);
}

void CompositeShopItem::OnClickAdFree() {
    PlayClick();
    if (UI_Intensify* screen = Screen()) screen->UpdateFreeCard(static_cast<int32_t>(compositeType));
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // WhileAlive ties the reward to the tile: if the tile is gone when the video ends,
    // VideoSucceed does not run.
    video.onRewarded = WhileAlive(*this, [](CompositeShopItem& tile) { tile.VideoSucceed(); });
    video.AdsClick();
}

// Grants one level without charging coins or asking IsBuy.
void CompositeShopItem::VideoSucceed() {
    Hint(kUpgradedZh, kUpgradedEn);
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    model->SetADCOUNT(model->ADCOUNT() + 1);
    int32_t& level = LevelRef();
    // Stops at the cap: with a maximum of 50, level 49 becomes 50 and level 50 stays 50.
    level = std::min(level + 1, PlayerDate::mMaxLvl);
    model->SetItemMaxLevel();
    ShowLevelText();
    if (IsMailiang()) {
        SetActive(Root_adFree, false);
        SetActive(Root_unlock, true);
    }
    if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) {
        UI_Intensify* screen = Screen();
        panel->ShowHideShopTip(screen != nullptr && screen->HideShopFreeItemShowRoot_unlock());
    }
    // Ends the free offer: it fills the price again, so the next click costs coins, and its lock
    // check brings back the buy root hidden for the offer, or Root_MAX at the maximum.
    ChangeShowCompositePrice(false);
}

// Keeps the types within ten levels of the lowest: with a lowest level of 3, a type at 12 may rise
// to 13, but at 13 it must wait until the lowest one rises. It tests neither coins nor the
// maximum, so callers check those themselves.
bool CompositeShopItem::IsBuy() const {
    return Level() < NewCompositeManager::m_Instance()->GetMinLevel() + 10;
}

void CompositeShopItem::JudgeLockShopItem() {
    ChangeShowLockState(NewCompositeManager::m_Instance()->GetIsUnlockByType(compositeType));
}

void CompositeShopItem::ChangeShowLockState(bool isUnlock) {
    if (isUnlock) {
        // Acts only when the buy root is hidden, and lets the level decide what replaces it. A buy
        // root already showing is left as it is.
        if (NewRoot_unlock && !NewRoot_unlock->ActiveSelf()) MaxToggleBtn();
        SetActive(Root_lock, false);
    } else {
        SetActive(NewRoot_unlock, false);
        SetActive(Root_lock, true);
    }
}

// Shows exactly one of the two: the maximum label from mMaxLvl upward, the buy root below it.
void CompositeShopItem::MaxToggleBtn() {
    const bool atMax = Level() >= PlayerDate::mMaxLvl;
    SetActive(Root_MAX, atMax);
    SetActive(NewRoot_unlock, !atMax);
}

// Changes only the picture. The button still takes clicks, which is why the purchase methods
// repeat the gap and coin tests.
void CompositeShopItem::SwitchBtnHui(bool IsHui) {
    if (!NewRoot_unlock) return;
    auto* image = NewRoot_unlock->GetComponent<Image>();
    const std::shared_ptr<Sprite>& sprite = IsHui ? Img_hui : Img_huang;
    if (image != nullptr && sprite) image->SetSprite(sprite);
}

void CompositeShopItem::IsUpgradeEff(bool IsShow) {
    SetActive(upgrade_eff, IsShow);
}

// The visible state of Root_adFree is itself the record of the offer; the tile reads it back here.
bool CompositeShopItem::ChangeShowRoot_adFree() const {
    return Root_adFree && Root_adFree->ActiveSelf();
}

std::shared_ptr<Sprite> CompositeShopItem::GetIcon() const {
    const int32_t type = static_cast<int32_t>(compositeType);
    // The skin list starts at type 1, so type 0 has no entry and index -1 must not be formed. A
    // null result makes the caller keep the present sprite. Type 2 with skin 3 asks for
    // "army2_3sp".
    if (type < 1) return nullptr;
    const int32_t skin = SkinManager::m_Instance()->mCurChooseSkin[static_cast<size_t>(type - 1)];
    return UI_Intensify::AtlasSprite("army" + std::to_string(type) + "_" + std::to_string(skin) + "sp");
}

std::shared_ptr<Sprite> CompositeShopItem::GetItemBg() const {
    const int32_t type = static_cast<int32_t>(compositeType);
    if (type < 1) return nullptr;
    const int32_t skin = SkinManager::m_Instance()->mCurChooseSkin[static_cast<size_t>(type - 1)];
    // The background name comes from SkinBgId of the chosen skin alone, so types whose skins map
    // to the same id share a background.
    return UI_Intensify::AtlasSprite("Itembg" + std::to_string(UI_Intensify::SkinBgId(skin)) + "sp");
}

void CompositeShopItem::OnLockBtnClick() {
    Log::Debug("锁");
}
