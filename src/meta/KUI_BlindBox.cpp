/*
 * Runs a panel of three cards that are bought with coins and opened for a skin or for shards. Init
 * binds the widgets and draws the first set; a click on a card stores currentBoxItem and shows its
 * price, OnBuy or DiamondBuy checks that selection, and OpenCard grants the result, saves it and
 * schedules a new set once all cards are open. boxItems and cards match by position from 0, while
 * currentBoxItem and the views' Index count from 1. Run keeps the refresh countdown, and a
 * rewarded video can replace the set early.
 */
#include "meta/KUI_BlindBox.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Extension.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/MyKUIBlindBoxItem.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

// DateTime counts in ticks of 100 ns while the saved times are seconds, so this factor is applied
// on loading and divided out on saving.
constexpr int64_t kTicksPerSecond = 10'000'000;

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

// Searches depth first and doesn't test root itself. With duplicate names the first match in that
// order wins, so a name used deep inside an earlier child hides a later sibling. A null root finds
// nothing.
Transform* FindByName(Transform* root, std::string_view name) {
    if (root == nullptr) return nullptr;
    for (int32_t i = 0; i < root->ChildCount(); ++i) {
        Transform* child = root->GetChild(i);
        if (child->GetGameObject()->Name() == name) return child;
        if (Transform* deeper = FindByName(child, name)) return deeper;
    }
    return nullptr;
}

// Returns null for a missing sprite. RandomJackpot and OpenCard test for that and keep the picture
// already there.
std::shared_ptr<Sprite> AtlasSprite(const std::string& name) {
    auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name);
    // Each missing picture is named once a run.
    static std::set<std::string> logged;
    if (!sprite && logged.insert(name).second) Log::Error("multi/normalaltas: missing sprite " + name);
    return sprite;
}

std::shared_ptr<Sprite> GetIcon(int32_t itemType, int32_t unit, int32_t skin) {
    if (itemType != 0) return nullptr;
    // Unit 2 with skin 5 gives "army2_5sp". Clamping keeps the name within the known set, so unit
    // 0 is drawn as unit 1.
    return AtlasSprite("army" + std::to_string(std::clamp(unit, 1, 4)) + "_" +
                       std::to_string(std::clamp(skin, 0, 8)) + "sp");
}

std::shared_ptr<Sprite> GetCard(int32_t skin) {
    static constexpr std::array<const char*, 4> cards{"Card_greensp", "Card_bluesp", "Card_purplesp",
                                                      "Card_yellowsp"};
    // GetBgIndex must stay within 0 to 3, as the index isn't checked. RarityWord uses the same
    // index, which keeps card colour and rarity word in step: 0 is the green card and "Primary".
    return AtlasSprite(cards[static_cast<size_t>(SkinManager::GetBgIndex(skin))]);
}

std::string RarityWord(int32_t skin) {
    static constexpr std::array<std::array<const char*, 2>, 4> words{
        {{"初级", "Primary"}, {"高级", "Superior"}, {"史诗级", "Epic"}, {"传说级", "Legendary"}}};
    return words[static_cast<size_t>(SkinManager::GetBgIndex(skin))][Chinese() ? 0 : 1];
}

// Units 1 to 3 use their own number as the array index, so the array needs at least four entries.
// Any other unit, the tower (4) included, gets the tower's level from the player data.
int32_t GetLevelById(int32_t unit) {
    if (unit >= 1 && unit <= 3)
        return NewCompositeManager::m_Instance()->itemMaxLevelAry[static_cast<size_t>(unit)];
    return PlayerDate::playjianTaLevel;
}

std::string WholeDigits(double price) {
    return std::to_string(static_cast<int64_t>(std::floor(price)));
}

}  // namespace

KUI_BlindBox* KUI_BlindBox::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_BlindBox>(kPanelName);
}

