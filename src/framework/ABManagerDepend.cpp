/*
 * Loads and unloads content bundles together with the dependencies the manifest lists for them.
 * Init fills the manifest and has to run before the first load, since every walk takes its list
 * from there. Loading goes from a name through KeyOf to a key, then over the dependencies and last
 * to the bundle itself, with LoadNew entering each packet in mABDictionary. Releasing runs the
 * other way: the bundle's packet goes first, then ReleaseDependencies gives back what it held. The
 * coroutine versions do the same walk spread over several frames.
 */
#include "framework/ABManagerDepend.h"

#include "engine/core/Log.h"
#include "framework/CoroutineHelper.h"

using namespace engine;

// Reference counts
// Needs:   a dependency stays loaded exactly as long as some loaded bundle needs it.
// How:     a bundle loaded at the top of a walk takes one reference on each bundle of its full
//          dependency list (already loaded ones gain one, missing ones are loaded with one); dependencies
//          loaded inside that walk take none of their own. When the bundle itself unloads, it gives back
//          exactly those references. A walk never counts a shared dependency twice.

bool ABManagerDepend::Init(const ParamArray& pParas) {
    mABDictionary.clear();
    manifest.clear();
    // The manifest bundle is held by this local pointer alone. It gets no entry in mABDictionary,
    // so it is neither counted nor released like the others.
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile("StreamingAssets");
    std::shared_ptr<DataAsset> data = bundle ? bundle->Find<DataAsset>("AssetBundleManifest") : nullptr;
    if (!data) {
        Log::Warning("Load StreamingAssets(AssetBundle) Failed: bundles load without their dependencies");
    } else if (auto list = data->Data().find("bundles"); list != data->Data().end() && list->is_object()) {
        for (const auto& [key, deps] : list->items()) {
            // A key whose value is not an array still gets an entry with an empty list, and array
            // elements that are not strings are skipped.
            std::vector<std::string> keys;
            if (deps.is_array()) {
                for (const auto& d : deps) {
                    if (d.is_string()) keys.push_back(d.get<std::string>());
                }
            }
            manifest[key] = std::move(keys);
        }
    } else {
        Log::Warning("StreamingAssets/AssetBundleManifest: expects {\"bundles\": {key: [dependencies]}}");
    }
    return BaseManager<ABManagerDepend>::Init(pParas);
}

// A key the manifest does not know gives an empty list, so such a bundle loads alone. The result
// is a copy, which callers can walk while the dictionary changes.
std::vector<std::string> ABManagerDepend::GetAllDependencies(const std::string& keyPath) const {
    auto it = manifest.find(keyPath);
    return it == manifest.end() ? std::vector<std::string>{} : it->second;
}

// The pointer is borrowed from the dictionary and ends with the entry, so do not keep it across a
// release.
const AssetbBundleDependPacket* ABManagerDepend::Packet(const std::string& keyPath) const {
    auto it = mABDictionary.find(keyPath);
    return it == mABDictionary.end() ? nullptr : it->second.get();
}

// Callers check that the key is absent first, because the assignment below would replace an
// existing packet along with its count. On failure nothing is entered, so IsLoaded stays false and
// a later request tries the file again.
bool ABManagerDepend::LoadNew(const std::string& keyPath, bool isLock, bool holdDependencies) {
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(keyPath);
    if (!bundle) {
        Log::Info("Load " + keyPath + "(AssetBundle) Failed");
        return false;
    }
    auto packet = std::make_unique<AssetbBundleDependPacket>(keyPath, std::move(bundle));
    packet->SetLock(isLock);
    packet->holdsDependencies = holdDependencies;
    mABDictionary[keyPath] = std::move(packet);
    return true;
}

std::string ABManagerDepend::LoadAssetBundle(const std::string& path, bool isMulAssetbundle, bool isLock) {
    std::string key = KeyOf(path, isMulAssetbundle);
    if (IsLoaded(key)) return key;
    // Dependencies go first because ResolveSprite finds a "key:asset" picture only in a bundle
    // that is already in the dictionary. If A and B both list C, loading A brings C in with one
    // reference and loading B raises it to two.
    for (const std::string& dep : GetAllDependencies(key)) {
        if (IsLoaded(dep)) {
            mABDictionary[dep]->AddRefCount(1);
        } else {
            // False because the walked list already includes indirect dependencies; a nested
            // bundle that also held its own would give back references nobody took.
            LoadNew(dep, isLock, false);
        }
    }
    LoadNew(key, isLock, true);
    return key;
}

void ABManagerDepend::LoadAssetBundleWithKeyPath(const std::string& keyPath, bool isLock) {
    if (auto it = mABDictionary.find(keyPath); it != mABDictionary.end()) {
        // Only the bundle's own count rises. Its dependencies were counted once at the first load
        // and are given back once, when the bundle finally unloads.
        it->second->AddRefCount(1);
        return;
    }
    for (const std::string& dep : GetAllDependencies(keyPath)) {
        if (IsLoaded(dep)) {
            mABDictionary[dep]->AddRefCount(1);
        } else {
            LoadNew(dep, false, false);
        }
    }
    LoadNew(keyPath, isLock, true);
}

