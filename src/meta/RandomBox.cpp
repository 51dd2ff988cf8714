/*
 * Rolls the three cards of a blind box and picks the daily gold prize, reading skin states from
 * SkinManager and keeping the prize and the repeat counter in PlayerDate::extenSaveData.
 * RandomJackpot chooses the prize; Draw then tries the prize, a new skin and a repeat, in that
 * order, for each card. Units count from 1 while the state lookup takes a page from 0, hence the
 * unit - 1 in the helpers. No code here marks a skin as owned, so cards of one drawing can show
 * the same skin.
 */
#include "meta/RandomBox.h"

#include <cmath>
#include <iterator>
#include <map>

#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "meta/SkinManager.h"

using engine::Random;

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
// A safety stop for the new-skin search: its caller guarantees a locked non-gold skin, so this is only
// reached on corrupted states.
constexpr int32_t kMaxNewSkinRolls = 1'000'000;

// A trial skin (eLimit) does not count as locked, so it can be drawn as a repeat; RandomNewSkin
// accepts it too.
bool IsLocked(int32_t page, int32_t skin) {
    return SkinManager::m_Instance()->GetSkinItemState(page, skin) == SkinManager::eLock;
}

}  // namespace

float RandomBox::GetSkinDropChance(int32_t skin) {
    switch (SkinManager::GetBgIndex(skin)) {
        case 0:
            return greenSkinChance;
        case 1:
            return buleSkinChance;
        case 2:
            return purpleSkinChance;
        // Class 3 and any unexpected class both get the smallest chance.
        default:
            return goldSkinChance;
    }
}

bool RandomBox::CheckNeedJackpot(const engine::DateTime& last, const engine::DateTime& now) {
    // Dates are compared, not elapsed time: 23:59 to 00:01 is due, and so is a clock set back to
    // an earlier day.
    return last.Date() != now.Date();
}

void RandomBox::Save() const {
    if (saveRecords) PlayerDate::SaveExtenSaveData();
}

int32_t RandomBox::RandomRepeatSkin(int32_t unit) const {
    const SkinManager* skins = SkinManager::m_Instance();
    // One roll serves the whole list and the first skin whose chance reaches it wins, so list
    // order matters. A roll of 20 fits green (71) and blue (28.3), 50 fits green alone, and 90
    // fits none and yields the last unlocked skin.
    const float roll = Random::Range(0.0f, 100.0f);
    int32_t fallback = 0;
    for (const int32_t skin : skins->GetSkinStates(unit)) {
        if (IsLocked(unit - 1, skin)) continue;
        fallback = skin;
        if (roll <= GetSkinDropChance(skin)) return skin;
    }
    return fallback;
}

int32_t RandomBox::RandomNewSkin(int32_t& unit) const {
    const SkinManager* skins = SkinManager::m_Instance();
    for (int32_t attempt = 0; attempt < kMaxNewSkinRolls; ++attempt) {
        const float roll = Random::Range(0.0f, 100.0f);
        for (const int32_t skin : skins->GetSkinStates(unit)) {
            const int32_t state = skins->GetSkinItemState(unit - 1, skin);
            const bool candidate = state == SkinManager::eLock || state == SkinManager::eLimit;
            if (candidate && skin < skins->mStartYellowSkinUIId && roll <= GetSkinDropChance(skin))
                return skin;
        }
        // The upper bound is exclusive, giving units 1 to 4. The unit is changed through the
        // reference, so the caller must use it together with the returned skin.
        unit = Random::Range(1, 5);
    }
    engine::Log::Error("blind box: no locked skin found for a new card; a repeat is drawn");
    return RandomRepeatSkin(unit);
}