std::string KUI_BlindBox::GetName(int32_t unit, bool chinese) {
    static constexpr std::array<std::array<const char*, 2>, 4> names{
        {{"勇士", "Warrior"}, {"弓箭手", "Archer"}, {"法师", "Mage"}, {"防御塔", "Defense Tower"}}};
    // Units count from 1 and the table from 0; a unit outside 1 to 4 gets an empty name instead of
    // a read past the table.
    if (unit < 1 || unit > 4) return "";
    return names[static_cast<size_t>(unit - 1)][chinese ? 0 : 1];
}

// Zero hours and minutes are left out, seconds are written even when 0. For 3605 s, h = 1, m = 0
// and s = 5 give "1H5S" before the closing words; a negative time counts as 0 and gives "0S".
std::string KUI_BlindBox::RefreshText(int64_t secondsLeft, bool chinese) {
    const int64_t left = std::max<int64_t>(secondsLeft, 0);
    const int64_t h = left / 3600;
    const int64_t m = left / 60 % 60;
    const int64_t s = left % 60;
    const std::string hours = h != 0 ? std::to_string(h) + (chinese ? "时" : "H") : "";
    const std::string minutes = m != 0 ? std::to_string(m) + (chinese ? "分" : "M") : "";
    const std::string seconds = std::to_string(s) + (chinese ? "秒" : "S");
    return hours + minutes + seconds + (chinese ? "后刷新" : "to refresh");
}

std::shared_ptr<Sprite> KUI_BlindBox::JackpotSprite() const {
    const Image* icon = JackpotIcon.Get();
    return icon != nullptr ? icon->GetSprite() : nullptr;
}

// Gives the text on display as formatted by OnClickBtnBox, not a number to calculate with.
std::string KUI_BlindBox::PriceText() const {
    const Text* coin = Txt_Coin.Get();
    return coin != nullptr ? coin->GetText() : std::string{};
}

MyKUIBlindBoxItem* KUI_BlindBox::CardView(int32_t index) const {
    if (index < 1 || index > 3) return nullptr;
    return cards[static_cast<size_t>(index - 1)].Get();
}

