#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonRecord.h"
#include "framework/BaseManager.h"

struct SkinItem {
    std::string Name;
    std::string Path;
};

LANEKEEP_RECORD(SkinItem, Name, Path);

// The skins of one army page.
struct SkinInfo {
    std::string Name;
    // The army page.
    int32_t ID = 0;
    int32_t Type = 0;
    std::vector<SkinItem> Skins;
};

LANEKEEP_RECORD(SkinInfo, Name, ID, Type, Skins);

// The skin table asset "SkinInfoConfig" of the configuration bundle.
class SkinInfoConfig {
public:
    std::vector<SkinInfo> _Skins;

    const std::vector<SkinInfo>& Skins() const { return _Skins; }
    int32_t SkinCount() const { return static_cast<int32_t>(_Skins.size()); }

    // Reads {"_Skins": [rows]}; anything else gives an empty table (logged).
    static std::shared_ptr<SkinInfoConfig> FromJson(const nlohmann::json& data, std::string_view assetName);
};

// The owner of the skin table. Nothing in the game initialises or calls it.
class SkinConfigManager : public BaseManager<SkinConfigManager> {
public:
    std::shared_ptr<SkinInfoConfig> _skinConfig;

    bool Init(const ParamArray& pParas) override;
    // The number of rows of army page `id`.
    int32_t GetMaxCount(int32_t id) const;
    // Those rows in table order.
    std::vector<SkinInfo> GetSkins(int32_t id) const;
};
