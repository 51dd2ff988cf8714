/*
 * Finds the unit, boss and sound templates by name and plays sounds on pooled copies of the audio
 * templates. A lookup asks the loader first, loads the bundle on demand and logs a missing asset
 * once. Each one-shot or timed sound takes a copy from the pool, sets it up and schedules its
 * return, which is skipped if the copy serves another use by then. OnEnter must run before player
 * models are requested, because their level comes from the skins it copies. Init must run before
 * the camera's music can be paused or resumed.
 */
#include "battle/GameModeManager.h"

#include <algorithm>

#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "data/PlayerDate.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"
#include "meta/SkinManager.h"

using namespace engine;

namespace {

// An index into nameString, so it has to move along if that list is reordered.
constexpr int32_t kMillType = 3;
// Monster models step up every 15 levels, up to level 75 (model 6).
constexpr int32_t kMonsterLevelStep = 15;
constexpr int32_t kMonsterLevelCap = 75;
// The fade-in: from 0.1, five steps of 0.1 every 0.1 s.
constexpr float kFadeStart = 0.1f;
// Serves both as the volume added per step and as the seconds between steps, so changing it alters
// the loudness reached as well as the pace.
constexpr float kFadeStep = 0.1f;
// Five steps from 0.1 end at a volume of 0.6.
constexpr int32_t kFadeSteps = 5;

// Levels 0 to 14 give model 1 and 15 to 29 model 2. A big unit counts 15 levels higher: level 20
// becomes 35 and gives model 3. The cap comes after that bonus, so a big unit of level 70 still
// gets model 6, and a negative level counts as 0.
int32_t MonsterModelLevel(int32_t monterLevel, bool big) {
    const int32_t level =
        std::min(std::max(monterLevel, 0) + (big ? kMonsterLevelStep : 0), kMonsterLevelCap);
    return level / kMonsterLevelStep + 1;
}

// Hands `source`'s copy back to its pool after `delay` seconds, unless the copy serves another use by then
// (the battle returns every pooled object at its start and end, and the next sound may take the copy).
void ReleaseLater(AudioSource* source, float delay, bool stopLooping) {
    // Records this particular use of the copy, not just the object, so the delayed call can tell
    // whether the copy has been handed out again.
    const PoolUse use = PoolUse::Of(source->GetGameObject());
    CoroutineHelper::Instance()->DelayRunByTime(delay, [use, stopLooping] {
        GameObject* copy = use.Get();
        if (copy == nullptr) return;
        if (auto* released = copy->GetComponent<AudioSource>()) {
            if (stopLooping) released->SetLoop(false);
            // An idle copy must not keep its clip: IsPlayOnclick recognises a running click by the
            // clip on a copy.
            released->SetClip(nullptr);
        }
        PoolManager::Instance()->Unspawn(use);
    });
}

}  // namespace

void GameModeManager::Init() {
    // Done before the camera check, so the scene mode is loaded even when there is no camera.
    SceneModeManager::m_Instance()->LoadSceneMode();
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        Log::Warning("GameModeManager.Init: no main camera, so no background music to pause");
        return;
    }
    // The camera may carry no audio source; CamreaAudioContro checks for that each time.
    camreaAudioSource = Ref<AudioSource>(camera->GetGameObject()->GetComponent<AudioSource>());
}

void GameModeManager::OnEnter() {
    const std::array<int32_t, 4>& chosen = SkinManager::m_Instance()->mCurChooseSkin;
    // A snapshot: a skin chosen later changes the models only after the next OnEnter. The target
    // needs room for four entries, as the copy does not check.
    std::copy(chosen.begin(), chosen.end(), mCurArmyLevel.begin());
}

// ---- models

std::string GameModeManager::ModelName(int32_t id, bool isPlayer, int32_t monterLevel, bool IsBigArmy) {
    // The empty name is the signal for an unknown type, which GetObj reports instead of looking up
    // a broken path.
    if (id < 0 || id >= static_cast<int32_t>(nameString.size())) return {};
    const std::string& word = nameString[static_cast<size_t>(id)];
    // Miners have one model per side.
    if (id == kMillType) return (isPlayer ? "play_" : "monter_") + word + "1";
    if (isPlayer) return "play_" + word + std::to_string(GetPlayerLevel(id, IsBigArmy));
    return "monter_" + word + std::to_string(MonsterModelLevel(monterLevel, IsBigArmy));
}

