/*
 * Fills the row of army tiles, each of which turns its type's army level into a level text, a
 * portrait and a weighted power number. Levels and unlock state are read from the board manager; a
 * tile keeps a copy in level_, and the power lookup, portrait and income all work from that copy,
 * so it has to be refreshed before them. A level refresh runs through ChangeShowItemLevelInfo into
 * ChangePowerValue, which also decides between the locked and the unlocked look. The income loop
 * pays from coinStr, a cached amount that a level refresh empties so that the next payout computes
 * it again.
 */
#include "board/UI_ItemShow.h"

#include <algorithm>

#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "board/UI_CompositePanel.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/CoroutineHelper.h"
#include "framework/InputArea.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

// One weight per type, looked up by the type's numeric value. The constructor clamps that value to
// 0..3, which keeps the lookup inside the four entries.
constexpr std::array<float, 4> kPowerScale{1.0f, 0.7f, 0.9f, 1.0f};
// Income interval before Utils has set its own (the scene value is the same).
constexpr float kDefaultUpCoinsTimer = 6.0f;

// Gives 0 for a type outside the level array. A negative value would turn into a huge size_t and
// fail the same bounds check.
int32_t ArmyLevel(NewCompositeType type) {
    const auto index = static_cast<size_t>(type);
    const auto& levels = NewCompositeManager::m_Instance()->itemMaxLevelAry;
    return index < levels.size() ? levels[index] : 0;
}

}  // namespace

CompositeShowItem::CompositeShowItem(GameObject* root, int32_t index) : UI_UIBase(root) {
    // The clamp comes before anything else uses the type: an index of 7 would become type 3 and
    // not read past the end of kPowerScale below.
    type = static_cast<NewCompositeType>(std::clamp(index, 0, 3));
    const PanelWidgets widgets("CompositeShowItem", root);
    Img_red = Ref<Image>(widgets.Get<Image>("Img_hint"));
    levelTxt = Ref<Text>(widgets.Get<Text>("Img_hint/Txt_level"));
    Txt_coin = Ref<Text>(widgets.Get<Text>("Txt_coin"));
    Txt_power = Ref<Text>(widgets.Get<Text>("Root_heart/Txt_power"));
    if (GameObject* badge = widgets.Child("Img_hint")) Img_hint = Ref<Transform>(badge->GetTransform());
    if (GameObject* grey = widgets.Child("Root_heart/Img_heartHui"))
        Img_heartHui = Ref<Transform>(grey->GetTransform());
    Img_heart = Ref<GameObject>(widgets.Child("Root_heart/Img_heart"));
    Icon = Ref<Image>(widgets.Get<Image>("Root_heart/Img_heart"));
    effGame = Ref<GameObject>(widgets.Child("eff_lihua"));
    mUIShowPowerScale = kPowerScale[static_cast<size_t>(type)];

    // The press handler reads the tile, so it is bound through WhileAlive; the release handler
    // captures nothing and needs no such tie. Both look the home panel up at the time of the touch
    // instead of holding a pointer to it.
    InputArea::AttachKUIOnDown(Img_heart.Get(), WhileAlive(*this, [](CompositeShowItem& tile, GameObject*) {
                                   if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current())
                                       home->OnDownItemArmyInfo(static_cast<int32_t>(tile.type),
                                                                tile.Level());
                               }));
    InputArea::AttachKUIOnUp(Img_heart.Get(), [](GameObject*) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnUpItemArmyInfo();
    });
}

void CompositeShowItem::Init() {
    isUnLock = NewCompositeManager::m_Instance()->GetIsUnlockByType(type);
    ChangeShowItemLevelInfo(false);
    // A random extra of up to one second per tile keeps the tiles' payouts from all falling at the
    // same moment.
    addCoinsTime = Random::Range(0.0f, 1.0f);
    coinStr.clear();
}

void CompositeShowItem::ChangeShowItemLevelInfo(bool isAnim) {
    // The cached income was computed for the old level; if it stayed, SpawnUpCoins would go on
    // paying that amount.
    coinStr.clear();
    level_ = ArmyLevel(type);
    AnimationControl* tweens = AnimationControl::Instance();
    if (isAnim && tweens != nullptr) {
        // The delayed write holds its own text reference and a copy of the number, so it does not
        // touch the tile half a second later and shows the level as it was at this call.
        const Ref<Text> text = levelTxt;
        const int32_t shown = level_;
        CoroutineHelper::Instance()->DelayRunByTime(0.5f, [text, shown] {
            if (text) text->SetText(std::to_string(shown));
        });
        // The power update is handed to the tween as a callback, so the power does not change
        // together with this call. It then uses whatever level_ holds at that time.
        tweens->P_LargenAnimTwo(
            Img_heart ? Img_heart->GetTransform() : nullptr, Img_hint.Get(),
            WhileAlive(*this, [](CompositeShowItem& tile) { tile.ChangePowerValue(true); }));
    } else {
        if (levelTxt) levelTxt->SetText(std::to_string(level_));
        ChangePowerValue(false);
    }
    // The miner's portrait is the prefab's own and never changes.
    if (type != NewCompositeType::Miner && Icon) {
        // When the sprite cannot be loaded, the portrait already on screen stays.
        if (std::shared_ptr<Sprite> sprite = GetIcon()) Icon->SetSprite(std::move(sprite));
    }
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->UpdateCoinsShow();
}

