#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "framework/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

class CompositeShopItem;
class UI_ShopOtherAdFreeItem;

// The upgrade screen of the home panel over "Root_Intensify": one tile per army type that raises the
// type's army level for coins, the defence tower tile, the spawn-level tile with the one-click upgrade,
// a tutorial copy of the type-1 tile and a hint line. Built once by the home panel; UIManager keeps it.
class UI_Intensify : public UI_UIBase {
public:
    explicit UI_Intensify(engine::GameObject* ui_compoment);
    ~UI_Intensify() override;
    // The free-coins tile (the fourth child from the end of "List").
    std::unique_ptr<UI_ShopOtherAdFreeItem> otherShopItem;

    std::vector<engine::Ref<CompositeShopItem>> intensifyItemList;
    int32_t curSelectType = 0;
    DigitAmount FYT_price = "0";
    DigitAmount coinsCount = "0";
    DigitAmount updateCount = "0";

    void OnShow() override;
    void ShowHideIntensify(bool isShow);
    void ShowHideIntensifyPanelByEvent();
    void UpdateGuardTower();
    void UpdateUpLevelInfo();
    void UpdateCompositeShopInfo();
    void JudgeBtnState();
    void OffUpgradeEff();
    void IsFYTEff(bool isShow);
    void IsOneLock();
    void UpdateOneBtn();
    void OneBtnImgSwitch(bool IsHui);
    engine::Text* GetCanUseText() const;
    void ShowHint();
    void UpdateFreeCard(int32_t type);
    bool GetItemFreeState() const;
    void UpdateShopFreeItemChangeShowInfo() {}
    void OnClickUpgradeBg();

    // Offered with no caller elsewhere.
    void ShowHero() {}
    void OnBtnChangeClick() {}
    float GetShopAverageLV() const;
    bool JugdeShopLowBtnLv() const;
    bool IsCanClickAD() const { return tempValue <= 0; }
    bool ShowShop() const;
    void Open(bool enable);
    void VideoSucceed();
    bool HideShopFreeItemShowRoot_unlock() const;
    void UpdateShopFreeItemTimer() {}
    // The free-upgrade cycle: waits for NewCompositeManager::shopFreeTimer, then offers the lowest type's
    // tile for an advertisement. Nothing in the game starts it.
    void JudgeShowShopFree();
    void ShowFree();
    // The tower countdown: with time left (tempValue) "Root_unlock" shows the countdown text and a
    // routine counts it down; at 0 the buy button returns. Nothing in the game starts it.
    void ChangeIsClickState(bool isClick);
    static std::string CountDownText(int32_t seconds);
    // Its quit and resume bookkeeping ("shopFYTcountDown", "OutLineFYTTime").
    void SetFYTTimeQuit();
    void OnlineIntiFYT();

    // The tower tile's click and purchase, the spawn-level tile's test upgrade, the one-click upgrade
    // and the tutorial tile's buy button.
    void OnClickUpgrade();
    void FYT_VideoSucceed();
    void OnClickUpLevel();
    void OneButtom();
    void OnClickTutorialBuy();
    // The tutorial tile: shown only while "firstShopUpgrade" is unset and the coins cover the type-1
    // upgrade.
    void UpdateTutorialUpgrade();
    bool IsBuyTower() const;
    bool JudgeAllUnlock() const;
    void MaxToggleBtn();

    // Writes the Chinese or the English text into the hint line and pops it.
    void ShowHintText(const std::string& chinese, const std::string& english);
    // UpdateCompositeShopInfo, UpdateGuardTower, UpdateShopFreeItemChangeShowInfo and JudgeBtnState of
    // the current upgrade screen, now or after `delay` seconds (when it still exists).
    static void RefreshCurrent();
    static void RefreshCurrentLater(float delay);
    // The upgrade tab's red dot of the main-button bar.
    static void ShowQiangHuaRed(bool isShow);
    // A sprite of the bundle "multi/normalaltas"; null when it is not there.
    static std::shared_ptr<engine::Sprite> AtlasSprite(const std::string& name);
    // The rarity class of a skin number, which names a tile's background sprite.
    static int32_t SkinBgId(int32_t skin);

    int32_t tempValue = 0;
    bool isMianFei = true;
    int64_t outLineTimees = 0;
    int64_t onlinStartTime = 0;
    bool IsInitBackPos = false;

    // Slides the list in (or out) as the shop button opens it; the screen's back button closes it so.
    void ShowHideShopPanel(bool isShow);

private:
    void FYT_ShengJi();
    void SetButtonSprite(engine::GameObject* buttonRoot, bool isHui);
    engine::Routine ShopFreeWait(engine::LifeGuard<UI_Intensify> self);
    engine::Routine TowerCountdown(engine::LifeGuard<UI_Intensify> self, int32_t run);
    // The hero tile of a type while it lives, else null.
    CompositeShopItem* Tile(size_t type) const;
    // Calls `f` on every hero tile still alive, in type order; a tile that dies on the way is skipped.
    template <class F>
    void ForEachTile(F f) const;

    std::vector<engine::ScopedConnection> connections_;
    std::shared_ptr<engine::Sprite> Img_hui;
    std::shared_ptr<engine::Sprite> Img_huang;
    // The tower tile.
    engine::Ref<engine::GameObject> fytRoot_;
    engine::Ref<engine::Image> fytIcon_;
    engine::Ref<engine::Image> fytBg_;
    engine::Ref<engine::Text> fytAttack_;
    engine::Ref<engine::Text> fytHp_;
    engine::Ref<engine::Text> fytLevel_;
    engine::Ref<engine::GameObject> fytEff_;
    engine::Ref<engine::GameObject> fytMianFei_;
    engine::Ref<engine::Text> fytCoins_;
    engine::Ref<engine::GameObject> fytUnlock_;
    engine::Ref<engine::Text> fytCountDown_;
    engine::Ref<engine::GameObject> fytUpdates_;
    engine::Ref<engine::GameObject> fytMax_;
    // The spawn-level tile.
    engine::Ref<engine::GameObject> upUnlock_;
    engine::Ref<engine::GameObject> upLock_;
    engine::Ref<engine::GameObject> upOneButton_;
    engine::Ref<engine::GameObject> upLevelBtn_;
    engine::Ref<engine::GameObject> upLevelBtn1_;
    engine::Ref<engine::Text> upLevel_;
    engine::Ref<engine::Text> upCoins_;
    engine::Ref<engine::Text> upOneText_;
    engine::Ref<engine::GameObject> freeCoinsEntry_;
    // The tutorial tile and the hint line.
    engine::Ref<engine::GameObject> tutorialTile_;
    engine::Ref<engine::Text> tutorialCoins_;
    engine::Ref<engine::GameObject> hintRoot_;
    engine::Ref<engine::GameObject> hintBg_;
    engine::Ref<engine::Text> hintText_;
    engine::Ref<engine::GameObject> mask_;
    engine::Ref<engine::GameObject> listRoot_;
    // Counts the tower countdowns started; a restarted countdown makes the older one end.
    int32_t towerRun_ = 0;
};