// Finds the widgets by name anywhere below the panel's root. A missing one is logged and leaves an
// empty reference, which is why the other methods test before use. Handlers are appended and old
// ones are not removed, so a second run on the same panel would make one click act twice.
void KUI_BlindBox::BindWidgets() {
    Transform* root = Resource() != nullptr ? Resource()->GetTransform() : nullptr;
    const auto object = [root](const char* childName) {
        Transform* found = FindByName(root, childName);
        if (found == nullptr) Log::Error(std::string(kPanelName) + ": missing child '" + childName + "'");
        return found != nullptr ? Ref<GameObject>(found->GetGameObject()) : Ref<GameObject>{};
    };
    const auto textAt = [&object](const char* childName) {
        GameObject* go = object(childName).Get();
        Text* t = go != nullptr ? go->GetComponent<Text>() : nullptr;
        return t != nullptr ? Ref<Text>(t) : Ref<Text>{};
    };
    const auto imageAt = [&object](const char* childName) {
        GameObject* go = object(childName).Get();
        Image* i = go != nullptr ? go->GetComponent<Image>() : nullptr;
        return i != nullptr ? Ref<Image>(i) : Ref<Image>{};
    };
    // A child without a Button is passed over, and its handler is then dropped.
    const auto click = [this, &object](const char* childName, std::function<void()> handler) {
        GameObject* go = object(childName).Get();
        if (Button* button = go != nullptr ? go->GetComponent<Button>() : nullptr)
            connections_.emplace_back(button->onClick.Add(std::move(handler)));
    };
    Txt_Time = textAt("Txt_Time");
    Txt_Coin = textAt("Txt_Coin");
    Txt_Reward = textAt("Txt_Reward");
    Txt_DebrisReward = textAt("Txt_DebrisReward");
    SuiPianCountTxt = textAt("SuiPianCountTxt");
    Txt_DebugTotalInfo = textAt("Txt_DebugTotalInfo");
    JackpotIconShadow = imageAt("JackpotIconShadow");
    JackpotIcon = imageAt("JackpotIcon");
    SkinRewardIcon = imageAt("SkinRewardIcon");
    JackpotSubPanel = object("JackpotSubPanel");
    Tips_Debris = object("Tips_Debris");
    SkinRewardSubPanel = object("SkinRewardSubPanel");
    SkinRewardSuiPian = object("SkinRewardSuiPian");
    Btn_GouMai = object("Btn_GouMai");
    Btn_Debug = object("Btn_Debug");
    DebugInfo = object("DebugInfoRoot");
    object("CoinIcon");
    for (int32_t i = 0; i < 3; ++i) {
        const std::string cardName = "Item" + std::to_string(i + 1);
        GameObject* go = object(cardName.c_str()).Get();
        if (go == nullptr) continue;
        auto* card = go->GetComponent<MyKUIBlindBoxItem>();
        // The card component is added when the object doesn't carry one, so the layout need not
        // contain it. Index is then set from 1, the form OnClickBtnBox expects.
        if (card == nullptr) card = go->AddComponent<MyKUIBlindBoxItem>();
        card->Index = i + 1;
        card->onClick.emplace_back([this](int32_t index) { OnClickBtnBox(index); });
        cards[static_cast<size_t>(i)] = Ref<MyKUIBlindBoxItem>(card);
    }
    click("Btn_HuanYiPi", [this] { OnReplace(); });
    click("Btn_GouMai", [this] { OnBuy(); });
    click("Btn_Close", [this] {
        // While the panel is locked the click is ignored, before any sound or closing.
        if (CheckIsLock()) {
            Log::Info("isLock......");
            return;
        }
        PlayBtnSound();
        OnClickExitBtn();
    });
    // Shared by both "once again" buttons, which copy it since it is a local. Over the shop it
    // closes the whole panel; otherwise it puts the result away and selects the next closed card.
    const auto again = [this](bool tutorialBox) {
        PlayBtnSound();
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        if (panels->CheckIsActive("KUI_ShopPanel")) {
            panels->CloseUI(kPanelName, true, true, nullptr, 1.0f, {});
        } else {
            ShowSkinRewardSubPanel(false, 0.0f);
            ShowSkinRewardSuiPian(false, 0.0f);
            NextNotOpenBox();
        }
        UpdateSuiPianCount();
        // The blind-box tutorial's last box, once per installation.
        if (tutorialBox && PlayerPrefs::GetInt("ShowBox5", 0) != 1) {
            if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->ShowBox5();
        }
    };
    click("OnceAgainBtn", [again] { again(false); });
    click("OnceAgainBtn1", [again] { again(true); });
    click("Btn_SkinRewardClose", [this] {
        PlayBtnSound();
        // Both pop-ups are told to hide without asking which one is open, because ShowPopUp
        // ignores a hide for an inactive object.
        ShowSkinRewardSubPanel(false, 0.0f);
        ShowSkinRewardSuiPian(false, 0.0f);
    });
}