void CompositeShowItem::ChangePowerValue(bool isAnim) {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    // A locked type leaves here with powerValue untouched, so the first animated update after the
    // unlock counts up from the last power shown, or from 0 if there was none.
    if (!board->GetIsUnlockByType(type)) {
        ShowHideShowItem(false);
        return;
    }
    ShowHideShowItem(true);
    board->SetIsCompositeAry(type);
    const int32_t power = WeightedPower(board->GetItemPowerByType(type, level_), mUIShowPowerScale);
    AnimationControl* tweens = AnimationControl::Instance();
    if (isAnim && tweens != nullptr && Txt_power) {
        const Ref<Text> text = Txt_power;
        // The count runs from the previous powerValue to the new power, and the callback then
        // writes the final number in the board's own format. powerValue is overwritten only after
        // this call; doing it earlier would make start and end equal.
        tweens->P_TextContentUpAnimInt(Txt_power.Get(), powerValue, static_cast<float>(power), [text, power] {
            if (text) text->SetText(NewCompositeManager::GetPowerTxtShow(static_cast<float>(power)));
        });
    } else if (Txt_power) {
        Txt_power->SetText(NewCompositeManager::GetPowerTxtShow(static_cast<float>(power)));
    }
    powerValue = static_cast<float>(power);
}

// Shows and hides by scale, not by active state. The grey heart's scale doubles as the tile's
// "drawn as locked" mark, which JudgeLockShowItem tests, so changing how it is hidden here would
// break that test.
void CompositeShowItem::ShowHideShowItem(bool isShow) {
    const Vector3 shown = isShow ? Vector3::One() : Vector3::Zero();
    const Vector3 hidden = isShow ? Vector3::Zero() : Vector3::One();
    Utils::ChangeScale(Img_hint.Get(), shown);
    if (Txt_power) Utils::ChangeScale(Txt_power->GetTransform(), shown);
    // Without a grey heart there is nothing to swap the portrait with, so the portrait keeps its
    // scale.
    if (!Img_heartHui) return;
    Utils::ChangeScale(Img_heartHui.Get(), hidden);
    if (Img_heart) Utils::ChangeScale(Img_heart->GetTransform(), shown);
}

int32_t CompositeShowItem::WeightedPower(int32_t power, float weight) {
    // Single precision as the weights are: 340 x 0.7f rounds to exactly 238 in float, where a double
    // product would cut to 237.
    const float weighted = static_cast<float>(power) * weight;
    // Storing the product in a float first drops any extra precision the multiplication was
    // carried out in, so the cut toward zero sees the rounded value.
    return static_cast<int32_t>(weighted);
}

// Levels 0 to 14 give 1, level 15 gives 2, and 75 to 89 give 6. Without the cap, level 90 would
// ask for portrait 7.
int32_t CompositeShowItem::PortraitNumber(int32_t armyLevel) {
    return armyLevel < 90 ? armyLevel / 15 + 1 : 6;
}

std::string CompositeShowItem::GetIconName() const {
    return "army" + std::to_string(static_cast<int32_t>(type)) + "_" +
           std::to_string(PortraitNumber(level_)) + "sp";
}

// Also records what was asked for: mLevel receives the portrait number, not the army level, so
// level 47 leaves 4 in it.
std::shared_ptr<Sprite> CompositeShowItem::GetIcon() {
    mLevel = PortraitNumber(level_);
    mUIId = static_cast<int32_t>(type);
    return ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", GetIconName());
}

Vector3 CompositeShowItem::GetPos() const {
    return ui_compoment ? ui_compoment->GetTransform()->Position() : Vector3::Zero();
}

// Switches a tile from the locked to the unlocked look. A grey heart at zero scale means that this
// has already happened, which makes repeated calls harmless.
void CompositeShowItem::JudgeLockShowItem() {
    if (!Img_heartHui || Img_heartHui->LocalScale() == Vector3::Zero()) return;
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    if (!board->GetIsUnlockByType(type)) return;
    // A level earned while the type was locked (an end-of-battle reward) is kept; only a level that was
    // never set starts at 1. The next SetItemMaxLevel saves it.
    int32_t& armyLevel = board->itemMaxLevelAry[static_cast<size_t>(type)];
    armyLevel = std::max(armyLevel, 1);
    level_ = armyLevel;
    // level_ must be set by now, because ChangePowerValue looks the power up by it.
    ChangePowerValue(true);
    if (levelTxt) levelTxt->SetText(std::to_string(level_));
}

