// The home panel's board controls: the spawn button and its price, the free-card roll, the sale of a
// card dropped in a bin, the drag-to-bin hint, the board button, the army info card and the tutorial
// markers of the upgrade panel.
#include <algorithm>

#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/SpawnItemTypeRule.h"
#include "board/UIStringCounter.h"
#include "board/UI_ItemShow.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// The army info card fades in and out over the same time. Each new fade first kills the one held
// in armyInfoFade_, so the two directions never run against each other.
constexpr float kArmyInfoFadeSeconds = 0.15f;
// From this many drag-to-bin hints on (counted for ever), the hint shows.
constexpr int32_t kShownFromHint = 5;
// Below this stage the free-card roll never selects a click.
constexpr int32_t kFreeCardStage = 6;
constexpr const char* kUpLevelMarkerPath =
    "Root_shop/Root_scale/Root_hero/List/Shop_item (5)/Root_unLock/Tutorial_UpLevel";

// Card types run from 0 to 3. The check comes before a raw number is cast to NewCompositeType or
// used as an index into a per-type table.
bool ValidType(int32_t type) {
    return type >= 0 && type < 4;
}

}  // namespace

// The base is the average of the per-type prices in CompositeCoins, because a bought card's type
// is not known until it is drawn. The formula then scales that base by the spawn button's level,
// so the price changes whenever the level or the base prices do.
DigitAmount KUI_CompoundPanel::GetSpawnCoins() const {
    UIStringCounter* counter = UIStringCounter::m_Instance();
    const DigitAmount base = counter->GetAverageStrAry(PlayerDate::CompositeCoins);
    return counter->GetCoinsByFormulaPurpose(
        base, static_cast<float>(NewCompositeManager::m_Instance()->spawnBtnLevel), true,
        FormulaPurpose::UseConsumeByLevel, 1);
}

// Refreshes the cached spawnCoinsCount together with the label, so it has to run again after a
// change of the spawn level or the base prices. OnClickBtn_spawn does not rely on this cache and
// works out the price anew.
void KUI_CompoundPanel::UpdateCoinsShow() {
    if (Txt_LV) Txt_LV->SetText("Lv." + std::to_string(NewCompositeManager::m_Instance()->spawnBtnLevel));
    spawnCoinsCount = GetSpawnCoins();
    if (Txt_coins) Txt_coins->SetText(CoinUnit::UnitConversion(spawnCoinsCount, true));
}

// With isShowHint false the purchase runs silently: no sound, no hint on a full board and no
// button event. The checks go from the start flags to a free cell, then the coins, then the
// isSpawning guard, and each one leaves before a card is drawn. A full board is therefore reported
// even to a player who could not pay.
void KUI_CompoundPanel::OnClickBtn_spawn(bool isShowHint) {
    if (!IsCanOnClick()) return;
    if (isShowHint) PlayBtnSound();
    if (Compound_ZhiShi) Compound_ZhiShi->GetGameObject()->SetActive(false);
    const DigitAmount price = GetSpawnCoins();
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    if (board->IsFullGrid()) {
        if (!isShowHint) return;
        OpenHintPanel();
        // The drag-to-bin hint is for a player who is stuck: the board is full, it reports nothing
        // to merge, and the tutorial is running at step 7 or later.
        const TutorialManager* tutorial = TutorialManager::m_Instance();
        if (!board->IsCanCompound() && tutorial->isTutorial && tutorial->mCurtTutorialStep >= 7)
            MoveDotween();
        return;
    }
    if (!board->IsEnoughCoins(price, true)) return;
    if (isSpawning) {
        Log::Info("正在生产中。。。");
        return;
    }
    // Blocks a second purchase from starting inside this one. No path between here and the reset
    // returns early, and a new early return would leave the button locked.
    isSpawning = true;
    const auto type = static_cast<NewCompositeType>(SpawnItemTypeRule::m_Instance()->GetControlledItemType());
    const int32_t level = board->spawnBtnLevel;
    bool placed = false;
    // At the top level the roll is skipped by short-circuit, so such clicks do not advance
    // clickSpawnCount either. Below it, every click that gets this far is counted once.
    if (level >= NewCompositeManager::kMaxLevel || !JudgeShowADFree(price)) {
        placed = board->SpawnItem(price, type, level);
    } else {
        // A click the roll selects gives nothing yet: no card, no coins taken. The drawn level is kept
        // for the reward this roll is meant to offer.
        const int32_t freeLevel = PlayerDate::mPlayLevel <= 15 ? Random::Range(1, 6) : Random::Range(1, 11);
        Log::Debug("home: free-card roll selected a click (level " + std::to_string(freeLevel) + ")");
    }
    // Only a card that reached the board counts as bought, so the price steps follow real purchases.
    if (placed) board->AddBuyCompositeAllCount();
    isSpawning = false;
    if (isShowHint) SDKManager::SendButtonEvent("Intensify_QuickToBuy");
}