void KUI_BlindBox::Init() {
    const float r = Extension::VerticalScreenGetScaleRate(1080, 1920);
    isNeedHide = false;
    SkinManager::m_Instance()->CheckArmyLockState();
    BindWidgets();
    // On narrower scale rates the jackpot moves down in proportion: at r = 0.821 the fraction is 1
    // and the shift 100, at r = 0.9105 it is 0.5 and the shift 50.
    if (r < 1.0f) {
        if (GameObject* jackpot = JackpotSubPanel.Get()) {
            Transform* t = jackpot->GetTransform();
            t->SetLocalPosition(t->LocalPosition() -
                                Vector3{0.0f, 100.0f * (r - 1.0f) / (0.821f - 1.0f), 0.0f});
        }
    }
    // Set before RandomJackpot and DrawCards, the first users of the drawing.
    drawing.saveRecords = true;
    currentBoxItem = 1;
    UIBase::Init();
    if (GameObject* debug = Btn_Debug.Get()) debug->SetActive(PlayerDate::mIsShowInfo);
    RandomJackpot();
    // The three entries must exist before DrawCards, because ShowCard and OnClickBtnBox ignore
    // positions beyond the size of the list.
    boxItems.assign(3, BoxItem{});
    // With a saved value of 0 this time lies far in the past, so the first Run starts a new
    // period.
    nextTime = DateTime(static_cast<int64_t>(PlayerDate::extenSaveData.TotalSeconds) * kTicksPerSecond);
    // The cards are hidden before the draw, so that the new contents aren't given away.
    CloseAllCards();
    DrawCards();
    OnClickBtnBox(1);
}

void KUI_BlindBox::OnEnter(const ParamArray& paras) {
    SkinManager::m_Instance()->CheckArmyLockState();
    TutorialManager::m_Instance()->ShowTutorial(false);
    UIBase::OnEnter(paras);
    RandomJackpot();
    // The same set is shown again without a new draw, so closing and reopening the panel doesn't
    // change the cards, while levels and buffs are brought up to date.
    for (int32_t i = 0; i < 3; ++i)
        ShowCard(i);
    if (GameObject* debug = DebugInfo.Get()) debug->SetActive(false);
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(false);
    if (GameObject* tips = Tips_Debris.Get()) tips->SetActive(false);
    // Over the shop panel the coin purchase isn't offered.
    if (GameObject* buy = Btn_GouMai.Get())
        buy->SetActive(!ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_ShopPanel"));
    UpdateSuiPianCount();
}

void KUI_BlindBox::virtualEnter(const ParamArray& /*paras*/) {}

void KUI_BlindBox::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
}

void KUI_BlindBox::RandomJackpot() {
    const bool shown = drawing.RandomJackpot(DateTime::Now());
    // Read after the drawing call, so that a prize time it may have stored is picked up, as are
    // the prize fields below.
    lastJackpotTime =
        DateTime(static_cast<int64_t>(PlayerDate::extenSaveData.LastPrizeTime) * kTicksPerSecond);
    const ExtenSaveData& saved = PlayerDate::extenSaveData;
    for (Image* image : {JackpotIconShadow.Get(), JackpotIcon.Get()}) {
        if (image == nullptr) continue;
        image->GetGameObject()->SetActive(shown);
        if (shown) {
            // Shadow and icon get the same sprite; if it can't be loaded, the old one stays.
            if (auto icon = GetIcon(0, saved.PrizeUnitID, saved.PrizeItemID)) image->SetSprite(icon);
        }
    }
}

// i counts from 0 here, unlike the index of OnClickBtnBox. A position without an item or a view is
// passed over.
void KUI_BlindBox::ShowCard(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= boxItems.size()) return;
    MyKUIBlindBoxItem* card = cards[static_cast<size_t>(i)].Get();
    if (card == nullptr) return;
    const BoxItem& item = boxItems[static_cast<size_t>(i)];
    card->SetIcon(GetIcon(item.ItemType, item.UnitID, item.ItemID));
    card->SetInfo(GetCard(item.ItemID), GetName(item.UnitID, Chinese()),
                  std::to_string(GetLevelById(item.UnitID)),
                  SkinBuffManager::m_Instance()->GetSkinArmyItemBuff(item.UnitID, item.ItemID, 17, false));
}

void KUI_BlindBox::DrawCards() {
    drawing.Draw(boxItems);
    for (int32_t i = 0; i < 3; ++i)
        ShowCard(i);
    // Selects the same position again so that the displayed price belongs to the new set. A
    // currentBoxItem of 0 stands for no selection and is left alone.
    if (currentBoxItem != 0) OnClickBtnBox(currentBoxItem);
}

