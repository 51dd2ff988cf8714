// The results screen's reward chests on GameManager: the draw of a screen's contents, the skin placed
// in the first chest opened on the skin level, and the payment of the opened chests, plain or doubled.
#include <algorithm>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/interface/EndBoxType.h"
#include "battle/interface/KUI_EndPanel.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/SkinManager.h"
#include "meta/VitManager.h"

using namespace engine;

namespace {

// An empty list holds nothing, so the first drawn chest passes every once-per-screen test unless
// the caller's fixed first content is already in the list.
bool Holds(const std::vector<EndBoxType>& list, std::initializer_list<EndBoxType> types) {
    return std::any_of(list.begin(), list.end(), [&](EndBoxType held) {
        return std::find(types.begin(), types.end(), held) != types.end();
    });
}

// Without a camera the sound is placed at the origin, so callers need no check of their own.
Vector3 MainCameraPos() {
    const CameraAnimatior* camera = CameraAnimatior::Instance();
    return camera != nullptr && camera->MainCameraObj ? camera->MainCameraObj->GetTransform()->Position()
                                                      : Vector3::Zero();
}

}  // namespace

// Openings of the previous screen that were not paid yet are dropped here, since the opened list
// is cleared before the new draw.
void GameManager::InfoBoxList(EndBoxType first) {
    onclickEndboxList.clear();
    EndBoxList = GetBoxList(first);
}

std::vector<EndBoxType> GameManager::GetBoxList(EndBoxType first) {
    std::vector<EndBoxType> list;
    for (int32_t i = 0; i < BoxNumber; ++i) {
        if (i == 0 && first != EndBoxType::None) {
            list.push_back(first);
            continue;
        }
        // The list is handed over as it grows, which is how a content limited to one per screen
        // sees the chests before it. A fixed first content counts towards those limits too.
        list.push_back(GetEndBoxType(list, Random::Range(0, 100)));
    }
    return list;
}

// Walks fixed bands of the draw value. A band whose condition fails returns nothing and falls
// through to a fresh draw, so locked or used-up contents pass their share on to the bands still
// open.
EndBoxType GameManager::GetEndBoxType(const std::vector<EndBoxType>& list, int32_t num) {
    using T = EndBoxType;
    const int32_t rate = mEndBoxAddDiamondRate;
    const int32_t level = PlayerDate::mPlayLevel;
    const auto& lock = PlayerDate::mGameCreteLockList;
    // The two promotions share one limit: either of them in the list rules out both. The flags can
    // be computed before the loop because the list does not change while drawing.
    const bool promotion = !CheckArmyLevelMax() && !Holds(list, {T::OneCorpsPromote, T::ThreeCorpsPromote}) &&
                           level >= lock[3] + 2;
    const bool units = !Holds(list, {T::openingTenyongshi, T::openingTenGongjian, T::openingFivefashi});
    // The band from the gem rate to 47 always succeeds, so the loop ends.
    for (;;) {
        // On level 1 the value is pinned to 5, which with the default gem rate of 2 lands in the
        // single-gold band, so such a drawn chest is always OneGoid.
        if (level == 1) num = 5;
        if (num < rate) {
            if (!Holds(list, {T::Diamond})) {
                // The gem amount is drawn together with the chest and kept in a single field until
                // payment. One field is enough because a second gem chest is refused on the same
                // screen.
                mEndBoxAddDiamondCount = Random::Range(3, 6);
                return T::Diamond;
            }
            // The new value starts at the rate, so a refused gem draw cannot fall into the gem
            // band again.
            num = Random::Range(rate, 100);
            continue;
        }
        if (num <= 47) return T::OneGoid;
        if (num <= 67) {
            if (level >= PlayerDate::mUnLockSkinLevel - 1 && !Holds(list, {T::SkinDebris}))
                return T::SkinDebris;
        } else if (num <= 70) {
            return T::TwoGoid;
        } else if (num <= 75) {
            if (level > 1) return T::Vit;
        } else if (num <= 77) {
            if (!Holds(list, {T::ThreeGoid, T::FiveGoid})) return T::ThreeGoid;
        } else if (num <= 80) {
            if (promotion) return T::OneCorpsPromote;
        } else if (num <= 83) {
            return T::OneGoid;
        } else if (num <= 86) {
            if (!Holds(list, {T::SuperSoldier}) && level >= lock[3] + 1) return T::SuperSoldier;
        } else if (num <= 90) {
            if (units && level >= lock[1] + 1) return T::openingTenyongshi;
        } else if (num <= 94) {
            if (units && level >= lock[2] + 1) return T::openingTenGongjian;
        } else if (num <= 98) {
            if (units && level >= lock[3] + 1) return T::openingFivefashi;
        } else if (promotion) {
            return T::ThreeCorpsPromote;
        }
        num = Random::Range(0, 100);
    }
}

