#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/ArmyInfo.h"
#include "data/BossInfo.h"
#include "engine/content/Asset.h"
#include "framework/BaseManager.h"

// The owner of the unit, monster and boss tables of the configuration bundle "config", with lookups by
// row id. It keeps no copy of the rows: callers share the rows and never change their stored fields.
class ArmyManager : public BaseManager<ArmyManager> {
public:
    // The configuration bundle's name and key path.
    static inline const std::string kConfigBundle = "config";

    std::shared_ptr<ArmyInfoConfig> mArmyInfoConfig;
    std::shared_ptr<ArmyInfoConfig> mMonsterInfoConfig;
    std::shared_ptr<BossInfoConfig> mBossInfoConfig;

    // Loads the three tables from the configuration bundle; called once by the start-up sequence. A
    // missing asset leaves its table empty (logged).
    bool Init(const ParamArray& pParas) override;

    // Row `id` of the unit table, of the monster table, of the boss table; null (logged) for an id
    // outside the table.
    std::shared_ptr<ArmyInfo> GetArmyInfo(int32_t id) const;
    std::shared_ptr<ArmyInfo> GetMonterArmyInfo(int32_t id) const;
    std::shared_ptr<BossInfo> GetBossInfo(int32_t id) const;
    // The board calls it when a card's level is set; the tables do not depend on it.
    void SetArmyLevel(int32_t id, int32_t level);

    // The data asset or text asset `name` of the configuration bundle, which stays loaded. Null or
    // nothing (logged) when the bundle or the asset is missing. Every reader of "config" goes through
    // these two.
    static std::shared_ptr<engine::DataAsset> LoadConfigData(const std::string& name);
    static std::optional<std::string> LoadConfigText(const std::string& name);
};
