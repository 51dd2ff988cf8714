#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Vector3.h"
#include "framework/Single.h"

namespace engine {
class GameObject;
}  // namespace engine

// The battle's scene sets, unit models and sound player.
class GameModeManager : public Single<GameModeManager> {
public:
    // Loads the battlefield scene sets and keeps the main camera's audio source; called once at start-up.
    void Init();
    // Plays the sound clip `name` once at `pos`.
    void PlayAudio(const std::string& name, const engine::Vector3& pos, bool Is3d, bool Is_yanchi,
                   float volume);
    // False while the click sound "onclick" is still playing, so click sounds do not pile up.
    bool IsPlayOnclick();
    // Takes from the object pool the battle model of army type `modeId` (0 to 2) for the player's side or
    // the enemy's: a copy of the prefab "ArmyPlayer_<modeId>" or "ArmyEnemy_<modeId>" of the bundle
    // kModelBundle. The skin and the last flag are not used by the placeholder models. Null (logged) for
    // a type without a model.
    engine::GameObject* GetObj(int32_t modeId, bool isPlayer, int32_t skin, bool flag);
    // The bundle of the unit models and the home battlefield's effects.
    static constexpr const char* kModelBundle = "attackshow";

    // Per army type the skin chosen for battle.
    std::array<int32_t, 4> mCurArmyLevel{};
    // The level up to which the endless mode stays locked.
    int32_t EndlessLevel = 20;
};