void RandomBox::Draw(std::vector<BoxItem>& items) {
    SkinManager* skins = SkinManager::m_Instance();
    ExtenSaveData& saved = PlayerDate::extenSaveData;
    // A longer list keeps its extra entries untouched; only the first three are filled.
    if (items.size() < 3) items.resize(3);
    for (size_t i = 0; i < 3; ++i) {
        BoxItem& item = items[i];
        item.Invalid = false;
        item.ItemType = 0;
        int32_t unit = Random::Range(1, 5);
        int32_t skin = 0;
        if (skins->CheckUnlockAll()) {
            skin = RandomRepeatSkin(unit);
            item.NewItem = false;
        } else {
            const float roll1 = Random::Range(0.0f, 100.0f);
            const float chance = GetSkinDropChance(saved.PrizeItemID);
            // Without a drawn prize (unit 0) there is no jackpot card.
            const bool prize = saved.PrizeUnitID >= 1 && saved.PrizeUnitID <= 4;
            // For a gold prize the chance is 0.2: a roll of 0.15 wins it, 0.3 goes on to the
            // new-skin roll.
            if (prize && roll1 <= chance && chance > 0.0f && !saved.AwardReceived) {
                unit = saved.PrizeUnitID;
                skin = saved.PrizeItemID;
                item.NewItem = true;
            } else {
                const float roll2 = Random::Range(0.0f, 100.0f);
                if (saved.repeatCount == kGuaranteeAt) {
                    newSkinChance = 100.0f;
                    // The first card to get here uses up the guarantee, so later cards of this
                    // drawing are back at 12.5. The increment after the loop turns -1 into 0, and
                    // counting up to 8 again makes the ninth drawing the sure one.
                    saved.repeatCount = -1;
                    Save();
                } else {
                    newSkinChance = kNewSkinChance;
                }
                if (!skins->CheckUnlockOtherAll() && newSkinChance > 0.0f && roll2 <= newSkinChance) {
                    // A unit with nothing left to unlock is swapped before the search, which saves
                    // RandomNewSkin failed attempts.
                    if (skins->CheckUnlockAll(unit)) unit = skins->GetUnlockUnit();
                    skin = RandomNewSkin(unit);
                    item.NewItem = true;
                } else {
                    skin = RandomRepeatSkin(unit);
                    item.NewItem = false;
                }
            }
        }
        item.UnitID = unit;
        item.ItemID = skin;
        item.Price = std::floor(UIStringCounter::m_Instance()->BuyBlindBox());
    }
    // Counts drawings, not cards, so it stands outside the loop.
    saved.repeatCount += 1;
    Save();
}

bool RandomBox::RandomJackpot(const engine::DateTime& now) {
    SkinManager* skins = SkinManager::m_Instance();
    ExtenSaveData& saved = PlayerDate::extenSaveData;
    if (skins->CheckUnlockAll()) return false;
    const engine::DateTime last(static_cast<int64_t>(saved.LastPrizeTime) * kTicksPerSecond);
    if (CheckNeedJackpot(last, now) || saved.PrizeUnitID <= 0) {
        // Whole seconds are stored and the division drops the rest: 25,000,000 ticks become 2.
        saved.LastPrizeTime = static_cast<double>(now.Ticks() / kTicksPerSecond);
        const std::map<int32_t, std::vector<int32_t>> gold = skins->GetAllGoldSkin();
        // With no gold skin the old prize stays, but the date has already moved on, so a valid
        // prize is not drawn again until another day.
        if (!gold.empty()) {
            auto unit = gold.begin();
            // The unit is drawn first, then a skin within it, so skins are not equally likely:
            // with two units holding 1 and 3 gold skins, the single one has a chance of 1/2 and
            // the others 1/6 each.
            std::advance(unit, Random::Range(0, static_cast<int32_t>(gold.size())));
            const std::vector<int32_t>& list = unit->second;
            saved.PrizeUnitID = unit->first;
            saved.PrizeItemID =
                list[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(list.size())))];
            // A new day's prize can be won again.
            saved.AwardReceived = false;
        }
        Save();
    }
    return saved.PrizeUnitID >= 1 && saved.PrizeUnitID <= 4;
}
