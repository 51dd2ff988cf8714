/*
 * Loads the skin table when the manager is initialised and answers queries by scanning its rows
 * for a matching ID. Without a table the queries give no rows.
 */
#include "data/SkinConfigManager.h"

#include "data/ArmyManager.h"
#include "engine/core/Log.h"

using namespace engine;

std::shared_ptr<SkinInfoConfig> SkinInfoConfig::FromJson(const nlohmann::json& data,
                                                         std::string_view assetName) {
    auto config = std::make_shared<SkinInfoConfig>();
    auto list = data.is_object() ? data.find("_Skins") : data.end();
    if (!data.is_object() || list == data.end() || !list->is_array()) {
        Log::Error(std::string(assetName) + ": expects {\"_Skins\": [rows]}; the table is empty");
        // The table returned here is empty but not null; a null _skinConfig means that no data was
        // loaded at all.
        return config;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        SkinInfo row;
        ::FromJson((*list)[i], row, std::string(assetName) + "._Skins[" + std::to_string(i) + "]");
        config->_Skins.push_back(std::move(row));
    }
    return config;
}

bool SkinConfigManager::Init(const ParamArray& pParas) {
    auto data = ArmyManager::LoadConfigData("SkinInfoConfig");
    _skinConfig = data ? SkinInfoConfig::FromJson(data->Data(), "SkinInfoConfig") : nullptr;
    return BaseManager<SkinConfigManager>::Init(pParas);
}

int32_t SkinConfigManager::GetMaxCount(int32_t id) const {
    // Copies the matching rows just to count them, so a missing table or an unknown id gives 0.
    return static_cast<int32_t>(GetSkins(id).size());
}

std::vector<SkinInfo> SkinConfigManager::GetSkins(int32_t id) const {
    std::vector<SkinInfo> rows;
    if (!_skinConfig) return rows;
    for (const SkinInfo& row : _skinConfig->_Skins) {
        if (row.ID == id) rows.push_back(row);
    }
    return rows;
}