void KUI_BlindBox::CloseAllCards() {
    for (const auto& card : cards)
        if (MyKUIBlindBoxItem* view = card.Get()) view->HideContent();
}

// An empty list would count as all open; Init avoids that by filling it with three entries.
bool KUI_BlindBox::AllOpen() const {
    return std::all_of(boxItems.begin(), boxItems.end(), [](const BoxItem& item) { return item.Invalid; });
}

// Only selects and shows the price. An opened card can be selected too; the buying methods are the
// ones that refuse it.
void KUI_BlindBox::OnClickBtnBox(int32_t index) {
    if (index < 1 || index > 3 || static_cast<size_t>(index) > boxItems.size()) return;
    PlayBtnSound();
    currentBoxItem = index;
    const double price = boxItems[static_cast<size_t>(index - 1)].Price;
    std::string shown = CoinUnit::UnitConversion(WholeDigits(price), true);
    // Falls back to the plain digits when the unit conversion gives no text, so the price is never
    // blank.
    if (shown.empty()) shown = std::to_string(static_cast<int64_t>(price));
    if (Text* coin = Txt_Coin.Get()) coin->SetText(shown);
}

// Takes the first closed card in order and does nothing when all are open, as OpenCard's delayed
// redraw covers that case.
void KUI_BlindBox::NextNotOpenBox() {
    for (size_t i = 0; i < boxItems.size(); ++i) {
        if (boxItems[i].Invalid) continue;
        if (MyKUIBlindBoxItem* card = cards[i].Get()) {
            // Goes through the card's own click, which reaches OnClickBtnBox by the handler set in
            // BindWidgets; without a view the selection is made directly.
            card->OnClickKUIButton();
        } else {
            OnClickBtnBox(static_cast<int32_t>(i) + 1);
        }
        return;
    }
}

// True only if a card was opened. The first box is free, and OpenCard sets the stored flag that
// ends this.
bool KUI_BlindBox::OnBuy() {
    PlayBtnSound();
    if (currentBoxItem < 1 || static_cast<size_t>(currentBoxItem) > boxItems.size()) return false;
    BoxItem& item = boxItems[static_cast<size_t>(currentBoxItem - 1)];
    if (item.Invalid) return false;
    const bool first = PlayerPrefs::GetInt("BuyBlindBoxOne", 0) != 1;
    if (!first) {
        // One text serves both the comparison and the deduction, so the two can't differ by
        // rounding: a price of 999.7 is checked and charged as 999.
        const std::string price = WholeDigits(item.Price);
        // An equal balance is enough for a box.
        if (PlayerDate::mCoinCount.empty() ||
            CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount, price) == -1) {
            UIBase* panel =
                ABUIManagerDepend::m_Instance()->OpenUI("KUI_NoEnoughCoins", false, {}, 1.0f, true, {});
            if (auto* noCoins = dynamic_cast<KUI_NoEnoughCoins*>(panel))
                noCoins->ShowHideNoCoinPanel(true, {});
            return false;
        }
        // Charged before opening. OpenCard has no refusing path, so the checks above have to be
        // finished before any coins are taken.
        PlayerDate::ChangeCoinCount(price, false, false, true);
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->UpdateCoins();
    }
    return OpenCard(first);
}

// Opens the selected card without touching a balance here, and leaves the free first box unused
// because it passes false.
bool KUI_BlindBox::DiamondBuy() {
    PlayBtnSound();
    if (currentBoxItem < 1 || static_cast<size_t>(currentBoxItem) > boxItems.size()) return false;
    if (boxItems[static_cast<size_t>(currentBoxItem - 1)].Invalid) return false;
    return OpenCard(false);
}