void GameManager::GetBoxId(int32_t boxId) {
    if (boxId < 0 || static_cast<size_t>(boxId) >= EndBoxList.size()) {
        Log::Warning("GameManager: chest " + std::to_string(boxId) + " opened, but the screen has " +
                     std::to_string(EndBoxList.size()) + " chests");
        return;
    }
    // Checked before the chest is recorded, so an empty opened list means this is the screen's
    // first opening. Later openings leave the contents as drawn.
    if (PlayerDate::mPlayLevel == PlayerDate::mUnLockSkinLevel &&
        SkinManager::m_Instance()->GetSkinItemState(0, 1) != SkinManager::eUnLock &&
        onclickEndboxList.empty())
        ChangeEndBoxListIndexBySkin(boxId);
    // The content is read after the skin swap, so the opened chest is recorded as Skin and not as
    // what was drawn for it.
    onclickEndboxList.push_back(EndBoxList[static_cast<size_t>(boxId)]);
}

// Relies on the range check in GetBoxId. With chest 4 opened, chest 0 takes over what chest 4 held
// and chest 4 becomes Skin; chest 0's former content is gone. For chest 0 the first line changes
// nothing.
void GameManager::ChangeEndBoxListIndexBySkin(int32_t boxId) {
    EndBoxList[0] = EndBoxList[static_cast<size_t>(boxId)];
    EndBoxList[static_cast<size_t>(boxId)] = EndBoxType::Skin;
}

// Both go together: the flag lets GetEndGold add, and the sum continues from its old value until
// it is zeroed here.
void GameManager::ClearIsShowCoins() {
    IsShowCoins = false;
    endFiveGameCoin = 0;
}

int32_t GameManager::GetAllCoins() {
    // Must be set before the loop, because GetEndGold ignores gold while the flag is off.
    IsShowCoins = true;
    // Only gold chests go through the payment here; the others would otherwise be paid while
    // merely totalling coins.
    for (const EndBoxType type : onclickEndboxList)
        if (GoldMultiple(type) > 0) EndGameBuffCallBreak(type);
    return endFiveGameCoin;
}

void GameManager::allCallBeak() {
    for (const EndBoxType type : onclickEndboxList)
        EndGameBuffCallBreak(type);
    // Coins and stamina are settled after the loop because the chests only add to running sums.
    // Clearing the list last keeps a second call from paying the same chests again.
    allGetEndGoid();
    SetVit();
    onclickEndboxList.clear();
}

void GameManager::allvideoCallBeak() {
    for (const EndBoxType type : onclickEndboxList)
        EndGameBuffvideoCallBreak(type);
    allGetEndGoid();
    SetVit();
    onclickEndboxList.clear();
}

void GameManager::EndGameBuffCallBreak(EndBoxType type) {
    PayChest(type, 1);
}

void GameManager::EndGameBuffvideoCallBreak(EndBoxType type) {
    PayChest(type, 2);
}