// Counts clicks and rolls only once more than IndexCoins have passed. With IndexCoins at 5, clicks
// 1 to 5 return false and click 6 rolls; if that roll fails, the next one comes on click 12.
bool KUI_CompoundPanel::JudgeShowADFree(const std::string& /*price*/) {
    ++clickSpawnCount;
    if (clickSpawnCount <= IndexCoins) return false;
    // The count is not reset here, so it keeps growing below the stage limit, and the first
    // counted click after reaching the stage can roll at once.
    if (PlayerDate::mPlayLevel < kFreeCardStage) return false;
    // Reset before the draw, so a failed roll also starts a new wait. Roughly three rolls in ten
    // succeed, and only a success draws a new IndexCoins.
    clickSpawnCount = 0;
    if (Random::Range(0.0f, 1.0f) > 0.3f) return false;
    IndexCoins = Random::Range(5, 9);
    return true;
}

// Calls made while the shrink panel reports isShrink return before the counter and do not bring
// the hint closer. Otherwise the count is saved first and then compared: calls 1 to 4 only stop
// the drag tween, and the fifth and later ones show the text.
void KUI_CompoundPanel::MoveDotween() {
    if (const UI_ShrinkPanel* shrink = UIManager::m_Instance()->UI_ShrinkPanel;
        shrink != nullptr && shrink->isShrink)
        return;
    const int32_t count =
        PlayerPrefs::HasKey("ThreeMoveDotween") ? PlayerPrefs::GetInt("ThreeMoveDotween") + 1 : 1;
    PlayerPrefs::SetInt("ThreeMoveDotween", count);
    if (count < kShownFromHint) {
        mStep6DragAnim.Pause();
        mStep6DragAnim.Kill();
        return;
    }
    OpenHintPanel();
    if (KUI_HintPanel* hint = KUI_HintPanel::Current()) {
        const bool chinese = LocalizationManager::m_Instance()->IsChinese();
        hint->ShowAutoComposite(chinese ? "将低等级卡拖入垃圾桶！" : "Drag low-level cards into the bin!",
                                Color::Red(), 40);
    }
}

// Works on digit strings, multiplying by 8 and cutting one decimal place: 37 becomes 296 and then
// 29. An empty result is turned into "0" so that callers always get a number.
DigitAmount KUI_CompoundPanel::GetRecycleCoins(const DigitAmount& price) {
    // A price whose every digit the cut removes (a price of 1) sells for nothing.
    DigitAmount amount = CoinUnit::GetStringMultiplyDecimal(price, "8", 1);
    return amount.empty() ? DigitAmount("0") : amount;
}