// Relies on its callers for a valid selection and a closed card, since it indexes without a check.
// The result is one of three: fixed shards for the free box, a skin that is new and still locked,
// or shards in place of a repeat.
bool KUI_BlindBox::OpenCard(bool first) {
    BoxItem& item = boxItems[static_cast<size_t>(currentBoxItem - 1)];
    SkinManager* skins = SkinManager::m_Instance();
    ExtenSaveData& saved = PlayerDate::extenSaveData;
    // Marks the card as opened at once, so that another purchase of it is refused.
    item.Invalid = true;
    bool debris = false;
    int32_t n = 0;
    if (first) {
        PlayerPrefs::SetInt("BuyBlindBoxOne", 1);
        debris = true;
        // The free box pays 4 shards whatever skin the card hides.
        n = 4;
    } else if (item.NewItem && skins->GetSkinItemState(item.UnitID - 1, item.ItemID) == SkinManager::eLock) {
        // Reached only if the skin is still locked now. One that was unlocked after the draw falls
        // to the branch below and is turned into shards.
        skins->SaveSkinItemState(item.UnitID, item.ItemID, SkinManager::eUnLock);
        if (Image* icon = SkinRewardIcon.Get()) {
            if (auto sprite = GetIcon(0, item.UnitID, item.ItemID)) icon->SetSprite(sprite);
        }
        const std::string rarity = RarityWord(item.ItemID);
        const std::string unit = GetName(item.UnitID, Chinese());
        if (Text* reward = Txt_Reward.Get())
            reward->SetText(Chinese() ? "获得了" + rarity + unit + "皮肤"
                                      : "Get " + rarity + " " + unit + " Skin");
        ShowSkinRewardSubPanel(true, 0.8f);
    } else {
        debris = true;
        // The number of shards depends on the skin the card hides.
        n = SkinManager::SkinConvertDebris(item.ItemID);
    }
    // Both shard cases meet here, so the count on the pop-up and the amount added to the player's
    // total are the same n.
    if (debris) {
        if (Text* reward = Txt_DebrisReward.Get())
            reward->SetText(Chinese() ? "获得了 " + std::to_string(n) + " 碎片"
                                      : "Get " + std::to_string(n) + " shards");
        ShowSkinRewardSuiPian(true, 0.8f);
        saved.TotalSkinFragment.Number += n;
    }
    // Depends on the card alone, not on the result, so the jackpot counts as received even when
    // its card paid shards.
    if (item.UnitID == saved.PrizeUnitID && item.ItemID == saved.PrizeItemID) saved.AwardReceived = true;
    saved.TotalShopCount += 1;
    // Saved once the shards, the jackpot mark and the purchase count are all updated, so a single
    // save holds them together.
    PlayerDate::SaveExtenSaveData();
    if (MyKUIBlindBoxItem* card = CardView(currentBoxItem)) card->ShowOpen(debris, n);
    TaskManager::m_Instance()->UpdateTask(TaskType::eBox, 1);
    // The next set comes even when the panel was closed meanwhile, once it is shown again.
    Later(*this, 1.2f, [](KUI_BlindBox& box) {
        // While a card is still closed this does nothing. The 1.2 s wait lets the pop-up finish
        // first, which starts after 0.8 s and grows for 0.25 s.
        if (!box.AllOpen()) return;
        box.CloseAllCards();
        box.DrawCards();
    });
    UpdateSuiPianCount();
    return true;
}

void KUI_BlindBox::OnReplace() {
    PlayBtnSound();
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // The reward may arrive after the panel is gone, so the handler goes through a guard instead
    // of holding this directly.
    const LifeGuard<KUI_BlindBox> self(*this);
    video.onRewarded = [self] {
        if (KUI_BlindBox* box = self.Get()) box->VideoSucceed();
    };
    video.AdsClick();
}

// Replaces the whole set, opened cards or not. The countdown in nextTime keeps running unchanged.
void KUI_BlindBox::VideoSucceed() {
    CloseAllCards();
    DrawCards();
}

