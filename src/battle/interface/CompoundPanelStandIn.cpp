/*
 * Looks the ticket icon up in the current home panel on every call, keeping no pointer to it, and
 * returns null when the panel, its root object or the path is absent.
 */
#include "battle/interface/CompoundPanelStandIn.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

GameObject* CompoundPanelStandIn::AnimTicket() {
    constexpr const char* kPath = "Root_Top/Top/Root_endless/viticonn";
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    GameObject* root = home != nullptr ? home->Resource() : nullptr;
    const Transform* found = root != nullptr ? root->GetTransform()->Find(kPath) : nullptr;
    if (found == nullptr) {
        // Static, so the warning appears once per run whichever link was absent; later calls still
        // search again.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning(std::string("KUI_CompoundPanel: no ticket animation '") + kPath +
                         "'; the ticket is spent without it");
        }
        return nullptr;
    }
    return found->GetGameObject();
}