// Pays for a card by its own type and level, unlike the spawn price, which uses the average of the
// types. The card is only read here; taking it off the board is not part of this method.
void KUI_CompoundPanel::RecycleItem(NewCompositeItem* item) {
    if (item == nullptr) return;
    const auto type = static_cast<int32_t>(item->ItemCompositeType());
    // Both limits matter: the type must be a known one, and the price table must hold an entry for
    // it, since it is indexed just below.
    if (!ValidType(type) || static_cast<size_t>(type) >= PlayerDate::CompositeCoins.size()) {
        Log::Warning("KUI_CompoundPanel: a card of type " + std::to_string(type) + " cannot be sold");
        return;
    }
    const DigitAmount price = UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
        PlayerDate::CompositeCoins[static_cast<size_t>(type)], static_cast<float>(item->ItemLevel()), true,
        FormulaPurpose::UseConsumeByLevel, 1);
    const DigitAmount amount = GetRecycleCoins(price);
    OpenHintPanel();
    if (KUI_HintPanel* hint = KUI_HintPanel::Current())
        hint->ShowCompositeFullHint("+" + CoinUnit::UnitConversion(amount, true), Color::Magenta(), 45);
    // A zero vector stands for "not looked up yet". The stored position is only the fallback start
    // of the coin flight, used when recycleBin is not bound.
    if (startRecyclePos == Vector3::Zero() && Resource() != nullptr) {
        if (Transform* bin = Resource()->GetTransform()->Find("CompositeBG/RecycleBin/RecycleBin"))
            startRecyclePos = bin->Position();
    }
    // The coins are credited before the flight starts, and the flight gets an empty callback, so
    // the payment does not depend on the animation finishing.
    PlayerDate::ChangeCoinCount(amount, true, false, true);
    const Vector3 from = recycleBin ? recycleBin->GetTransform()->Position() : startRecyclePos;
    FlyCoinsAnim(amount, from, {});
}

// Istrue decides only whether the click sound plays; the board toggle, the bin's position and the
// ticket updates happen either way.
void KUI_CompoundPanel::OnClickCompoundBtn(bool Istrue) {
    if (!IsCanOnClick()) return;
    if (Istrue) PlayBtnSound();
    if (UI_ShrinkPanel* shrink = UIManager::m_Instance()->UI_ShrinkPanel) shrink->OnClickCompoundBtn();
    if (recycleBin) {
        Transform* bin = recycleBin->GetTransform();
        // Sets the bin's height to a fixed value and keeps its x, so repeated clicks do not make
        // it drift.
        bin->SetLocalPosition(Vector3{bin->LocalPosition().x, -100.0f, 0.0f});
    }
    AddTicketDay();
    SendTicketHourly();
}

void KUI_CompoundPanel::UpdateBuyTipsShow(bool isShow) {
    if (!isShow || !isShowBuyTips) return;
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep == 6) return;
    // Which tip belongs here is not settled; the comparison is kept so the tip can hang on it.
    [[maybe_unused]] const bool canBuy =
        CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount, spawnCoinsCount) >= 0;
}

void KUI_CompoundPanel::ShowHideShopTip(bool /*isShow*/) {
    if (Img_shopTip) Img_shopTip->SetActive(false);
}

