/*
 * Keeps the rules and the stored state of the merge board: its cells, the army and shop level of
 * each card type, purchase counts and timers. Init loads the economy table and the saved values,
 * then deals the stored cards to the cells. From there a spawned or merged card passes
 * JudgeItemWithShowItem, which decides whether it stays, levels up the army or swaps with it, and
 * NewCompositeItem carries out the movement. Levels change in memory first; separate Set methods
 * write them to PlayerPrefs, and the board goes through SetAllItemToLocal.
 */
#include "board/NewCompositeManager.h"

#include <algorithm>
#include <string_view>

#include "battle/GameModeManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeItem.h"
#include "board/SliderJudge.h"
#include "board/UI_CompositePanel.h"
#include "board/UI_ItemShow.h"
#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Card types are 0..3 and double as subscripts of the level arrays and as positions in the saved
// level lists.
constexpr int32_t kTypeCount = 4;
constexpr const char* kBoardKey = "AllItemFromBoard";
// How an empty cell is written; ParseBoardEntry accepts the number of None only together with
// level 0.
constexpr const char* kEmptyEntry = "4_0";

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) text += separator;
        text += parts[i];
    }
    return text;
}

// One stored cell: a card of type 0..3 and level 1..150, or empty (None with level 0). Anything else
// is refused so that the cell loads empty.
bool ParseBoardEntry(const std::string& entry, NewCompositeType& type, int32_t& level) {
    type = NewCompositeType::None;
    level = 0;
    // A board that was never saved arrives as empty strings, which are valid empty cells and cause
    // no warning.
    if (entry.empty()) return true;
    const std::vector<std::string> parts = Split(entry, '_');
    // Fields after the second are ignored. "2_7" gives type 2 at level 7, while "2_0", "2_151" and
    // "5_1" are refused.
    if (parts.size() < 2) return false;
    const std::optional<int32_t> typeNumber = ParseInt(parts[0]);
    const std::optional<int32_t> levelNumber = ParseInt(parts[1]);
    if (!typeNumber || !levelNumber) return false;
    if (*typeNumber == static_cast<int32_t>(NewCompositeType::None)) return *levelNumber == 0;
    if (*typeNumber < 0 || *typeNumber >= kTypeCount) return false;
    if (*levelNumber < 1 || *levelNumber > NewCompositeManager::kMaxLevel) return false;
    type = static_cast<NewCompositeType>(*typeNumber);
    level = *levelNumber;
    return true;
}

// SetAllItemToLocal dereferences the cells without a test of its own, so a single missing cell has
// to stop it.
bool AllCellsPresent(const std::array<Ref<NewCompositeItem>, NewCompositeManager::kCellCount>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const Ref<NewCompositeItem>& cell) { return !!cell; });
}

Vector3 MainCameraPosition() {
    Camera* camera = Camera::Main();
    return camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero();
}

// Centre of a cell's rectangle: its parent's (the slot's) local position plus its own, so a card
// dragged off its slot is compared where it is drawn.
Vector3 RectCentre(const RectTransform* rect) {
    Vector3 centre = rect->LocalPosition();
    if (const Transform* parent = rect->Parent()) centre = centre + parent->LocalPosition();
    return centre;
}

// Only the local positions of card and slot are added up, so both slots must hang under the same
// parent for the comparison to hold.
bool MyIsRectTransformOverlap(const RectTransform* rect1, const RectTransform* rect2) {
    return Utils::IsRectTransformOverlap(RectCentre(rect1), RectCentre(rect2), rect1->GetRect(),
                                         rect2->GetRect());
}

}  // namespace

void NewCompositeManager::SetADCOUNT(int32_t value) {
    adCount_ = value;
    PlayerPrefs::SetInt("ADCOUNT", adCount_);
}

// Expects the board cells to be set already, or InitAllItem loads nothing. The army levels must be
// read before the cells are filled: each cell's SetItemLevel raises an army level that lies below
// its card, and a later read would overwrite that raise with the saved value.
void NewCompositeManager::Init() {
    ReadCoinsData();
    GetSpawnBtnLevel();
    GetItemMaxLevel();
    GetDoubleCoinsTimer();
    GetAutoCompositeTimer();
    GetTicketCount();
    GetExpressShowTimer();
    GetShopFreeTimer();
    GetUpCoinsPriceCount();
    GetBuyCompositeAllCount();
    GetOutlineTime();
    GetShopAdClickTimer();
    GetShopFYTcountDown();
    GetShopItemLevel();
    GetSkipCount();
    GetADCOUNT();
    GetInGameTime();
    InitAllItem();
    isCompositeAry.assign(kTypeCount, 0);
}

