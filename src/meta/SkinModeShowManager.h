#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/BaseManager.h"

namespace engine {
class GameObject;
class Transform;
class PrefabAsset;
}  // namespace engine

// The 3D preview of the chosen skin, on the home scene's stage "SkinShow" (its own camera and light,
// drawn between the world and the interface) while the skin screen is open. Each skin's model is
// loaded and made once, kept under the stage for the rest of the run and switched on and off; screens
// that cover the skin screen hide the stage and show it again when they close.
class SkinModeShowManager : public BaseManager<SkinModeShowManager> {
public:
    // Model name stems by army number (0 is the miner, which has no skins).
    static constexpr std::array<const char*, 5> nameString{"mill", "play_sword", "play_shooter",
                                                           "play_master", "eff_jianta_army_"};
    static constexpr const char* path = "single/prefab/";

    // The model of a skin: the stem of its army number and the skin index + 1 (the Defense Tower's
    // models count from 0). Army numbers and skin indices are clamped to the tables (1-4, 0-8).
    static std::string ModelName(int32_t armyId, int32_t skin);
    // The scale of a model of army number `armyId` and model number `n`.
    static float ModelScale(int32_t armyId, int32_t n);
    // Where a model stands on a screen `rate` of the way from 9:16 to 1125:2436 (clamped to 0-1).
    static engine::Vector3 ModelPosition(int32_t armyId, float rate);

    // Shows the stage (the current model plays "Idle" with its choose effect hidden) or hides it with the
    // model last shown.
    void Show(bool isShow);
    // Shows the model of skin `skin` of army number `armyId` (made on first use).
    void ShowSkinMode(int32_t armyId, int32_t skin);
    // The choose effect "eff_skin" of the current model.
    void PlayChooseEff() { ShowSkinEff(true); }
    void ShowSkinEff(bool isShow);
    // The stage's transform, found by the name "SkinShow" on first use; null without a stage.
    engine::Transform* SkinParent();
    // Whether the stage is meant to show now.
    bool IsShown() const { return shown_; }
    // The cached model instances (tests).
    size_t CachedModels() const { return mModeShowList.size(); }

    static constexpr engine::Vector3 Pos_ModeShow{0.0f, -0.4f, 10002.0f};
    static constexpr engine::Vector3 Pos_IphoneXModeShow{0.0f, -0.6f, 10002.0f};
    static constexpr engine::Vector3 Pos_ModeJianTaShow{0.0f, -0.37f, 10002.0f};
    static constexpr engine::Vector3 Pos_IphoneXModeJianTaShow{0.0f, -0.57f, 10002.0f};

    std::string _name;
    std::map<std::string, engine::Ref<engine::GameObject>> mModeShowList;
    engine::Ref<engine::GameObject> mLastShow;
    engine::Ref<engine::GameObject> mCurShow;
    int32_t mCurArmyId = 0;

private:
    std::shared_ptr<engine::PrefabAsset> _mode;
    engine::Ref<engine::Transform> _parent;
    bool shown_ = false;
    bool parentLooked_ = false;
};