// Shows the card for a pressed item and fills it from the type and level. It pairs with
// OnUpItemArmyInfo on release and HideArmyInfo for the fade-out.
void KUI_CompoundPanel::OnDownItemArmyInfo(int32_t _type, int32_t showLevel) {
    // Ends the display period begun by an earlier release, so the card does not count as released
    // while an item is held.
    isStartShowItemArmyInfo = false;
    if (!ValidType(_type)) {
        Log::Warning("KUI_CompoundPanel: no army info for type " + std::to_string(_type));
        return;
    }
    if (Root_ArmyInfo) Root_ArmyInfo->SetActive(true);
    // A fade-out still running must be stopped here: its completion switches the card off whenever
    // isStartShowItemArmyInfo is false, which is now the case.
    armyInfoFade_.Kill();
    if (CanvasGroup_ArmyInfo)
        armyInfoFade_ = Tweens::Alpha(CanvasGroup_ArmyInfo.Get(), 1.0f, kArmyInfoFadeSeconds);

    const auto type = static_cast<NewCompositeType>(_type);
    const RoleInfoTexts info = NewCompositeManager::m_Instance()->GetRoleInfoByType(type, showLevel);
    attackStr = info._attack;
    attackSpeedStr = info._attackSpeed;
    attackHpStr = info._MaxHp;
    const bool chinese = LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
    // A miner has no attack values to show, so the same two fields are labelled as capacity and
    // speed. The third line stays health for every type.
    if (type == NewCompositeType::Miner) {
        attackStrName = chinese ? "容量:" : "Capacity:";
        attackSpeedStrName = chinese ? "速度:" : "SPD:";
    } else {
        attackStrName = chinese ? "攻击:" : "ATK:";
        attackSpeedStrName = chinese ? "攻速:" : "ATK SPD:";
    }
    HpName = chinese ? "血量:" : "HP:";
    if (Txt_ArmyInfo0) Txt_ArmyInfo0->SetText(attackStrName + attackStr);
    if (Txt_ArmyInfo1) Txt_ArmyInfo1->SetText(attackSpeedStrName + attackSpeedStr);
    if (Txt_ArmyInfo2) Txt_ArmyInfo2->SetText(HpName + attackHpStr);
    if (Txt_ArmyLevel) Txt_ArmyLevel->SetText(std::to_string(showLevel));
    if (Img_ArmyIcon) {
        // The sprite name joins the type and the portrait number, not the raw level: type 2 with
        // portrait 3 gives "army2_3sp". If the sprite cannot be loaded, the previous picture
        // stays.
        const std::string sprite = "army" + std::to_string(_type) + "_" +
                                   std::to_string(CompositeShowItem::PortraitNumber(showLevel)) + "sp";
        if (auto icon = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", sprite))
            Img_ArmyIcon->SetSprite(std::move(icon));
    }
    if (Img_ArmyLevelBg) {
        if (const Utils* utils = Utils::Instance())
            Img_ArmyLevelBg->SetColor(utils->itemHeartBgColorAry[static_cast<size_t>(_type)]);
    }
}

// Releasing does not hide the card. It restarts the display time from zero and raises the flag
// that marks the period as running.
void KUI_CompoundPanel::OnUpItemArmyInfo() {
    mCurShowItemArmyInfoTime = 0.0f;
    isStartShowItemArmyInfo = true;
}

// The flag isStartShowItemArmyInfo must be false for the card to be switched off. With a canvas
// group it is tested when the fade ends, not when it starts, so a release during the fade keeps
// the object active.
void KUI_CompoundPanel::HideArmyInfo() {
    armyInfoFade_.Kill();
    const Ref<GameObject> card = Root_ArmyInfo;
    if (!CanvasGroup_ArmyInfo) {
        if (card && !isStartShowItemArmyInfo) card->SetActive(false);
        return;
    }
    armyInfoFade_ = Tweens::Alpha(CanvasGroup_ArmyInfo.Get(), 0.0f, kArmyInfoFadeSeconds);
    // The fade can outlast the panel, so WhileAlive ties the callback to the panel's life, and the
    // card is captured as its own reference.
    armyInfoFade_.OnComplete(WhileAlive(*this, [card](KUI_CompoundPanel& panel) {
        if (card && !panel.isStartShowItemArmyInfo) card->SetActive(false);
    }));
}

void KUI_CompoundPanel::UIlEVEUpdate() {
    if (!itemShow_) return;
    for (const auto& tile : itemShow_->showItemList)
        tile->UpdetLevel();
}

// The order is row by row, so a cell's index is row x 4 + column: index 6 is row 1, column 2,
// which gives (70, -20). IsCanCompound uses the same index for the board's cells, so reordering
// either table would point the hint at the wrong card.
std::vector<Vector3> KUI_CompoundPanel::CellPoints() {
    static constexpr std::array kColumns{-190.0f, -60.0f, 70.0f, 200.0f};
    static constexpr std::array kRows{110.0f, -20.0f, -150.0f, -280.0f};
    std::vector<Vector3> points;
    points.reserve(kColumns.size() * kRows.size());
    for (float y : kRows)
        for (float x : kColumns)
            points.push_back(Vector3{x, y, 0.0f});
    return points;
}

Vector3 KUI_CompoundPanel::BinPoint() {
    return Vector3{-290.0f, -400.0f, 0.0f};
}

void KUI_CompoundPanel::IntiMoveCardPostion() {
    PostionList = CellPoints();
    OverPostion = BinPoint();
}

// Despite its name it returns a point: where a drag hint should start. That is the first cell
// while the board has room, and the lowest-level card once it is full. IntiMoveCardPostion has to
// run first, as an empty list gives the zero vector.
Vector3 KUI_CompoundPanel::IsCanCompound() const {
    if (PostionList.empty()) return Vector3::Zero();
    const NewCompositeManager* board = NewCompositeManager::m_Instance();
    if (!board->IsFullGrid()) return PostionList[0];
    size_t lowest = 0;
    const std::array<NewCompositeItem*, NewCompositeManager::kCellCount> cells = board->Cells();
    int32_t lowestLevel = cells[0] != nullptr ? cells[0]->ItemLevel() : 0;
    for (size_t i = 1; i < cells.size() && i < PostionList.size(); ++i) {
        const NewCompositeItem* cell = cells[i];
        // The strict comparison keeps the earliest cell among equals: levels 3, 2, 2 followed by
        // higher ones select index 1, the point (-60, 110).
        if (cell != nullptr && cell->ItemLevel() < lowestLevel) {
            lowest = i;
            lowestLevel = cell->ItemLevel();
        }
    }
    return PostionList[lowest];
}

// The marker is searched for on first use and then kept. A failed search is not remembered, so
// later calls try again, and callers have to accept null.
GameObject* KUI_CompoundPanel::mTutorial_UpLevel() {
    if (!tutorialUpLevel_ && Resource() != nullptr) {
        if (Transform* marker = Resource()->GetTransform()->Find(kUpLevelMarkerPath))
            tutorialUpLevel_ = Ref<GameObject>(marker->GetGameObject());
    }
    return tutorialUpLevel_.Get();
}

// Hiding is more than visual: it saves the "Tutorial_Shop" key, after which InitTutorial_Shop no
// longer offers this hint. The key is written even when the marker is not found.
void KUI_CompoundPanel::ShowTutorial_UpLevel(bool isShow) {
    GameObject* marker = mTutorial_UpLevel();
    if (isShow) {
        if (marker != nullptr) marker->SetActive(true);
        return;
    }
    if (marker != nullptr) marker->SetActive(false);
    PlayerPrefs::SetInt("Tutorial_Shop", 1);
    isShowTutorialUpLevel = false;
}

// Hides both markers first, so each failed condition below leaves them hidden. The shop marker
// appears only if all conditions hold; the upgrade marker stays hidden, and isShowTutorialUpLevel
// records that it is due.
void KUI_CompoundPanel::InitTutorial_Shop() {
    if (mTutorial_Shop) mTutorial_Shop->SetActive(false);
    if (GameObject* marker = mTutorial_UpLevel()) marker->SetActive(false);
    const NewCompositeManager* board = NewCompositeManager::m_Instance();
    // Reading the last entry requires mGameCreteLockList to hold at least one value.
    if (PlayerDate::mGameCreteLockList.back() >= PlayerDate::mEventValueMaxLevel) return;
    if (TutorialManager::m_Instance()->mCurtTutorialStep < 8) return;
    if (PlayerPrefs::HasKey("Tutorial_Shop")) return;
    if (board->spawnBtnLevel != 1) return;
    // The spawn level is 1 by this point, so this is the upgrade price for level 1 from a base of
    // 4000. The hint waits until the player can pay it.
    const DigitAmount price = UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
        "4000", static_cast<float>(board->spawnBtnLevel), true, FormulaPurpose::ShopUpLvCoins, 1);
    if (CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount, price) < 0) return;
    // With the level at 1, GetMinLevel must be at least 2 for the hint to appear.
    if (board->spawnBtnLevel >= board->GetMinLevel()) return;
    if (mTutorial_Shop) mTutorial_Shop->SetActive(true);
    isShowTutorialUpLevel = true;
}