// Row 0 is not read; rows 1 to 10 each fill one list, without the first two fields of the row. The
// values stay text.
void NewCompositeManager::ReadCoinsData() {
    const std::optional<std::string> text = ArmyManager::LoadConfigText("datainfo");
    // A missing table is logged by the loader; prices and names then stay empty.
    if (!text) return;
    std::string cleaned = *text;
    // With Windows line ends the last field of each row would otherwise keep a carriage return.
    std::erase(cleaned, '\r');
    const std::vector<std::string> dataInfos = Split(cleaned, '\n');
    // Too few rows are reported but do not stop the load, since PeelConfigData returns an empty
    // list for a row that is not there.
    if (dataInfos.size() < 11) {
        Log::Error("NewCompositeManager: economy table 'datainfo' has " + std::to_string(dataInfos.size()) +
                   " lines, expected 11; the missing rows stay empty");
    }
    constexpr int32_t kOffset = 2;
    PlayerDate::CompositeCoins = PeelConfigData(dataInfos, kOffset, 1);
    PlayerDate::SpawnCoinMiner = PeelConfigData(dataInfos, kOffset, 2);
    PlayerDate::SpawnCoinCivilian = PeelConfigData(dataInfos, kOffset, 3);
    PlayerDate::SpawnCoinGuner = PeelConfigData(dataInfos, kOffset, 4);
    PlayerDate::SpawnCoinSorcerer = PeelConfigData(dataInfos, kOffset, 5);
    PlayerDate::MinerTypeNames = PeelConfigData(dataInfos, kOffset, 6);
    PlayerDate::CivilianTypeNames = PeelConfigData(dataInfos, kOffset, 7);
    PlayerDate::GunerTypeNames = PeelConfigData(dataInfos, kOffset, 8);
    PlayerDate::SorcererTypeNames = PeelConfigData(dataInfos, kOffset, 9);
    PlayerDate::OverAgainCoinCounts = PeelConfigData(dataInfos, kOffset, 10);
}

// Cuts one row into its fields from the offset on: "a,b,10,20" with offset 2 gives "10" and "20".
// A row with no field at the offset gives an empty list, so users must check the size before
// indexing.
std::vector<std::string> NewCompositeManager::PeelConfigData(const std::vector<std::string>& dataInfos,
                                                             int32_t offset, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= dataInfos.size()) return {};
    const std::vector<std::string> fields = Split(dataInfos[static_cast<size_t>(index)], ',');
    if (offset < 0 || static_cast<size_t>(offset) >= fields.size()) return {};
    return {fields.begin() + offset, fields.end()};
}

// Returns one entry per cell in every case. A wrong count is padded with empty strings or cut at
// the end, so the remaining cards keep their cell numbers.
std::vector<std::string> NewCompositeManager::GetAllItemFromLocal() {
    const std::string text = PlayerPrefs::GetString(kBoardKey, "");
    if (text.empty()) return std::vector<std::string>(kCellCount);
    std::vector<std::string> entries = Split(text, '|');
    if (entries.size() != static_cast<size_t>(kCellCount)) {
        Log::Warning(std::string("NewCompositeManager: ") + kBoardKey + " holds " +
                     std::to_string(entries.size()) +
                     " entries instead of 16; missing cells load empty, extra entries are dropped");
        entries.resize(kCellCount);
    }
    return entries;
}

// Runs Init on every cell, the empty ones included, so that no card of an earlier board remains.
void NewCompositeManager::InitAllItem() {
    if (!AllCellsPresent(itemLists)) {
        Log::Error("NewCompositeManager: the board cells are not set; the stored board is not loaded");
        return;
    }
    const std::vector<std::string> entries = GetAllItemFromLocal();
    std::string badCells;
    for (int32_t i = 0; i < kCellCount; ++i) {
        NewCompositeType type = NewCompositeType::None;
        int32_t level = 0;
        // A refused entry leaves type None and level 0, so the Init below empties that cell while
        // the others load normally. Bad entries are collected for a single warning.
        if (!ParseBoardEntry(entries[static_cast<size_t>(i)], type, level)) {
            badCells += (badCells.empty() ? "" : ", ") + std::to_string(i) + " '" +
                        entries[static_cast<size_t>(i)] + "'";
        }
        if (NewCompositeItem* cell = itemLists[static_cast<size_t>(i)].Get()) cell->Init(type, level, false);
    }
    if (!badCells.empty()) {
        Log::Warning(std::string("NewCompositeManager: bad entries in ") + kBoardKey + " (cell " + badCells +
                     "); those cells load empty");
    }
}