void KUI_BlindBox::Run(float /*SecTime*/) {
    const DateTime now = DateTime::Now();
    if (now >= nextTime) {
        // A set with closed cards is kept when the time is up; just the countdown starts again.
        if (AllOpen()) {
            CloseAllCards();
            DrawCards();
        }
        // Counted from now and not from the old nextTime, so a long absence leads to one refresh
        // instead of a series of overdue ones.
        nextTime = now.AddMinutes(kRefreshMinutes);
        // Whole seconds are stored, so a reloaded time can lie up to a second earlier than the one
        // in memory.
        PlayerDate::SaveBlindTime(static_cast<double>(nextTime.Ticks() / kTicksPerSecond));
    }
    if (Text* time = Txt_Time.Get())
        time->SetText(RefreshText((nextTime - now).Ticks() / kTicksPerSecond, Chinese()));
}

// Showing activates the object first and then grows it; hiding shrinks it first and deactivates it
// at the end. A negative delay counts as 0.
void KUI_BlindBox::ShowPopUp(GameObject* popUp, bool active, float delay) {
    if (popUp == nullptr) return;
    // The completion handler keeps this reference instead of the raw pointer, so it can tell when
    // the object was destroyed during the tween.
    const Ref<GameObject> target(popUp);
    if (active) {
        popUp->SetActive(true);
        // Set to 0 immediately, otherwise the pop-up would stand at its old size until the delay
        // is over.
        popUp->GetTransform()->SetLocalScale(Vector3::Zero());
        Tweens::LocalScale(popUp->GetTransform(), Vector3::One(), 0.25f).SetDelay(std::max(delay, 0.0f));
    } else if (popUp->ActiveSelf()) {
        Tweens::LocalScale(popUp->GetTransform(), Vector3::Zero(), 0.25f)
            .SetDelay(std::max(delay, 0.0f))
            .OnComplete([target] {
                if (target) target->SetActive(false);
            });
    }
}

void KUI_BlindBox::ShowSkinRewardSubPanel(bool active, float delay) {
    ShowPopUp(SkinRewardSubPanel.Get(), active, delay);
}

void KUI_BlindBox::ShowSkinRewardSuiPian(bool active, float delay) {
    ShowPopUp(SkinRewardSuiPian.Get(), active, delay);
}

void KUI_BlindBox::UpdateSuiPianCount() {
    if (Text* count = SuiPianCountTxt.Get())
        count->SetText(std::to_string(SkinManager::m_Instance()->GetDebrisNumber()));
}

// Unlike the handler bound to the close button, this closes without asking CheckIsLock.
void KUI_BlindBox::Btn_Close() {
    PlayBtnSound();
    OnClickExitBtn();
}

void KUI_BlindBox::OnClickExitBtn() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The panel is closed first; what is restored afterwards depends on what lies beneath it.
    panels->CloseUI(kPanelName, false, false, nullptr, 1.0f, {});
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home != nullptr) home->IsShowHomePanelBtn(true);
    TutorialManager::m_Instance()->ShowTutorial(true);
    if (panels->CheckIsActive(KUI_SkinPanel::kPanelName)) {
        // The skin panel is entered again so that it can take up skins and shards gained here.
        // Without it the home's start controls and bottom bar come back instead.
        if (KUI_SkinPanel* skins = KUI_SkinPanel::Current()) skins->virtualEnter({});
    } else {
        if (home != nullptr) home->ShowStartPanelShowFight(true);
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->SwitchPanel(3);
    }
}

// Closes the panel 0.3 s after the pop-ups begin to shrink. They need 0.25 s, so they are finished
// and inactive by then, and the next closed card is already selected for the next visit.
void KUI_BlindBox::CloseTanChuang() {
    ShowSkinRewardSubPanel(false, 0.0f);
    ShowSkinRewardSuiPian(false, 0.0f);
    NextNotOpenBox();
    Later(*this, 0.3f, [](KUI_BlindBox&) {
        ABUIManagerDepend::m_Instance()->CloseUI(kPanelName, false, true, nullptr, 1.0f, {});
    });
}
