#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DateTime.h"
#include "meta/BoxItem.h"

// The drawing of the blind box: three cards by a weighted rarity roll, a "new skin" chance with a
// guarantee on every ninth drawing that reaches it, and a daily jackpot gold skin. It reads skin
// ownership from SkinManager and keeps its counters in PlayerDate::extenSaveData.
class RandomBox {
public:
    // Percent chances of a skin by its rarity class (green, blue, purple, gold).
    static constexpr float greenSkinChance = 71.0f;
    static constexpr float buleSkinChance = 28.3f;
    static constexpr float purpleSkinChance = 0.5f;
    static constexpr float goldSkinChance = 0.2f;
    static constexpr float kNewSkinChance = 12.5f;
    // The drawing count at which the next new-skin roll is sure to succeed.
    static constexpr int32_t kGuaranteeAt = 8;

    // The draw chance of a skin index by its rarity class.
    static float GetSkinDropChance(int32_t skin);
    // Whether the jackpot is due again: another calendar day than the last draw.
    static bool CheckNeedJackpot(const engine::DateTime& last, const engine::DateTime& now);

    // Draws three cards into `items` (grown to three when shorter), each priced at the current tier.
    void Draw(std::vector<BoxItem>& items);
    // A skin the unit already has (owned or on trial) by the rarity roll; the last one it has, or 0.
    int32_t RandomRepeatSkin(int32_t unit) const;
    // A locked (or trialled) non-gold skin by the rarity roll; changes unit while the unit has none.
    int32_t RandomNewSkin(int32_t& unit) const;
    // Draws today's jackpot gold skin when due; false when no jackpot is to be shown (every skin
    // unlocked, or none was ever drawn).
    bool RandomJackpot(const engine::DateTime& now);

    // The new-skin chance of the card drawn last (100 on the guarantee).
    float newSkinChance = kNewSkinChance;
    // Whether the counters are written through to storage after each change (off in benchmarks).
    bool saveRecords = true;

private:
    void Save() const;
};
