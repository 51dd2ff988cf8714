/*
 * Resolves widgets by path below one root and attaches click handlers, turning a failed lookup
 * into a warning and null.
 */
#include "framework/PanelWidgets.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

using namespace engine;

GameObject* PanelWidgets::Child(const std::string& path) const {
    // A null root yields null without a warning.
    if (root_ == nullptr) return nullptr;
    Transform* t = root_->GetTransform()->Find(path);
    if (t == nullptr) {
        Missing(path);
        return nullptr;
    }
    return t->GetGameObject();
}

void PanelWidgets::OnClick(const std::string& path, std::function<void()> handler,
                           std::vector<ScopedConnection>& connections) const {
    // Without a button the handler is dropped and connections stays unchanged.
    if (Button* button = Get<Button>(path)) connections.emplace_back(button->onClick.Add(std::move(handler)));
}

void PanelWidgets::Missing(const std::string& what) const {
    Log::Warning(panel_ + ": missing child '" + what + "'");
}