// The key is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine ABManagerDepend::AsyncLoadAssetBundleWithKeyPath(std::string keyPath, bool isLock) {
    ABManagerDepend* self = m_Instance();
    if (auto it = self->mABDictionary.find(keyPath); it != self->mABDictionary.end()) {
        it->second->AddRefCount(1);
        co_return;
    }
    for (const std::string& dep : self->GetAllDependencies(keyPath)) {
        // A loaded dependency costs no frame. With three dependencies, one of them loaded, the
        // walk waits twice here and once more before the bundle itself.
        if (self->IsLoaded(dep)) {
            self->mABDictionary[dep]->AddRefCount(1);
            continue;
        }
        co_await NextFrame();  // the file read of one dependency per frame
        if (!self->IsLoaded(dep)) self->LoadNew(dep, isLock, false);
    }
    co_await NextFrame();
    if (!self->IsLoaded(keyPath)) self->LoadNew(keyPath, isLock, true);
}

Routine ABManagerDepend::AsyncLoadAssetBundle(std::string path, bool isMulAssetbundle, bool isLock) {
    co_await m_Instance()->AsyncLoadAssetBundleWithKeyPath(KeyOf(path, isMulAssetbundle), isLock);
}

// The lock is set on the loaded dependencies as well as on the bundle. A key that is not loaded
// changes nothing.
void ABManagerDepend::SetLock(const std::string& keyPath, bool isLock) {
    if (!IsLoaded(keyPath)) return;
    for (const std::string& dep : GetAllDependencies(keyPath)) {
        if (auto it = mABDictionary.find(dep); it != mABDictionary.end()) it->second->SetLock(isLock);
    }
    mABDictionary[keyPath]->SetLock(isLock);
}

// Null means the bundle is not loaded. Otherwise the map belongs to the packet and is valid until
// that bundle unloads.
const std::map<std::string, std::shared_ptr<Asset>>* ABManagerDepend::GetAllResources(
    const std::string& AssetBundleName, bool isMul) const {
    const AssetbBundleDependPacket* packet = Packet(KeyOf(AssetBundleName, isMul));
    return packet != nullptr ? &packet->GetAllResource() : nullptr;
}

std::optional<std::vector<std::shared_ptr<Sprite>>> ABManagerDepend::GetSprites(
    const std::string& keyPath) const {
    const AssetbBundleDependPacket* packet = Packet(keyPath);
    // An empty optional tells a bundle that is not loaded apart from a loaded one, whose own
    // answer is passed on.
    if (packet == nullptr) return std::nullopt;
    return packet->GetSprites();
}

// Recursion covers a dependency that was also loaded at the top of its own walk. Say B lists C and
// is loaded first, then A lists B and C: B and C stand at two. Releasing B leaves it at one.
// Releasing A then unloads B, whose own list takes C to one, and A's walk takes C to zero.
void ABManagerDepend::ReleaseDependencies(const std::string& keyPath, bool isRealeaseInstance) {
    for (const std::string& dep : GetAllDependencies(keyPath)) {
        auto it = mABDictionary.find(dep);
        // Skips a dependency that is not in the dictionary, for example one whose file failed to
        // load.
        if (it == mABDictionary.end()) continue;
        const bool holds = it->second->holdsDependencies;
        if (it->second->Realease(isRealeaseInstance)) {
            mABDictionary.erase(it);
            if (holds) ReleaseDependencies(dep, isRealeaseInstance);
        }
    }
}

// Returns true only when the bundle was really unloaded, false for an unknown key or one that
// stays loaded. `keyPath` is used again after the erase, so it must not refer to the dictionary
// entry's own key.
bool ABManagerDepend::RealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance) {
    auto it = mABDictionary.find(keyPath);
    if (it == mABDictionary.end()) return false;
    // Read before the erase, which destroys the packet.
    const bool holds = it->second->holdsDependencies;
    if (!it->second->Realease(isRealeaseInstance)) return false;
    mABDictionary.erase(it);
    if (holds) ReleaseDependencies(keyPath, isRealeaseInstance);
    return true;
}

bool ABManagerDepend::Realease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance) {
    return RealeaseByKeyPath(KeyOf(AssetBundleName, isMul), isRealeaseInstance);
}

void ABManagerDepend::ForceRealease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance) {
    // Clearing the lock does not drop the remaining references: a single release follows, so a
    // bundle that others still reference stays loaded.
    SetLock(KeyOf(AssetBundleName, isMul), false);
    Realease(AssetBundleName, isMul, isRealeaseInstance);
}

void ABManagerDepend::ForceRealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance) {
    SetLock(keyPath, false);
    RealeaseByKeyPath(keyPath, isRealeaseInstance);
}

std::shared_ptr<Sprite> ABManagerDepend::ResolveSprite(const std::string& reference) const {
    // Splits at the first colon: "single/ui/a:icon" gives the key "single/ui/a" and the asset
    // "icon". A bundle that is not loaded gives null.
    const size_t colon = reference.find(':');
    if (colon != std::string::npos) {
        return GetResource<Sprite>(reference.substr(0, colon), reference.substr(colon + 1));
    }
    // A plain name: the bundle being loaded (a prefab naming its own pictures).
    if (const AssetBundle* loading = AssetBundle::Loading()) return loading->Find<Sprite>(reference);
    return nullptr;
}
