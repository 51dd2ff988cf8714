/*
 * Keeps the run's single store in a function-local static, created in memory on first use, so
 * Store has one to return.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<PrefsStore>& Slot() {
    static std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    return store;
}

}  // namespace

void PlayerPrefs::Use(std::unique_ptr<PrefsStore> store) {
    Slot() = store ? std::move(store) : PrefsStore::OpenInMemory();
}

PrefsStore& PlayerPrefs::Store() {
    return *Slot();
}

}  // namespace engine