// Skins count from 0 and models from 1: skin 2 gives model 3, and model 4 for a big unit, as far
// as mMaxModeId allows. An id without an entry is treated as skin 0.
int32_t GameModeManager::GetPlayerLevel(int32_t id, bool isbig) {
    const int32_t skin = id >= 0 && id < static_cast<int32_t>(mCurArmyLevel.size())
                             ? mCurArmyLevel[static_cast<size_t>(id)]
                             : 0;
    const int32_t level = std::min(PlayerDate::mMaxModeId, skin + 1 + (isbig ? 1 : 0));
    // A saved skin outside the page still names a model that exists.
    return std::clamp(level, 1, PlayerDate::mMaxModeId);
}

const GameObject* GameModeManager::GetObj(int32_t id, bool isPlayer, int32_t monterLevel, bool IsBigArmy) {
    const std::string name = ModelName(id, isPlayer, monterLevel, IsBigArmy);
    if (name.empty()) {
        ReportMissing("army type " + std::to_string(id), path, "");
        return nullptr;
    }
    const std::shared_ptr<PrefabAsset> prefab = FindTemplate(path + name, name);
    return prefab ? prefab->Template() : nullptr;
}

const GameObject* GameModeManager::GetBoss(int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(bossNameString.size())) {
        ReportMissing("boss type " + std::to_string(type), path, "");
        return nullptr;
    }
    const std::string& name = bossNameString[static_cast<size_t>(type)];
    const std::shared_ptr<PrefabAsset> prefab = FindTemplate(path + name, name);
    return prefab ? prefab->Template() : nullptr;
}

std::shared_ptr<PrefabAsset> GameModeManager::FindTemplate(const std::string& keyPath,
                                                           const std::string& name) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(keyPath, name);
    // The reported_ test keeps a template known to be missing from triggering another bundle load
    // on every request. It works because ReportMissing stores the same key path.
    if (!prefab && !loader->IsLoaded(keyPath) && reported_.count(keyPath) == 0) {
        loader->LoadAssetBundleWithKeyPath(keyPath, false);
        prefab = loader->GetResource<PrefabAsset>(keyPath, name);
    }
    // A prefab without a template object counts as missing, so callers can use the result's
    // template without a further check.
    if (prefab && prefab->Template() != nullptr) return prefab;
    ReportMissing("template", keyPath, name);
    return nullptr;
}

void GameModeManager::ReportMissing(const std::string& what, const std::string& keyPath,
                                    const std::string& name) {
    // Without a name the text itself is the key, so each unknown type is logged once; with a name
    // it is the path that FindTemplate tests.
    const std::string key = name.empty() ? what : keyPath;
    if (!reported_.insert(key).second) return;
    if (name.empty()) {
        Log::Error("GameModeManager: no " + what);
    } else {
        Log::Error("GameModeManager: the content has no " + what + " '" + name + "' in " + keyPath);
    }
}

// ---- sounds

const GameObject* GameModeManager::AudioTemplate(std::shared_ptr<PrefabAsset>& slot,
                                                 const std::string& name) {
    // A found template is kept in the slot and later calls skip the lookup. A failed one leaves
    // the slot empty, so the next call asks again.
    if (!slot) slot = FindTemplate(path + name, name);
    return slot ? slot->Template() : nullptr;
}

const GameObject* GameModeManager::Audio() {
    return AudioTemplate(audio_, "audio");
}

const GameObject* GameModeManager::Audio2d() {
    return AudioTemplate(audio2d_, "audio2d");
}

const GameObject* GameModeManager::Audioxuanhuan() {
    return AudioTemplate(audioXuanhuan_, "audio_xuanhuan");
}

std::shared_ptr<AudioClip> GameModeManager::mAudioClip(const std::string& name) {
    if (auto found = audioClip.find(name); found != audioClip.end()) return found->second;
    const std::string keyPath = kSoundPath + name;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    std::shared_ptr<AudioClip> clip = loader->GetResource<AudioClip>(keyPath, name);
    if (!clip && !loader->IsLoaded(keyPath)) {
        loader->LoadAssetBundleWithKeyPath(keyPath, false);
        clip = loader->GetResource<AudioClip>(keyPath, name);
    }
    if (!clip) ReportMissing("sound", keyPath, name);
    // A failed lookup is stored as well, so a missing sound is searched for once and stays silent
    // afterwards, even if its bundle is loaded later.
    audioClip.emplace(name, clip);
    return clip;
}

// Returns null for a missing template, a failed spawn or a copy without an audio source, so
// callers need one check. An unusable copy goes straight back to its pool.
AudioSource* GameModeManager::SpawnSource(const GameObject* audioTemplate, const Vector3& pos) {
    if (audioTemplate == nullptr) return nullptr;
    GameObject* copy = PoolManager::Instance()->Spawn(audioTemplate);
    if (copy == nullptr) return nullptr;
    auto* source = copy->GetComponent<AudioSource>();
    if (source == nullptr) {
        ReportMissing("audio source on the template", path + audioTemplate->Name(), audioTemplate->Name());
        PoolManager::Instance()->Unspawn(copy);
        return nullptr;
    }
    copy->GetTransform()->SetPosition(pos);
    return source;
}

