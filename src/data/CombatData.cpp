/*
 * Holds the default balance values and applies the JSON override to them, to BattleConfig and to
 * the level table identifier. Two tables pair each member name with a field and its allowed range;
 * one template walks either table, so the reading and checking rules are the same for both owners.
 * LevelDataInfo chooses between defaults and override, and falls back to the defaults when the
 * override leaves eSoldierAttPercent at 0. The override is applied in place, member by member, so
 * a rejected member does not undo the ones before it. The dialog texts it brings are later turned
 * into two flags, which are computed once and then kept.
 */
#include "data/CombatData.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "data/BattleConfig.h"
#include "data/LevelMessage.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/json/JsonNesting.h"
#include "meta/VitManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// A value of the override: its member name, where it goes, and the range a sane value lies in.
template <class Owner>
struct OverrideValue {
    // The JSON member name; the macros below make it from the field name, so renaming a field also
    // renames the member that the override must supply.
    const char* name;
    // A pointer to member, so one constant table serves whichever object is passed in; only float
    // fields fit.
    float Owner::*field;
    // Read by GetOrvelLevelInfo alone; an override member that is rejected keeps the current
    // value, not this one.
    float defaultValue;
    // Both bounds are inclusive, and a value outside them is refused rather than clamped.
    float min;
    float max;
};

