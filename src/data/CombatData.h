#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Single.h"

// The named balance values with their built-in defaults, and the balance override: a JSON object text
// that the platform delivers to the service hub and that, once at start-up, replaces these values, most
// of BattleConfig's constants and the level table identifier. Only eSoldierAttPercent is read here (an
// override whose value is 0 counts as invalid for these values); the battle reads BattleConfig.
//
// The override comes from outside, so every member is checked: one that is missing, not a finite
// number or outside its sane range keeps its current value and is logged by name; the level table
// identifier is used only when it names a table that exists.
class CombatData : public Single<CombatData> {
public:
    float eSoldierAttPercent = 2.05f;
    float eSoldierAttBase = 15.0f;
    float eSoldierSpeedPercent = 0.4f;
    float eSoldierSpeedBase = 1.15f;
    float eSoldierBloodPercent = 2.6f;
    float eSoldierBloodBase = 100.0f;
    std::string army_dialog;
    std::string screen_dialog;
    float eArcherAttPercent = 2.3f;
    float eArcherAttBase = 25.0f;
    float eArcherSpeedPercent = 0.35f;
    float eArcherSpeedBase = 1.2f;
    float eArcherHPPercent = 2.5f;
    float eArcherHPBase = 60.0f;
    float eMasterAttPercent = 2.05f;
    float eMasterAttBase = 10.0f;
    float eMasterSpeedPercent = 0.8f;
    float eMasterHPPercent = 2.55f;
    float eMasterHPBase = 120.0f;
    float eOreAttBase = 25.0f;
    float eOreSpeedPercent = 0.9f;
    float eOreSpeedBase = 0.8f;
    float eOreHPPercent = 2.35f;
    float eOreHPBase = 100.0f;
    float wSoldierAttPercent = 2.0f;
    float wSoldierAttBase = 15.0f;
    float wSoldierSpeedPercent = 0.4f;
    float wSoldierSpeedBase = 1.15f;
    float wSoldierBloodPercent = 2.55f;
    float wSoldierBloodBase = 100.0f;
    float wArcherAttPercent = 2.25f;
    float wArcherAttBase = 25.0f;
    float wArcherSpeedPercent = 0.35f;
    float wArcherSpeedBase = 1.2f;
    float wArcherHPPercent = 2.45f;
    float wArcherHPBase = 60.0f;
    float wMasterAttPercent = 2.0f;
    float wMasterAttBase = 10.0f;
    float wMasterSpeedPercent = 0.8f;
    float wMasterHPPercent = 2.5f;
    float wMasterHPBase = 120.0f;
    float wOreAttBase = 25.0f;
    float wOreSpeedPercent = 0.9f;
    float wOreSpeedBase = 0.8f;
    float wOreHPPercent = 2.3f;
    float wOreHPBase = 100.0f;
    float aLevelGrowthIndex = 0.925f;
    float bLevelGrowthIndex = 0.814f;
    float bGrowthSuffixNum = 3.0f;
    float cLevelGrowthIndex = 2.581f;
    float cGrowthSuffixNum = 8.5f;
    float BossBaseAtt = 50.0f;
    float BossBaseSpeed = 1.0f;
    float BossBaseHP = 11000.0f;
    float zFenceHpPercent = 2.6f;
    float zFenceHpSuffixNum = 150.0f;
    float zQaedaPercent = 3.0f;
    float zQaedaPercentSuffixNum = 1200.0f;
    std::array<bool, 2> _serverState{true, true};
    // Empty until the dialog flags are computed, then one "computed" mark.
    std::vector<bool> _initserverstate;

    // Called once by the root object at start-up: the built-in defaults while there is no network
    // time or no override text, otherwise the override (with the defaults on top when it is invalid).
    void LevelDataInfo();
    // Applies the override text of the service hub.
    void GetIosLevelInfo();
    // Applies `text` as the override; a text that is not a JSON object changes nothing (logged).
    void ApplyOverride(std::string_view text);
    // Sets the 56 values to their defaults and both dialog texts to the empty text.
    void GetOrvelLevelInfo();

    // The two dialog flags, computed once when army_dialog is set and screen_dialog is not " ";
    // true, true until then.
    std::array<bool, 2> mServerState();
    // Element 0 is true when data1 is "on", element 1 when data2 is "on".
    std::array<bool, 2> ParseDialogData(const std::string& data1, const std::string& data2);
};