// Writes type and level of each cell with bars between the cells: a level-12 card of type 1
// followed by an empty cell gives "1_12|4_0". The position in the text is the cell number
// InitAllItem reads back, so the order must stay fixed.
void NewCompositeManager::SetAllItemToLocal() {
    // Without the cells (battle, tests) writing would wipe the stored board.
    if (!AllCellsPresent(itemLists)) {
        Log::Warning("NewCompositeManager: the board cells are not set; the board is not saved");
        return;
    }
    std::vector<std::string> entries;
    entries.reserve(kCellCount);
    for (const NewCompositeItem* cell : Cells()) {
        if (cell->ItemIsIdle()) {
            entries.emplace_back(kEmptyEntry);
        } else {
            entries.push_back(std::to_string(static_cast<int32_t>(cell->ItemCompositeType())) + "_" +
                              std::to_string(cell->ItemLevel()));
        }
    }
    PlayerPrefs::SetString(kBoardKey, Join(entries, "|"));
}

// Levels 4, 1, 1 and 2 are stored as "4|1|1|2", the form P_GetIntAry splits again.
void NewCompositeManager::P_SetIntAry(const std::vector<int32_t>& intAry, const std::string& keyName) {
    std::vector<std::string> parts;
    parts.reserve(intAry.size());
    for (int32_t value : intAry)
        parts.push_back(std::to_string(value));
    PlayerPrefs::SetString(keyName, Join(parts, "|"));
}

// Reads a saved level list and leaves each element between 1 and 150 or at the default. An empty
// array is first sized to length; one that has elements keeps its size, and length is not used.
// With four elements and default 1, "7|0|151" gives 7, 1, 1, 1, and one warning names the zero,
// the 151 and the missing fourth.
void NewCompositeManager::P_GetIntAry(std::vector<int32_t>& intAry, int32_t length,
                                      const std::string& keyName, int32_t defaultValue) {
    if (intAry.empty()) intAry.assign(static_cast<size_t>(std::max(length, 0)), 0);
    const std::string text = PlayerPrefs::GetString(keyName, "");
    if (text.empty()) {
        std::fill(intAry.begin(), intAry.end(), defaultValue);
        return;
    }
    const std::vector<std::string> parts = Split(text, '|');
    std::string problems;
    // Surplus values are dropped but still reported.
    if (parts.size() > intAry.size()) {
        problems = std::to_string(parts.size()) + " values for " + std::to_string(intAry.size());
    }
    const size_t count = std::min(parts.size(), intAry.size());
    for (size_t i = 0; i < count; ++i) {
        const std::optional<int32_t> value = ParseInt(parts[i]);
        if (value && *value >= 1 && *value <= kMaxLevel) {
            intAry[i] = *value;
            continue;
        }
        intAry[i] = defaultValue;
        problems += (problems.empty() ? "" : ", ") + std::string("entry ") + std::to_string(i) + " '" +
                    parts[i] + "'";
    }
    // A list saved shorter than the array: what it lacks is no level at all, so it starts over too.
    for (size_t i = count; i < intAry.size(); ++i) {
        intAry[i] = defaultValue;
        problems += (problems.empty() ? "" : ", ") + std::string("entry ") + std::to_string(i) + " missing";
    }
    if (!problems.empty()) {
        Log::Warning("NewCompositeManager: bad level list in " + keyName + " (" + problems +
                     "); bad and missing entries read as " + std::to_string(defaultValue));
    }
}

// P_GetIntAry works on a vector, so the array is copied out and back. SetSwitchIntAry must follow,
// or the reordered copy would keep the old levels.
void NewCompositeManager::GetItemMaxLevel() {
    std::vector<int32_t> levels(itemMaxLevelAry.begin(), itemMaxLevelAry.end());
    P_GetIntAry(levels, kTypeCount, "itemMaxLevel", 1);
    std::copy_n(levels.begin(), kTypeCount, itemMaxLevelAry.begin());
    SetSwitchIntAry();
    if (SDKManager* hub = SDKManager::Instance()) hub->SendSaveFighting();
}