// The CombatData values, in the override's member order, with their built-in defaults. Only
// eSoldierAttPercent is read by the game; the range only keeps absurd texts out.
constexpr float kValueMin = -1.0e6f;
constexpr float kValueMax = 1.0e6f;
#define LANEKEEP_COMBAT_VALUE(name, value) \
    { #name, &CombatData::name, value, kValueMin, kValueMax }
// These defaults repeat the initialisers in the class. Change both together, or a value will
// differ depending on whether GetOrvelLevelInfo has run.
constexpr OverrideValue<CombatData> kCombatValues[] = {
    LANEKEEP_COMBAT_VALUE(eSoldierAttPercent, 2.05f),
    LANEKEEP_COMBAT_VALUE(eSoldierAttBase, 15.0f),
    LANEKEEP_COMBAT_VALUE(eSoldierSpeedPercent, 0.4f),
    LANEKEEP_COMBAT_VALUE(eSoldierSpeedBase, 1.15f),
    LANEKEEP_COMBAT_VALUE(eSoldierBloodPercent, 2.6f),
    LANEKEEP_COMBAT_VALUE(eSoldierBloodBase, 100.0f),
    LANEKEEP_COMBAT_VALUE(eArcherAttPercent, 2.3f),
    LANEKEEP_COMBAT_VALUE(eArcherAttBase, 25.0f),
    LANEKEEP_COMBAT_VALUE(eArcherSpeedPercent, 0.35f),
    LANEKEEP_COMBAT_VALUE(eArcherSpeedBase, 1.2f),
    LANEKEEP_COMBAT_VALUE(eArcherHPPercent, 2.5f),
    LANEKEEP_COMBAT_VALUE(eArcherHPBase, 60.0f),
    LANEKEEP_COMBAT_VALUE(eMasterAttPercent, 2.05f),
    LANEKEEP_COMBAT_VALUE(eMasterAttBase, 10.0f),
    LANEKEEP_COMBAT_VALUE(eMasterSpeedPercent, 0.8f),
    LANEKEEP_COMBAT_VALUE(eMasterHPPercent, 2.55f),
    LANEKEEP_COMBAT_VALUE(eMasterHPBase, 120.0f),
    LANEKEEP_COMBAT_VALUE(eOreAttBase, 25.0f),
    LANEKEEP_COMBAT_VALUE(eOreSpeedPercent, 0.9f),
    LANEKEEP_COMBAT_VALUE(eOreSpeedBase, 0.8f),
    LANEKEEP_COMBAT_VALUE(eOreHPPercent, 2.35f),
    LANEKEEP_COMBAT_VALUE(eOreHPBase, 100.0f),
    LANEKEEP_COMBAT_VALUE(wSoldierAttPercent, 2.0f),
    LANEKEEP_COMBAT_VALUE(wSoldierAttBase, 15.0f),
    LANEKEEP_COMBAT_VALUE(wSoldierSpeedPercent, 0.4f),
    LANEKEEP_COMBAT_VALUE(wSoldierSpeedBase, 1.15f),
    LANEKEEP_COMBAT_VALUE(wSoldierBloodPercent, 2.55f),
    LANEKEEP_COMBAT_VALUE(wSoldierBloodBase, 100.0f),
    LANEKEEP_COMBAT_VALUE(wArcherAttPercent, 2.25f),
    LANEKEEP_COMBAT_VALUE(wArcherAttBase, 25.0f),
    LANEKEEP_COMBAT_VALUE(wArcherSpeedPercent, 0.35f),
    LANEKEEP_COMBAT_VALUE(wArcherSpeedBase, 1.2f),
    LANEKEEP_COMBAT_VALUE(wArcherHPPercent, 2.45f),
    LANEKEEP_COMBAT_VALUE(wArcherHPBase, 60.0f),
    LANEKEEP_COMBAT_VALUE(wMasterAttPercent, 2.0f),
    LANEKEEP_COMBAT_VALUE(wMasterAttBase, 10.0f),
    LANEKEEP_COMBAT_VALUE(wMasterSpeedPercent, 0.8f),
    LANEKEEP_COMBAT_VALUE(wMasterHPPercent, 2.5f),
    LANEKEEP_COMBAT_VALUE(wMasterHPBase, 120.0f),
    LANEKEEP_COMBAT_VALUE(wOreAttBase, 25.0f),
    LANEKEEP_COMBAT_VALUE(wOreSpeedPercent, 0.9f),
    LANEKEEP_COMBAT_VALUE(wOreSpeedBase, 0.8f),
    LANEKEEP_COMBAT_VALUE(wOreHPPercent, 2.3f),
    LANEKEEP_COMBAT_VALUE(wOreHPBase, 100.0f),
    LANEKEEP_COMBAT_VALUE(aLevelGrowthIndex, 0.925f),
    LANEKEEP_COMBAT_VALUE(bLevelGrowthIndex, 0.814f),
    LANEKEEP_COMBAT_VALUE(bGrowthSuffixNum, 3.0f),
    LANEKEEP_COMBAT_VALUE(cLevelGrowthIndex, 2.581f),
    LANEKEEP_COMBAT_VALUE(cGrowthSuffixNum, 8.5f),
    LANEKEEP_COMBAT_VALUE(BossBaseAtt, 50.0f),
    LANEKEEP_COMBAT_VALUE(BossBaseSpeed, 1.0f),
    LANEKEEP_COMBAT_VALUE(BossBaseHP, 11000.0f),
    LANEKEEP_COMBAT_VALUE(zFenceHpPercent, 2.6f),
    LANEKEEP_COMBAT_VALUE(zFenceHpSuffixNum, 150.0f),
    LANEKEEP_COMBAT_VALUE(zQaedaPercent, 3.0f),
    LANEKEEP_COMBAT_VALUE(zQaedaPercentSuffixNum, 1200.0f),
};
#undef LANEKEEP_COMBAT_VALUE

// The BattleConfig constants the override replaces. A harm rate below -1 would turn hits into heals;
// stats and rates are not negative; the level band and the base-level offset stay within the army
// levels (150). The default column is unused: BattleConfig keeps its own values.
#define LANEKEEP_BATTLE_VALUE(name, min, max) \
    { #name, &BattleConfig::name, 0.0f, min, max }
// A BattleConfig field that has no entry here cannot be changed by the override. The bounds
// themselves pass, so a harm rate of exactly -1 is accepted.
constexpr OverrideValue<BattleConfig> kBattleValues[] = {
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army1ToArmy1, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army1ToArmy2, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army1ToArmy3, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army2ToArmy1, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army2ToArmy2, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army2ToArmy3, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army3ToArmy1, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army3ToArmy2, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mHarmRate_Army3ToArmy3, -1.0f, 100.0f),
    LANEKEEP_BATTLE_VALUE(mBaseAttack_Army1, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseAttack_Army2, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseAttack_Army3, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseHp_Army1, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseHp_Army2, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseHp_Army3, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mRateMonsterAttack, 0.0f, 1000.0f),
    LANEKEEP_BATTLE_VALUE(mRateMonsterHp, 0.0f, 1000.0f),
    LANEKEEP_BATTLE_VALUE(mRateMonsterLevel, 0.0f, 150.0f),
    LANEKEEP_BATTLE_VALUE(mBaseAttack_Monster1, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseAttack_Monster2, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseAttack_Monster3, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseHp_Monster1, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseHp_Monster2, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mBaseHp_Monster3, 0.0f, 1.0e6f),
    LANEKEEP_BATTLE_VALUE(mMonsterLevelAddByLevel, -150.0f, 150.0f),
};
#undef LANEKEEP_BATTLE_VALUE

// Only logs. The caller passes the field's current value as keeps, so the message shows what stays
// in force.
void Reject(std::string_view member, std::string_view problem, float keeps) {
    Log::Warning("CombatData: override member '" + std::string(member) + "' " + std::string(problem) +
                 "; keeps " + ToText(keeps));
}

// The number of member `name`: a decimal text (the override's form) or a plain JSON number.
std::optional<float> ReadNumber(const nlohmann::json& data, std::string_view name, float min, float max,
                                float keeps) {
    // Returns a value only when the member passes every check below; in each other case the reason
    // is logged and the empty result tells ApplyValues to leave the field alone.
    auto found = data.find(name);
    if (found == data.end()) {
        Reject(name, "is missing", keeps);
        return std::nullopt;
    }
    // Stays empty for any other JSON type, such as true, null or an array, and is then refused by
    // the next check.
    std::optional<float> value;
    if (found->is_string()) {
        value = ParseFloat(found->get_ref<const std::string&>());
    } else if (found->is_number()) {
        value = static_cast<float>(found->get<double>());
    }
    // This must come before the range check: NaN compares false with both bounds and would pass
    // it.
    if (!value || !std::isfinite(*value)) {
        Reject(name, "is not a finite number", keeps);
        return std::nullopt;
    }
    // For example, mRateMonsterHp given as "1500" lies outside 0 to 1000, so the field keeps its
    // present value instead of becoming 1000.
    if (*value < min || *value > max) {
        Reject(name, "is " + ToText(*value) + ", outside " + ToText(min) + " to " + ToText(max), keeps);
        return std::nullopt;
    }
    return value;
}

// Accepts any JSON string, an empty one included; judging the content is left to the caller. A
// number is not converted to text.
std::optional<std::string> ReadText(const nlohmann::json& data, std::string_view name) {
    auto found = data.find(name);
    if (found == data.end() || !found->is_string()) {
        Log::Warning("CombatData: override member '" + std::string(name) + "' is " +
                     (found == data.end() ? "missing" : "not a text") + "; keeps its value");
        return std::nullopt;
    }
    return found->get<std::string>();
}

// Handles each member on its own, so one bad entry does not stop the rest. Callers name Owner
// explicitly, because it cannot be deduced from a plain array passed as a span.
template <class Owner>
void ApplyValues(const nlohmann::json& data, Owner& owner, std::span<const OverrideValue<Owner>> values) {
    for (const OverrideValue<Owner>& value : values) {
        float& field = owner.*value.field;
        if (std::optional<float> number = ReadNumber(data, value.name, value.min, value.max, field)) {
            field = *number;
        }
    }
}

}  // namespace

