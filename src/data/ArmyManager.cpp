/*
 * Loads the unit, monster and boss tables from the configuration bundle and hands out their rows
 * by position. Init fills the three table pointers, and the lookups pass the matching list to one
 * shared bounds check. A lookup made before Init finds no table and returns null with a logged
 * error.
 */
#include "data/ArmyManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"

using namespace engine;

namespace {

template <class Row>
std::shared_ptr<Row> RowAt(const std::vector<std::shared_ptr<Row>>* rows, int32_t id, const char* table) {
    // The negative test comes before the cast to size_t. In a table of four rows, ids 0 to 3 are
    // valid and 4 is refused.
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size()) {
        Log::Error(std::string("ArmyManager: no row ") + std::to_string(id) + " in the " + table + " table");
        return nullptr;
    }
    return (*rows)[static_cast<size_t>(id)];
}

template <class T>
std::shared_ptr<T> ConfigAsset(const std::string& name) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    // The bundle is requested on each call, and the key this returns, not the bundle name, is what
    // the asset lookup takes.
    const std::string key = loader->LoadAssetBundle(ArmyManager::kConfigBundle, true, false);
    std::shared_ptr<T> asset = loader->GetResource<T>(key, name);
    if (!asset) Log::Error("ArmyManager: " + key + " has no asset '" + name + "'");
    return asset;
}

}  // namespace

std::shared_ptr<DataAsset> ArmyManager::LoadConfigData(const std::string& name) {
    return ConfigAsset<DataAsset>(name);
}

std::optional<std::string> ArmyManager::LoadConfigText(const std::string& name) {
    std::shared_ptr<TextAsset> text = ConfigAsset<TextAsset>(name);
    if (!text) return std::nullopt;
    return text->Text();
}

bool ArmyManager::Init(const ParamArray& pParas) {
    auto units = LoadConfigData("ArmyInfoConfig");
    // A missing asset leaves the pointer null, which the lookups treat like an empty list. It does
    // not make Init fail either: the return value is the base class's alone.
    mArmyInfoConfig = units ? ArmyInfoConfig::FromJson(units->Data(), "ArmyInfoConfig") : nullptr;
    auto monsters = LoadConfigData("MonsterInfoConfig");
    mMonsterInfoConfig = monsters ? ArmyInfoConfig::FromJson(monsters->Data(), "MonsterInfoConfig") : nullptr;
    auto bosses = LoadConfigData("BossInfoConfig");
    mBossInfoConfig = bosses ? BossInfoConfig::FromJson(bosses->Data(), "BossInfoConfig") : nullptr;
    return BaseManager<ArmyManager>::Init(pParas);
}

std::shared_ptr<ArmyInfo> ArmyManager::GetArmyInfo(int32_t id) const {
    return RowAt(mArmyInfoConfig ? &mArmyInfoConfig->armyList : nullptr, id, "unit");
}

std::shared_ptr<ArmyInfo> ArmyManager::GetMonterArmyInfo(int32_t id) const {
    return RowAt(mMonsterInfoConfig ? &mMonsterInfoConfig->armyList : nullptr, id, "monster");
}

std::shared_ptr<BossInfo> ArmyManager::GetBossInfo(int32_t id) const {
    return RowAt(mBossInfoConfig ? &mBossInfoConfig->BossCountList : nullptr, id, "boss");
}

void ArmyManager::SetArmyLevel(int32_t /*id*/, int32_t /*level*/) {}