void GameManager::PayChest(EndBoxType type, int32_t times) {
    using T = EndBoxType;
    switch (type) {
        case T::OneGoid:
        case T::TwoGoid:
        case T::ThreeGoid:
            // Only summed here: the results screen flies and credits the total.
            GetEndGold(GoldNumber * GoldMultiple(type) * times);
            return;
        case T::Vit:
            // Collected here and stored by SetVit, so several stamina chests end up in one write.
            endGameVit += VitNumber * times;
            return;
        case T::SuperSoldier:
            GetSuperSolider(times);
            return;
        case T::OneCorpsPromote:
            Promote(1 * times);
            return;
        case T::ThreeCorpsPromote:
            // Two levels, or four when doubled, whatever the number in the content's name
            // suggests.
            Promote(2 * times);
            return;
        case T::openingTenGongjian:
            GetEndArcher(times);
            return;
        case T::openingTenyongshi:
            GetEndSoldier(times);
            return;
        case T::openingFivefashi:
            GetEndMage(times);
            return;
        case T::Diamond:
            // With 4 gems drawn, the plain payment gives 4 and the doubled one 8.
            PlayerDate::ChangeDiamondCount(std::to_string(mEndBoxAddDiamondCount * times), true);
            return;
        case T::Skin:
            // A skin is owned or not, so doubling has no effect on it.
            SkinManager::m_Instance()->SaveEndBoxSkinItemState();
            return;
        case T::SkinDebris:
            // Saved with the payment: kept in memory only, the fragments were lost when the game ended
            // before the extension record's next write.
            PlayerDate::extenSaveData.TotalSkinFragment.Number += 2 * times;
            PlayerDate::SaveExtenSaveData();
            return;
        default:
            Log::Warning("GameManager: a chest of content " + std::to_string(static_cast<int32_t>(type)) +
                         " pays nothing");
            return;
    }
}

void GameManager::Promote(int32_t amount) {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    // PromoteId is public and used as an index, so it is forced into 0 to 3 first.
    const auto id = static_cast<size_t>(std::clamp(PromoteId, 0, 3));
    const int32_t before = board->itemMaxLevelAry[id];
    // A type already at the highest level while another is not stays there, as the missions' claim does.
    const int32_t after = std::max(before, std::min(before + amount, PlayerDate::mMaxLvl));
    board->itemMaxLevelAry[id] = after;
    board->SetItemMaxLevel();
    IsHeadTrue = true;
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
        home->UIlEVEUpdate();
        // Shows the levels really gained, which is less than the amount when the cap cuts it.
        home->mLevelText = "+" + std::to_string(after - before);
        // One picture per 15 levels: level 44 gives 2, level 74 gives 4, and 75 or more stays at
        // 5. Type 0 has a single picture.
        const int32_t picture = id == 0 ? 0 : (after < 75 ? after / 15 : 5);
        home->mImageSprite(static_cast<int32_t>(id), picture);
    }
}

void GameManager::GetEndGold(int32_t goldNum) {
    if (IsShowCoins) endFiveGameCoin += goldNum * KUI_EndPanel::mEndBaseCoinCount();
}

void GameManager::allGetEndGoid() {
    // Only the flying coins depend on the results screen; the sound plays either way.
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_EndPanel")) {
        if (KUI_EndPanel* results = KUI_EndPanel::Current()) results->FlyCoins();
    }
    GameModeManager::m_Instance()->PlayAudio("soure_daliangjinbi", MainCameraPos(), true, false, 1.0f);
}

void GameManager::SetVit() {
    VitManager* vit = VitManager::m_Instance();
    const int32_t current = vit->CurrentPlayerVit();
    const int32_t won = current + endGameVit;
    // With a maximum of 20, holding 18 and winning 5 stores 20, and the surplus is lost.
    PlayerPrefs::SetInt("currentVit", won < vit->MaxVit ? won : vit->MaxVit);
    vit->CurrentPlayerVit(PlayerPrefs::GetInt("currentVit"));
    if (auto* bar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn"))
        bar->ShowVitText();
    // Zeroed once stored, so the next payment does not add the same stamina again.
    endGameVit = 0;
}

// This and the three setters below overwrite their key, so bonuses do not add up: the last payment
// decides the value.
void GameManager::GetSuperSolider(int32_t value) {
    PlayerPrefs::SetInt("SuperBuff", value);
}

void GameManager::GetEndArcher(int32_t value) {
    PlayerPrefs::SetInt("ArcherBuff", value);
}

void GameManager::GetEndSoldier(int32_t value) {
    PlayerPrefs::SetInt("SoldierBuff", value);
}

void GameManager::GetEndMage(int32_t value) {
    PlayerPrefs::SetInt("MageBuff", value);
}

// Used by the draw to stop offering promotions; one type below the top level is enough to keep
// them available.
bool GameManager::CheckArmyLevelMax() const {
    const auto& levels = NewCompositeManager::m_Instance()->itemMaxLevelAry;
    return std::all_of(levels.begin(), levels.end(),
                       [](int32_t level) { return level >= PlayerDate::mMaxLvl; });
}