// When GetNetWorkTime returns true the defaults are set and the override is not looked at.
// Otherwise a non-empty hub text is tried first.
void CombatData::LevelDataInfo() {
    if (VitManager::m_Instance()->GetNetWorkTime()) {
        GetOrvelLevelInfo();
        return;
    }
    SDKManager* hub = SDKManager::Instance();
    if (hub != nullptr && !hub->mChatName.empty()) {
        GetIosLevelInfo();
        // 0 lies inside the allowed range, so ReadNumber accepts it and this test is what catches
        // it. The defaults that then follow reset only this object; BattleConfig values and the
        // level table identifier taken from the same text stay applied.
        if (eSoldierAttPercent != 0.0f) return;
    }
    GetOrvelLevelInfo();
}

// Without a hub the text is empty, which is not a JSON object, so nothing is applied.
void CombatData::GetIosLevelInfo() {
    SDKManager* hub = SDKManager::Instance();
    ApplyOverride(hub != nullptr ? std::string_view(hub->mChatName) : std::string_view());
}

// The nesting check runs ahead of the parser, so a text it refuses is never parsed. After that
// come this object's values, the dialog texts, BattleConfig and last the level table.
void CombatData::ApplyOverride(std::string_view text) {
    if (!CheckJsonNesting(text, "CombatData: the balance override")) return;
    // The false argument turns off exceptions: a malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        Log::Warning("CombatData: the balance override is not a JSON object; nothing applied");
        return;
    }
    ApplyValues<CombatData>(data, *this, kCombatValues);
    if (auto text1 = ReadText(data, "army_dialog")) army_dialog = *text1;
    if (auto text2 = ReadText(data, "screen_dialog")) screen_dialog = *text2;
    // The two logged numbers are the first and last entries of kCombatValues, read after the
    // update, so a rejected member shows its kept value.
    Log::Info("1dialog=" + ToText(eSoldierAttPercent));
    Log::Info("1dialog=" + ToText(zQaedaPercentSuffixNum));

    // A missing BattleConfig costs only the battle constants; the level table identifier below is
    // still handled.
    if (BattleConfig* config = BattleConfig::Instance()) {
        ApplyValues<BattleConfig>(data, *config, kBattleValues);
    } else {
        Log::Error("CombatData: no BattleConfig in the scene; the override's battle constants are dropped");
    }

    std::optional<std::string> tableId = ReadText(data, "mLevelAttackConfigId");
    if (!tableId) return;
    LevelMessage* levels = LevelMessage::m_Instance();
    // Tested before the assignment, so an unusable identifier leaves both the old one and its
    // loaded table in place.
    if (!LevelMessage::IsUsableTableId(*tableId)) {
        Log::Warning("CombatData: override member 'mLevelAttackConfigId' names no level table ('" + *tableId +
                     "'); keeps '" + levels->mLevelAttackConfigId + "'");
        return;
    }
    // UpdateConfigInfo takes no argument, so the identifier has to be stored before the call.
    levels->mLevelAttackConfigId = *tableId;
    levels->UpdateConfigInfo();
}

// Leaves BattleConfig, the level table identifier and dialog flags already computed as they are.
void CombatData::GetOrvelLevelInfo() {
    for (const OverrideValue<CombatData>& value : kCombatValues)
        this->*value.field = value.defaultValue;
    army_dialog.clear();
    screen_dialog.clear();
}

// Until both conditions hold, each call tests them again and returns the initial true, true. Once
// the mark is pushed the result is fixed, and later changes to the dialog texts have no effect.
// For example, "on" and "off" give true, false.
std::array<bool, 2> CombatData::mServerState() {
    if (_initserverstate.empty() && !army_dialog.empty() && screen_dialog != " ") {
        _serverState = ParseDialogData(army_dialog, screen_dialog);
        _initserverstate.push_back(true);
    }
    return _serverState;
}

// The comparison is exact, so "On" or "on " counts as off.
std::array<bool, 2> CombatData::ParseDialogData(const std::string& data1, const std::string& data2) {
    const std::array<bool, 2> flags{data1 == "on", data2 == "on"};
    Log::Info("2dialog=" + ToText(flags[0]) + "/" + ToText(flags[1]));
    return flags;
}