// Makes changes to itemMaxLevelAry last, since SetItemLevel and the flights write it in memory
// alone, and refreshes the reordered copy. NewCompositeItem calls it when a flight has landed.
void NewCompositeManager::SetItemMaxLevel() {
    P_SetIntAry({itemMaxLevelAry.begin(), itemMaxLevelAry.end()}, "itemMaxLevel");
    SetSwitchIntAry();
    if (SDKManager* hub = SDKManager::Instance()) hub->SendSaveFighting();
}

// Copies the army levels in another order: the level of type t lands at position switchIntAry[t],
// so if element 1 of that table is 2, type 1 goes to position 2. The table has to name each of
// 0..3 once, or one position would keep an old level.
void NewCompositeManager::SetSwitchIntAry() {
    for (size_t t = 0; t < static_cast<size_t>(kTypeCount); ++t) {
        itemMaxLevelAryToGame[static_cast<size_t>(switchIntAry[t])] = itemMaxLevelAry[t];
    }
}

// Shop levels start at 1 like the army levels and later follow them at a distance of three, see
// JudgeUpdateShopLevel.
void NewCompositeManager::GetShopItemLevel() {
    P_GetIntAry(shopItemLevelAry, kTypeCount, "shopItemLevel", 1);
}

void NewCompositeManager::SetShopItemLevel() {
    P_SetIntAry(shopItemLevelAry, "shopItemLevel");
}

void NewCompositeManager::GetSpawnBtnLevel() {
    spawnBtnLevel = PlayerPrefs::GetInt("spawnBtnLevel", 1);
}

void NewCompositeManager::SetSpawnBtnLevel(int32_t level) {
    PlayerPrefs::SetInt("spawnBtnLevel", level);
}

// Loads no member; it corrects the stored ticket count. A first run is given sendTicketNum and a
// higher count is cut down to it, while a smaller one, zero included, is kept.
void NewCompositeManager::GetTicketCount() {
    constexpr int32_t kSend = KUI_CompoundPanel::sendTicketNum;
    if (!PlayerPrefs::HasKey("ticketTcount")) {
        PlayerPrefs::SetInt("ticketTcount", kSend);
    } else if (PlayerPrefs::GetInt("ticketTcount", 0) > kSend) {
        PlayerPrefs::SetInt("ticketTcount", kSend);
    }
}

// The plain timer and counter pairs from here on share one pattern: Get copies the preference into
// the member, with 0 for a missing key, and Set writes the member back. A changed member is lost
// at the next start unless its Set method runs.
void NewCompositeManager::GetDoubleCoinsTimer() {
    doubleCoinsTimer = PlayerPrefs::GetLong("doubleCoinsTimer", 0);
}

void NewCompositeManager::SetDoubleCoinsTimer() {
    PlayerPrefs::SetLong("doubleCoinsTimer", doubleCoinsTimer);
}

// The key differs from the member's name and must stay as it is, or saved timers would no longer
// be found.
void NewCompositeManager::GetAutoCompositeTimer() {
    autoCompositeTimer = PlayerPrefs::GetLong("autoCoinsComposite", 0);
}

void NewCompositeManager::SetAutoCompositeTimer() {
    PlayerPrefs::SetLong("autoCoinsComposite", autoCompositeTimer);
}

void NewCompositeManager::GetExpressShowTimer() {
    expressShowTimer = PlayerPrefs::GetLong("expressShowTimer", 0);
}

void NewCompositeManager::SetExpressShowTimer() {
    PlayerPrefs::SetLong("expressShowTimer", expressShowTimer);
}

void NewCompositeManager::GetShopFreeTimer() {
    shopFreeTimer = PlayerPrefs::GetLong("shopFreeTimer", 0);
}

void NewCompositeManager::SetShopFreeTimer() {
    PlayerPrefs::SetLong("shopFreeTimer", shopFreeTimer);
}

void NewCompositeManager::GetUpCoinsPriceCount() {
    UpCoinsPriceCount = PlayerPrefs::GetInt("UpCoinsPriceCount", 0);
}

void NewCompositeManager::SetUpCoinsPriceCount() {
    PlayerPrefs::SetInt("UpCoinsPriceCount", UpCoinsPriceCount);
}

void NewCompositeManager::GetBuyCompositeAllCount() {
    buyCompositeAllCount = PlayerPrefs::GetInt("buyCompositeAllCount", 0);
}

void NewCompositeManager::SetBuyCompositeAllCount() {
    PlayerPrefs::SetInt("buyCompositeAllCount", buyCompositeAllCount);
}

void NewCompositeManager::GetOutlineTime() {
    outlineTime = PlayerPrefs::GetLong("outlineTime", 0);
}