void GameModeManager::PlayAudio(const std::string& name, const Vector3& pos, bool Is3d, bool Is_yanchi,
                                float volume) {
    // Leaves before the lookup, so a muted game neither loads the clip nor takes a copy.
    if (PlayerDate::mIsMute) return;
    const std::shared_ptr<AudioClip> clip = mAudioClip(name);
    AudioSource* source = SpawnSource(Is3d ? Audio() : Audio2d(), pos);
    if (source == nullptr) return;
    if (!clip) {
        // Nothing to hear and no length to wait for.
        source->SetClip(nullptr);
        ReleaseLater(source, 0.0f, false);
        return;
    }
    source->SetLoop(false);
    source->SetClip(clip);
    source->Play();
    // The volume argument counts for 3D sounds only; 2D ones use the fixed kVolume2d.
    source->SetVolume(Is3d ? volume : kVolume2d);
    if (Is_yanchi) {
        // The fade replaces the volume set just above, so neither the argument nor kVolume2d has
        // an effect on a faded sound.
        source->SetVolume(kFadeStart);
        const PoolUse use = PoolUse::Of(source->GetGameObject());
        CoroutineHelper::Instance()->NewDelayRunByTime(kFadeStep, kFadeSteps, [use] {
            GameObject* copy = use.Get();
            // The steps outlive a copy returned early; without this check they would raise the
            // volume of whatever sound uses it next.
            if (copy == nullptr) return;
            if (auto* fading = copy->GetComponent<AudioSource>())
                fading->SetVolume(std::min(1.0f, fading->Volume() + kFadeStep));
        });
    }
    // The click's own release time also decides how long IsPlayOnclick reports it as running,
    // since the clip stays on the copy until then.
    ReleaseLater(source, name == kClickSound ? kClickRelease : clip->Length(), false);
}

// True means no click is sounding and a new one may start. The pool is found by the name of the
// template that Audio2d supplies, so the two names must match; with no pool yet, nothing can be
// playing.
bool GameModeManager::IsPlayOnclick() {
    const TemplatePool* pool = PoolManager::Instance()->FindPool("audio2d");
    if (pool == nullptr) return true;
    for (const Ref<GameObject>& copy : pool->m_objecs) {
        if (!copy || !copy->ActiveSelf()) continue;
        const auto* source = copy->GetComponent<AudioSource>();
        if (source != nullptr && source->Clip() && source->Clip()->Name() == kClickSound) return false;
    }
    return true;
}

void GameModeManager::PlayAudioXuHuan(const std::string& name, float volume) {
    const std::shared_ptr<AudioClip> clip = mAudioClip(name);
    AudioSource* source = SpawnSource(Audioxuanhuan(), Vector3::Zero());
    if (source == nullptr) return;
    // The copy is put in the battle's sound list and left stopped, with clip and volume ready. No
    // return to the pool is scheduled here, and mute is not checked.
    ModeLogicManager::m_Instance()->audioGameList.emplace_back(source);
    source->SetClip(clip);
    source->Stop();
    source->SetVolume(volume);
}

void GameModeManager::PlayAudioxunhuan(const std::string& name, const Vector3& pos, bool /*Is_look*/,
                                       int32_t volume, float time) {
    if (PlayerDate::mIsMute) return;
    const std::shared_ptr<AudioClip> clip = mAudioClip(name);
    AudioSource* source = SpawnSource(Audio2d(), pos);
    if (source == nullptr) return;
    source->SetClip(clip);
    // The clip repeats until the release after `time` seconds, which also turns looping off,
    // because the copy comes from the same pool as the one-shot 2D sounds.
    source->SetLoop(true);
    if (clip) source->Play();
    // The volume is a whole number here, so fractions cannot be passed.
    source->SetVolume(static_cast<float>(volume));
    // Without a clip the copy is released with no delay instead of being held silent for the full
    // time.
    ReleaseLater(source, clip ? time : 0.0f, true);
}

// Follows its argument alone and does not read the saved mute setting. It does nothing when Init
// found no camera or no audio source.
void GameModeManager::CamreaAudioContro(bool isMute) {
    AudioSource* music = camreaAudioSource.Get();
    if (music == nullptr) return;
    if (isMute) {
        music->Pause();
    } else {
        music->Play();
    }
}
