#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/Single.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class PrefabAsset;
}  // namespace engine

// The unit and boss models and the game-wide sound player. A model is the template of a unit's scene
// object, named by army type, side and level and found in its own bundle ("single/prefab/" + name),
// which is loaded the first time it is asked for; the caller takes its copies from the object pool.
// Every sound effect of the game plays here on a pooled audio source, its clip loaded once from
// "single/sound/" + name and kept.
class GameModeManager : public Single<GameModeManager> {
public:
    // Loads the battlefield scene sets and keeps the main camera's audio source; called once at start-up.
    void Init();
    // At a battle's entry: the model level of the player's units follows the skins chosen now.
    void OnEnter();

    // The model template of a unit of army type `id` (0 sword, 1 shooter, 2 master, 3 mill): the player's
    // at the level of its skin, or the monsters' at monster level `monterLevel`; `IsBigArmy` asks for the
    // model one level up (super soldiers, leader monsters). Null when the content lacks it (logged once
    // per name); the caller spawns it.
    const engine::GameObject* GetObj(int32_t id, bool isPlayer, int32_t monterLevel, bool IsBigArmy);
    // The name GetObj looks up; empty for an army type outside 0 to 3.
    std::string ModelName(int32_t id, bool isPlayer, int32_t monterLevel, bool IsBigArmy);
    // The model level 1 to 9 of a player unit: its skin + 1, one more when big, at most 9.
    int32_t GetPlayerLevel(int32_t id, bool isbig);
    // The template of boss type `type` (0 to 2); null for another type or when the content lacks it.
    const engine::GameObject* GetBoss(int32_t type);

    // Plays `name` once at `pos`: 3D at `volume`, or 2D at 0.7; with `Is_yanchi` it fades in from 0.1 to
    // 0.6 in 0.5 s. Nothing at all while the game is muted. The copy is released after the clip's length
    // ("onclick" after 1 s); a missing clip plays nothing and its copy goes back at once.
    void PlayAudio(const std::string& name, const engine::Vector3& pos, bool Is3d, bool Is_yanchi,
                   float volume);
    // False while a click sound "onclick" still plays, so click sounds do not pile up.
    bool IsPlayOnclick();
    // Prepares one stopped looping battle source and lists it in ModeLogicManager::audioGameList.
    void PlayAudioXuHuan(const std::string& name, float volume);
    // Plays `name` looped on a 2D source for `time` seconds of game time (nothing while muted).
    void PlayAudioxunhuan(const std::string& name, const engine::Vector3& pos, bool Is_look, int32_t volume,
                          float time);
    // The clip `name`, loaded into the cache on first use; null (cached too) when the content lacks it.
    std::shared_ptr<engine::AudioClip> mAudioClip(const std::string& name);
    // Pauses the background music while `isMute`, else plays it (around advertisements).
    void CamreaAudioContro(bool isMute);

    // The audio-source templates: positional one-shots, non-positional sounds, the battle's loops.
    const engine::GameObject* Audio();
    const engine::GameObject* Audio2d();
    const engine::GameObject* Audioxuanhuan();

    // Seconds after which a one-shot's copy is released when its clip is the click sound.
    static constexpr float kClickRelease = 1.0f;
    static constexpr float kVolume2d = 0.7f;
    static constexpr const char* kSoundPath = "single/sound/";
    static constexpr const char* kClickSound = "onclick";
    // The bundle of the home skirmish's effects (coin drops, the dissolve material).
    static constexpr const char* kModelBundle = "attackshow";

    std::string path = "single/prefab/";
    std::array<std::string, 4> nameString{"sword", "shooter", "master", "mill"};
    std::array<std::string, 3> bossNameString{"monster_01_yuanren_boss", "monster_01_jianshi_boss",
                                              "monster_01_penghuo_boss"};
    // Clips by sound name; entries are added, never removed (an empty one for a sound the content lacks).
    std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> audioClip;
    // The background music's source on the main camera, found by Init.
    engine::Ref<engine::AudioSource> camreaAudioSource;
    // The level up to which the endless mode stays locked.
    int32_t EndlessLevel = 20;
    // Per army type the skin chosen at battle entry.
    std::array<int32_t, 4> mCurArmyLevel{};

private:
    // The template `name` of bundle `keyPath`, loading the bundle when it is not loaded yet; null (logged
    // once) when it has none.
    std::shared_ptr<engine::PrefabAsset> FindTemplate(const std::string& keyPath, const std::string& name);
    const engine::GameObject* AudioTemplate(std::shared_ptr<engine::PrefabAsset>& slot,
                                            const std::string& name);
    // Reports a missing asset the first time only.
    void ReportMissing(const std::string& what, const std::string& keyPath, const std::string& name);
    // A copy of `audioTemplate` placed at `pos`, or null when there is no template.
    engine::AudioSource* SpawnSource(const engine::GameObject* audioTemplate, const engine::Vector3& pos);

    std::shared_ptr<engine::PrefabAsset> audio_;
    std::shared_ptr<engine::PrefabAsset> audio2d_;
    std::shared_ptr<engine::PrefabAsset> audioXuanhuan_;
    std::unordered_set<std::string> reported_;
};