void NewCompositeManager::SetOutlineTime() {
    PlayerPrefs::SetLong("outlineTime", outlineTime);
}

void NewCompositeManager::GetShopAdClickTimer() {
    shopAdClickTimer = PlayerPrefs::GetLong("shopAdClickTimer", 0);
}

void NewCompositeManager::SetShopAdClickTimer() {
    PlayerPrefs::SetLong("shopAdClickTimer", shopAdClickTimer);
}

void NewCompositeManager::GetShopFYTcountDown() {
    shopFYTcountDown = PlayerPrefs::GetLong("shopFYTcountDown", 0);
}

void NewCompositeManager::SetShopFYTcountDown() {
    PlayerPrefs::SetLong("shopFYTcountDown", shopFYTcountDown);
}

void NewCompositeManager::GetSkipCount() {
    skipCount = PlayerPrefs::GetInt("skipCount", 0);
}

void NewCompositeManager::SetSkipCount() {
    PlayerPrefs::SetInt("skipCount", skipCount);
}

void NewCompositeManager::GetADCOUNT() {
    adCount_ = PlayerPrefs::GetInt("ADCOUNT", 0);
}

void NewCompositeManager::GetInGameTime() {
    inGameTime = PlayerPrefs::GetLong("inGameTime", 0);
}

void NewCompositeManager::SetInGameTime() {
    PlayerPrefs::SetLong("inGameTime", inGameTime);
}

// Counts a purchase and moves the price step on when the count reaches the next threshold, by at
// most one step per purchase. With the default steps, starting from zero, the first purchase
// reaches 1 and sets UpCoinsPriceCount to 1, the second reaches 2 and sets 2, and after the fifth
// the step stays at 5.
void NewCompositeManager::AddBuyCompositeAllCount() {
    ++buyCompositeAllCount;
    SetBuyCompositeAllCount();
    static constexpr std::array<int32_t, 5> kDefaultSteps{1, 2, 3, 4, 5};
    const Utils* utils = Utils::Instance();
    const std::array<int32_t, 5>& steps = utils != nullptr ? utils->BuyCountUpCoinsAry : kDefaultSteps;
    // The step was loaded from PlayerPrefs, so it is checked before it serves as a subscript. Past
    // the last threshold purchases are still counted but the step no longer moves.
    if (UpCoinsPriceCount < 0 || static_cast<size_t>(UpCoinsPriceCount) >= steps.size()) return;
    if (buyCompositeAllCount < steps[static_cast<size_t>(UpCoinsPriceCount)]) return;
    ++UpCoinsPriceCount;
    SetUpCoinsPriceCount();
    if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) panel->UpdateCoinsShow();
}

// The lowest free cell number wins. Unset cells are skipped, so a manager without a board counts
// as full and SpawnItem places nothing.
NewCompositeItem* NewCompositeManager::FirstEmptyItem() const {
    for (NewCompositeItem* cell : Cells()) {
        if (cell != nullptr && cell->ItemIsIdle()) return cell;
    }
    return nullptr;
}

// Hands back the free cell along with the answer; item is null exactly when the result is true.
bool NewCompositeManager::IsFullGrid(NewCompositeItem*& item) const {
    item = FirstEmptyItem();
    return item == nullptr;
}

bool NewCompositeManager::IsFullGrid() const {
    return FirstEmptyItem() == nullptr;
}

// Amounts are digit strings, so CoinUnit compares them; a balance equal to the price is enough.
// Nothing is taken here, the caller pays.
bool NewCompositeManager::IsEnoughCoins(const std::string& str, bool isShowNoCoinPanel) {
    if (CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount, str) >= 0) return true;
    if (isShowNoCoinPanel) {
        UIBase* panel =
            ABUIManagerDepend::m_Instance()->OpenUI("KUI_NoEnoughCoins", false, {}, 1.0f, true, {});
        // The cast gives null both when no panel came back and when it is of another class.
        if (auto* noCoins = dynamic_cast<KUI_NoEnoughCoins*>(panel)) noCoins->ShowHideNoCoinPanel(true, {});
    }
    return false;
}