// Refreshes only while the home panel is active and its board background is at full scale.
// Otherwise level_ keeps its last value, and the income loop pays by that.
void CompositeShowItem::UpdetLevel() {
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home == nullptr || !home->CompositeBG) return;
    if (home->CompositeBG->GetTransform()->LocalScale() != Vector3::One()) return;
    if (!ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel")) return;
    level_ = ArmyLevel(type);
    if (levelTxt) levelTxt->SetText(std::to_string(level_));
}

void CompositeShowItem::HideUpCoinTxt() {
    if (Txt_coin) Txt_coin->GetGameObject()->SetActive(false);
}

Routine CompositeShowItem::SpawnCoinsIem() {
    const LifeGuard<CompositeShowItem> self(*this);
    for (;;) {
        // The interval is read again on each turn, so a changed timer counts from the next wait
        // on. With 6 seconds and an extra of 0.4 the tile's turn comes every 6.4 seconds.
        const Utils* utils = Utils::Instance();
        const float interval = utils != nullptr ? utils->compositeUpCoinsTimer : kDefaultUpCoinsTimer;
        co_await WaitForSeconds(interval + addCoinsTime);
        // The tile may have been destroyed during the wait, so no member may be used before this
        // check.
        if (!self) co_return;
        UpdetLevel();
        // The next wait starts whatever this turn pays; a type still locked only skips the turn.
        if (!isUnLock) isUnLock = NewCompositeManager::m_Instance()->GetIsUnlockByType(type);
        if (!isUnLock) continue;
        SpawnUpCoins();
    }
}

void CompositeShowItem::SpawnUpCoins() {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    if (coinStr.empty()) {
        coinStr = UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
            std::to_string(board->GetBaseCoinsCount(type)), static_cast<float>(level_), false,
            FormulaPurpose::UseEarningByLevel, 1.0f);
    }
    // The multiplier is applied to a copy. coinStr keeps the plain amount, so the end of double
    // income takes effect at the next payout without recomputing.
    DigitAmount amount = coinStr;
    if (board->isDoubleCoins) amount = CoinUnit::GetStringMultiply(amount, "5");
    if (Txt_coin) Txt_coin->SetText("$" + CoinUnit::UnitConversion(amount, true));

    if (!ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel")) {
        PlayerDate::AddmOutCompositeCoinCount(amount);
        return;
    }
    // Captures the amount and not the tile, so the text animation can still pay after the tile is
    // gone.
    const auto pay = [amount](bool isPlay) {
        if (::UI_CompositePanel* counter = UIManager::m_Instance()->UI_CompositePanel) {
            counter->ChangeCompositePanelCoins(amount, true, isPlay);
        } else {
            PlayerDate::ChangeCoinCount(amount, true, false, false);
        }
    };
    const ::UI_ShrinkPanel* shrink = UIManager::m_Instance()->UI_ShrinkPanel;
    AnimationControl* tweens = AnimationControl::Instance();
    // With the board on screen the coins are paid from the text animation's callback; in other
    // cases they are paid at once with isPlay set.
    if (shrink != nullptr && shrink->CompositeIsShow() && tweens != nullptr && Txt_coin) {
        if (Img_heart) tweens->P_LargenSmallAnim(Img_heart->GetTransform(), true, {}, 0.12f, 1.04f);
        tweens->AddCoinsTxtAnim(
            Txt_coin.Get(), [pay] { pay(false); }, 2.3f);
        return;
    }
    pay(true);
}

UI_ItemShow::UI_ItemShow(GameObject* root) : UI_UIBase(root) {
    if (root == nullptr) return;
    Transform* tiles = root->GetTransform();
    // Fewer than four children give a shorter list, and children past the fourth are ignored.
    const int32_t count = std::min(tiles->ChildCount(), 4);
    for (int32_t i = 0; i < count; ++i) {
        showItemList.push_back(std::make_unique<CompositeShowItem>(tiles->GetChild(i)->GetGameObject(), i));
        showItemList.back()->Init();
    }
}

CompositeShowItem* UI_ItemShow::Tile(NewCompositeType type) const {
    for (const auto& tile : showItemList)
        if (tile->getType() == type) return tile.get();
    return nullptr;
}

void UI_ItemShow::JudeLock() {
    for (const auto& tile : showItemList)
        tile->JudgeLockShowItem();
}

// Averages the manager's stored levels over a fixed four: 8, 4, 0 and 0 give 3.
float UI_ItemShow::GetShowListAverageLVAll() const {
    int32_t sum = 0;
    for (int32_t level : NewCompositeManager::m_Instance()->itemMaxLevelAry)
        sum += level;
    return static_cast<float>(sum) / 4.0f;
}

// Averages the tiles' own copies over unlocked types only: 8 and 4 with two types locked give 6.
// With nothing unlocked it returns 0 and avoids the division.
float UI_ItemShow::GetShowListAverageLV() const {
    int32_t sum = 0;
    int32_t count = 0;
    for (const auto& tile : showItemList) {
        if (!NewCompositeManager::m_Instance()->GetIsUnlockByType(tile->getType())) continue;
        sum += tile->Level();
        ++count;
    }
    return count == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(count);
}
