#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Signal.h"
#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A control that shows the chosen option of a list; a click opens the list below it (above when there
// is no room), a click on an option chooses it and a click anywhere else closes the list. The list is
// built from plain images and texts under the root canvas, in a canvas of its own that draws on top of
// everything.
class Dropdown : public Selectable, public IPointerClickHandler {
    LANEKEEP_COMPONENT(Dropdown)

public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Dropdown() = default;
    // A copy has no listeners and starts closed.
    Dropdown(const Dropdown& other);

    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int32_t Value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changed.
    void SetValue(int32_t value) { Set(value, true); }
    void SetValueWithoutNotify(int32_t value) { Set(value, false); }

    // The text that shows the chosen option (a path below this object in files).
    Text* CaptionText() const;
    void SetCaptionText(Text* text);
    void RefreshShownValue();

    // The look of the opened list.
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float height) { itemHeight_ = height; }
    int32_t ItemFontSize() const { return itemFontSize_; }
    void SetItemFontSize(int32_t size) { itemFontSize_ = size; }

    bool IsExpanded() const;
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const RefRemap& remap) override;
    // "options" (a list of texts), "value", "captionText" (a path), "itemHeight", "itemFontSize",
    // "listColor", "itemColor", "selectedItemColor", "itemTextColor", and the selectable's.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

    // Raised with the new option index.
    Signal<int32_t> onValueChanged;

private:
    friend class DropdownItem;
    friend class DropdownBlocker;
    void Set(int32_t value, bool sendCallback);
    void Choose(int32_t index);

    std::vector<OptionData> options_;
    int32_t value_ = 0;
    mutable Ref<Text> captionText_;
    std::string captionTextPath_;
    float itemHeight_ = 80.0f;
    int32_t itemFontSize_ = 36;
    Color listColor_{0.95f, 0.95f, 0.95f, 1.0f};
    Color itemColor_{1.0f, 1.0f, 1.0f, 1.0f};
    Color selectedItemColor_{0.8f, 0.88f, 1.0f, 1.0f};
    Color itemTextColor_{0.1f, 0.1f, 0.1f, 1.0f};
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

// One row of an opened dropdown list: a click chooses its option.
class DropdownItem : public Script, public IPointerClickHandler {
    LANEKEEP_COMPONENT(DropdownItem)

public:
    DropdownItem() = default;
    DropdownItem(const DropdownItem& other) = default;

    void Bind(Dropdown* owner, int32_t index);
    int32_t Index() const { return index_; }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    Ref<Dropdown> owner_;
    int32_t index_ = 0;
};

// The invisible full-screen layer behind an opened dropdown list: a click on it closes the list.
class DropdownBlocker : public Script, public IPointerClickHandler {
    LANEKEEP_COMPONENT(DropdownBlocker)

public:
    DropdownBlocker() = default;
    DropdownBlocker(const DropdownBlocker& other) = default;

    void Bind(Dropdown* owner) { owner_ = Ref<Dropdown>(owner); }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    Ref<Dropdown> owner_;
};

}  // namespace engine