// Places a new card in the first free cell and takes its price. Room is checked before coins, so a
// full board costs nothing, and false means neither card nor payment. An empty price makes the
// card free.
bool NewCompositeManager::SpawnItem(const std::string& price, NewCompositeType fixedType, int32_t fixedLvel) {
    NewCompositeItem* item = nullptr;
    if (IsFullGrid(item)) {
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        if (!panels->CheckIsActive("KUI_HintPanel"))
            panels->OpenUI("KUI_HintPanel", true, {}, 1.0f, true, {});
        const TutorialManager* tutorial = TutorialManager::m_Instance();
        // The panel's movement is kept for a full board with no merge left, and during the
        // tutorial it waits until step 7.
        if (!IsCanCompound() && (!tutorial->isTutorial || tutorial->mCurtTutorialStep >= 7)) {
            if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) panel->MoveDotween();
        }
        return false;
    }
    if (!price.empty()) {
        if (!IsEnoughCoins(price, true)) return false;
        if (UI_CompositePanel* counter = UIManager::m_Instance()->UI_CompositePanel) {
            counter->ChangeCompositePanelCoins(price, false, true);
        } else {
            // No coin counter (no home panel): the price is still taken.
            PlayerDate::ChangeCoinCount(price, false, false, false);
        }
    }
    // None and -1 stand for no choice: with both, the new card is a Guner of level 3.
    const NewCompositeType type = fixedType == NewCompositeType::None ? NewCompositeType::Guner : fixedType;
    const int32_t level = fixedLvel == -1 ? 3 : fixedLvel;
    item->SystemSpawnItem(type, level);
    return true;
}

// Tells whether two cards could still merge. Each pair is looked at once, since k starts after i.
// Busy cards count too, as isUsing is not tested.
bool NewCompositeManager::IsCanCompound() const {
    const std::array<NewCompositeItem*, kCellCount> cells = Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        const NewCompositeItem* a = cells[i];
        if (a == nullptr || a->ItemIsIdle() || a->ItemLevel() >= kMaxLevel) continue;
        for (size_t k = i + 1; k < cells.size(); ++k) {
            // An empty cell cannot match here, because the first card of the pair is known to have
            // a type.
            const NewCompositeItem* b = cells[k];
            if (b != nullptr && b->ItemCompositeType() == a->ItemCompositeType() &&
                b->ItemLevel() == a->ItemLevel())
                return true;
        }
    }
    return false;
}

// Equal cards below level 150 merge; other pairs trade places, two equal cards of level 150
// included.
void NewCompositeManager::Composite2Items(NewCompositeItem* originItem, NewCompositeItem* targetItem) {
    if (originItem == nullptr || targetItem == nullptr) return;
    if (originItem->ItemCompositeType() == targetItem->ItemCompositeType() &&
        originItem->ItemLevel() == targetItem->ItemLevel() && originItem->ItemLevel() < kMaxLevel) {
        CompositeItem(originItem, targetItem, false);
    } else {
        ExchangeItem(originItem, targetItem);
    }
}

// Merges origin into target without testing that they match, which Composite2Items does before it
// calls this. Both cards are busy from the start, so they earn nothing and the overlap search
// passes them over while the animation runs.
void NewCompositeManager::CompositeItem(NewCompositeItem* originItem, NewCompositeItem* targetItem,
                                        bool isAuto) {
    if (originItem == nullptr || targetItem == nullptr) return;
    originItem->isUsing = true;
    targetItem->isUsing = true;
    // The origin's slot goes last so the moving card draws on top.
    if (Transform* slot = targetItem->GetTransform()->Parent()) slot->SetAsLastSibling();
    if (Transform* slot = originItem->GetTransform()->Parent()) slot->SetAsLastSibling();
    const Ref<NewCompositeItem> origin(originItem);
    const Ref<NewCompositeItem> target(targetItem);
    // The cells are held by Ref and tested, as either may be gone when the animation calls back.
    CompositeAnim(originItem, targetItem, isAuto, [origin, target] {
        if (!origin || !target) return;
        // Two level-4 cards give level 5. The level is read before ResetInfo sets it to 0, and the
        // save comes last so that the stored board has one merged card and one empty cell.
        const int32_t level = std::min(origin->ItemLevel() + 1, kMaxLevel);
        // Passing true keeps the target busy until the end of the merge animation.
        target->Init(target->ItemCompositeType(), level, true);
        origin->ResetInfo();
        NewCompositeManager::m_Instance()->SetAllItemToLocal();
    });
    GameModeManager::m_Instance()->PlayAudio("soure_kapaizuhe", MainCameraPosition(), false, false, 1.0f);
}

void NewCompositeManager::CompositeAnim(NewCompositeItem* originItem, NewCompositeItem* targetItem,
                                        bool isAuto, std::function<void()> callBack) {
    AnimationControl* animations = AnimationControl::Instance();
    if (animations == nullptr) {
        // No tween host (battle scene, tests): the merge lands at once and its end runs as the pulse's would.
        Log::Warning("NewCompositeManager: no AnimationControl; the merge completes without its animation");
        // The callback has to run first: it gives the target the new level that
        // JudgeItemWithShowItem compares with the army level. isUsing is cleared before that
        // comparison, so a flight it starts can mark the card busy again.
        if (callBack) callBack();
        if (targetItem == nullptr) return;
        targetItem->isUsing = false;
        if (isCanAutoComposite) JudgeAutoCompositeAgain();
        JudgeItemWithShowItem(targetItem, -1);
        return;
    }
    // Both items must be set on this path, since the origin is dereferenced here.
    animations->CompositeAnim(originItem->GetTransform(), targetItem, isAuto, std::move(callBack));
}

// Swaps the contents, not the cells. The origin's card is copied first because the first Init
// overwrites it. The Init calls also put both cards back in their slots and end a hold. Storing
// the board is left to the caller.
void NewCompositeManager::ExchangeItem(NewCompositeItem* originItem, NewCompositeItem* targetItem) {
    if (originItem == nullptr || targetItem == nullptr) return;
    const NewCompositeType originType = originItem->ItemCompositeType();
    const int32_t originLevel = originItem->ItemLevel();
    originItem->Init(targetItem->ItemCompositeType(), targetItem->ItemLevel(), false);
    targetItem->Init(originType, originLevel, false);
}

bool NewCompositeManager::IsFullLevel(int32_t level) {
    return level >= kMaxLevel;
}

// Strictly greater: with army level 5, level 6 is beyond and 5 is not. Types and levels out of
// range answer false, which lets SetItemLevel pass its type unchecked and use it as a subscript
// after a true.
bool NewCompositeManager::IsBeyondItemMaxLevel(int32_t type, int32_t level) const {
    if (level < 0 || level > kMaxLevel || type < 0 || type >= kTypeCount) return false;
    return itemMaxLevelAry[static_cast<size_t>(type)] < level;
}

// Decides what a card does after spawning or merging. With army level 5, a level-4 card stays, a
// level-5 card is used up and makes the army 6, and a level-8 card swaps, leaving the army at 8
// and the card at 5. An argument of -1 means the current army level; SystemSpawnItem passes the
// one from before its Init.
void NewCompositeManager::JudgeItemWithShowItem(NewCompositeItem* item, int32_t _maxLevel) {
    if (item == nullptr) return;
    const int32_t type = static_cast<int32_t>(item->ItemCompositeType());
    if (type < 0 || type >= kTypeCount) {
        Log::Warning("类型或者等级错误 " + std::to_string(type));
        return;
    }
    const int32_t armyLevel = _maxLevel == -1 ? itemMaxLevelAry[static_cast<size_t>(type)] : _maxLevel;
    const int32_t level = item->ItemLevel();
    if (level < armyLevel) return;
    // A level-150 card at the army level has nowhere to go and stays where it is, still held if held.
    if (level == armyLevel && level >= kMaxLevel) return;

    const UI_ItemShow* tiles = UIManager::m_Instance()->UI_ItemShow;
    const CompositeShowItem* tile = tiles != nullptr ? tiles->Tile(item->ItemCompositeType()) : nullptr;
    // A missing tile counts as refusing too; FlyToShowItemByType then still changes the levels,
    // without movement.
    const bool tileRefuses = tile == nullptr || tile->isItemFlyTo;
    SliderJudgeItem* handler = item->JudgeItem();
    // A card under the finger is let go first, so that the drag does not go on while the card
    // flies.
    if (handler != nullptr && handler->isSelect) {
        isPointDown = false;
        handler->isSelect = false;
        item->isUsing = true;
        handler->ChangeLineShow(false);
        // The tile refuses the flight: the card goes home instead of staying busy under the finger.
        if (tileRefuses) item->RestoreItem();
    }

    if (level == armyLevel) {
        item->FlyToShowItemByType(false);
        // Built after the flight has started, because that call raises the level in the array at
        // once. Army levels 6, 4, 3 and 2 with play level 12 give "6_4_3_2_12".
        const std::string label =
            std::to_string(itemMaxLevelAry[0]) + "_" + std::to_string(itemMaxLevelAry[1]) + "_" +
            std::to_string(itemMaxLevelAry[2]) + "_" + std::to_string(itemMaxLevelAry[3]) + "_" +
            std::to_string(PlayerDate::mPlayLevel);
        if (SDKManager* hub = SDKManager::Instance()) {
            hub->CustomEvent("ArmyLevel", label);
            hub->GALevelevent("ArmyLevel", label);
        }
        return;
    }
    item->FlyToShowItemByType(true);
}

// Lifts the shop level to three below the army level once the gap is wider than that. With shop
// level 1, army level 4 changes nothing, since 4 - 1 is 3, and army level 5 gives shop level 2.
// The rule reads the army level from the array, so level must already be stored there.
void NewCompositeManager::JudgeUpdateShopLevel(int32_t type, int32_t level) {
    if (!IsUpShopLevelRule(type)) return;
    shopItemLevelAry[static_cast<size_t>(type)] = level - 3;
    SetShopItemLevel();
}

// shopItemLevelAry is a vector whose size is not fixed, so it is checked along with the type.
bool NewCompositeManager::IsUpShopLevelRule(int32_t type) const {
    if (type < 0 || type >= kTypeCount || static_cast<size_t>(type) >= shopItemLevelAry.size()) return false;
    return itemMaxLevelAry[static_cast<size_t>(type)] - shopItemLevelAry[static_cast<size_t>(type)] > 3;
}

// The bins are asked before the cells, so a card over both goes to the bin. Null with isRecycle
// true means a bin, null with false means neither bin nor cell.
NewCompositeItem* NewCompositeManager::SelectEnterGrid(bool& isRecycle) const {
    isRecycle = false;
    for (const Ref<SlideJudgeRecycle>& bin : itemRecycleAry) {
        if (bin && bin->isEnterItem) {
            isRecycle = true;
            return nullptr;
        }
    }
    for (NewCompositeItem* cell : Cells()) {
        const SliderJudgeItem* handler = cell != nullptr ? cell->JudgeItem() : nullptr;
        if (handler != nullptr && handler->isEnterItem) return cell;
    }
    return nullptr;
}

// Expects one held card at a time; if several handlers were selected, the first in cell order
// would be returned.
NewCompositeItem* NewCompositeManager::SelectedGrid() const {
    for (NewCompositeItem* cell : Cells()) {
        const SliderJudgeItem* handler = cell != nullptr ? cell->JudgeItem() : nullptr;
        if (handler != nullptr && handler->isSelect) return cell;
    }
    return nullptr;
}

bool NewCompositeManager::IsHasSelect() const {
    return SelectedGrid() != nullptr;
}

// The list is replaced, not extended, and contains compositeItem itself when that is on the board.
// For an empty item it collects the empty cells.
void NewCompositeManager::GetAllItemCondition(NewCompositeItem* compositeItem,
                                              std::vector<Ref<NewCompositeItem>>& lists) const {
    lists.clear();
    if (compositeItem == nullptr) return;
    for (NewCompositeItem* cell : Cells()) {
        if (cell != nullptr && cell->ItemLevel() == compositeItem->ItemLevel() &&
            cell->ItemCompositeType() == compositeItem->ItemCompositeType()) {
            lists.emplace_back(cell);
        }
    }
}

// Returns the first match in cell order, not the one with the largest overlap. rectTransform is
// filled by Init, so a cell that has not been initialised is skipped, as are busy ones. Type and
// level are compared before the geometry, so the result suits a merge through Composite2Items.
NewCompositeItem* NewCompositeManager::GetCompositeItemByOverlaps(NewCompositeItem* item) const {
    if (item == nullptr || item->isUsing || !item->rectTransform) return nullptr;
    for (NewCompositeItem* cell : Cells()) {
        if (cell == nullptr || cell == item || cell->isUsing || !cell->rectTransform) continue;
        if (cell->ItemCompositeType() != item->ItemCompositeType() || cell->ItemLevel() != item->ItemLevel())
            continue;
        if (MyIsRectTransformOverlap(item->rectTransform.Get(), cell->rectTransform.Get())) return cell;
    }
    return nullptr;
}

// Sends a held card home and ends the drag. The card is looked up before RestoreItem, since that
// clears isSelect, the flag SelectedGrid searches by. Without a held card nothing changes,
// isPointDown included.
void NewCompositeManager::SelectItemReback() {
    NewCompositeItem* held = SelectedGrid();
    if (held == nullptr) return;
    SliderJudgeItem* handler = held->JudgeItem();
    held->RestoreItem();
    if (handler != nullptr) {
        handler->ChangeLineShow(false);
        handler->isSelect = false;
    }
    isPointDown = false;
    held->isUsing = false;
}
