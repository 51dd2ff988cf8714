/*
 * Keeps a chosen index into a list of options and builds the opened list from ordinary UI objects
 * on demand. Show creates a blocker and a list under the root canvas; clicks on their DropdownItem
 * and DropdownBlocker components come back through Choose and Hide. Value changes pass through
 * Set, which clamps, updates the caption and then notifies, while loading and clearing write the
 * index directly. The handles to the list and the blocker are the only record of the open state,
 * so Hide has to run before the dropdown goes away.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// The opened list and the layer behind it draw above every canvas of the game.
constexpr int32_t kListSortingOrder = 30000;
// Left and right margin of a row's text, in the units of the list's rect.
constexpr float kLabelInset = 24.0f;

RectTransform* MakeRect(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    return object->AddComponent<RectTransform>();
}

// Deactivates first, so the object is out of drawing and raycasts whenever the destruction itself
// takes effect. A handle whose object is already gone is just reset.
void Close(Ref<GameObject>& ref) {
    if (GameObject* object = ref.Get()) {
        object->SetActive(false);
        Object::Destroy(object);
    }
    ref.Reset();
}

}  // namespace

// list_ and blocker_ are left out on purpose: with them, hiding the copy would destroy the
// original's open list. A new setting has to be added here by hand to be copied.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      IPointerClickHandler(other),
      options_(other.options_),
      value_(other.value_),
      captionText_(other.captionText_),
      captionTextPath_(other.captionTextPath_),
      itemHeight_(other.itemHeight_),
      itemFontSize_(other.itemFontSize_),
      listColor_(other.listColor_),
      itemColor_(other.itemColor_),
      selectedItemColor_(other.selectedItemColor_),
      itemTextColor_(other.itemTextColor_) {}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Clamps the old index to the new list without notifying: index 4 with three options becomes
    // 2.
    Set(value_, false);
    // Still needed after Set, which returns early when the index is unchanged although its text
    // may be new.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        options_.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int32_t value, bool sendCallback) {
    // An empty list gives 0 here, not -1, which keeps the range valid for std::clamp. With five
    // options a value of 9 becomes 4.
    const int32_t last = std::max(0, static_cast<int32_t>(options_.size()) - 1);
    const int32_t clamped = std::clamp(value, 0, last);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    // Raised last, when the index and caption already agree. A listener may destroy this dropdown,
    // so no member is touched afterwards.
    if (sendCallback) onValueChanged.Raise(value_);
}

// Looks the path up on first use and keeps the result in a handle. A failed lookup leaves the
// handle empty, so the next call tries again.
Text* Dropdown::CaptionText() const {
    if (Text* text = captionText_.Get()) return text;
    if (captionTextPath_.empty() || GetTransform() == nullptr) return nullptr;
    Transform* found = FindRelative(GetTransform(), captionTextPath_);
    Text* text = found != nullptr ? found->GetGameObject()->GetComponent<Text>() : nullptr;
    captionText_ = Ref<Text>(text);
    return text;
}

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = Ref<Text>(text);
    // Without this a null or destroyed text would be replaced by the one the old path leads to.
    captionTextPath_.clear();
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = CaptionText();
    if (caption == nullptr) return;
    // False when there are no options, which empties the caption.
    const bool valid = value_ >= 0 && static_cast<size_t>(value_) < options_.size();
    caption->SetText(valid ? options_[static_cast<size_t>(value_)].text : std::string());
}

bool Dropdown::IsExpanded() const {
    return static_cast<bool>(list_);
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || options_.empty()) return;
    Canvas* canvas = GetGameObject()->GetComponentInParent<Canvas>();
    auto* own = dynamic_cast<RectTransform*>(GetTransform());
    if (canvas == nullptr || own == nullptr) return;
    auto* canvasRect = dynamic_cast<RectTransform*>(canvas->RootCanvas()->GetTransform());
    if (canvasRect == nullptr) return;

    Vector3 corners[4];
    own->GetWorldCorners(corners);
    // Corners are taken into the root canvas's space, where the list will live, so its place and
    // width don't depend on scales between the canvas and this object.
    const Vector3 bottomLeft = canvasRect->InverseTransformPoint(corners[0]);
    const Vector3 topLeft = canvasRect->InverseTransformPoint(corners[1]);
    const Vector3 bottomRight = canvasRect->InverseTransformPoint(corners[3]);
    const float width = bottomRight.x - bottomLeft.x;
    const float height = itemHeight_ * static_cast<float>(options_.size());
    const Rect area = canvasRect->GetRect();
    float top = bottomLeft.y;
    // Flips above only if the list overflows below and fits above. With a canvas from -960 to 960,
    // a dropdown from -800 to -720 and five rows of 80, the bottom would be at -1200, so the top
    // moves to -720 + 400 = -320. When neither side fits, the list stays below.
    if (top - height < area.YMin() && topLeft.y + height <= area.YMax()) top = topLeft.y + height;

    RectTransform* blocker = MakeRect("Blocker", canvasRect);
    blocker->SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, Vector2::Zero(), Vector2::Zero());
    auto* blockerCanvas = blocker->GetGameObject()->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    // One below the list, so rows are hit before the blocker, and the blocker before the rest of
    // the game's UI.
    blockerCanvas->SetSortingOrder(kListSortingOrder - 1);
    // Draws nothing visible, but gives raycasts a graphic to hit; clicks reach the blocker through
    // it.
    blocker->GetGameObject()->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->GetGameObject()->AddComponent<DropdownBlocker>()->Bind(this);
    blocker_ = Ref<GameObject>(blocker->GetGameObject());

    RectTransform* list = MakeRect("Dropdown List", canvasRect);
    // With the pivot at the top left, the position below names that corner and the height extends
    // downwards.
    list->SetPivot({0.0f, 1.0f});
    list->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {bottomLeft.x, top}, {width, height});
    auto* listCanvas = list->GetGameObject()->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(kListSortingOrder);
    list->GetGameObject()->AddComponent<Image>()->SetColor(listColor_);
    list_ = Ref<GameObject>(list->GetGameObject());

    for (size_t i = 0; i < options_.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        RectTransform* item = MakeRect("Item " + std::to_string(i) + ": " + options_[i].text, list);
        // Rows hang from the list's top edge and are placed by their centres: at a height of 80,
        // row 2 is centred 80 * 2.5 = 200 below it.
        item->SetLayout({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -itemHeight_ * (static_cast<float>(i) + 0.5f)},
                        {0.0f, itemHeight_});
        item->GetGameObject()->AddComponent<Image>()->SetColor(index == value_ ? selectedItemColor_
                                                                               : itemColor_);
        item->GetGameObject()->AddComponent<DropdownItem>()->Bind(this, index);

        RectTransform* label = MakeRect("Item Label", item);
        label->SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, Vector2::Zero(), Vector2::Zero());
        label->SetOffsetMin({kLabelInset, 0.0f});
        label->SetOffsetMax({-kLabelInset, 0.0f});
        auto* text = label->GetGameObject()->AddComponent<Text>();
        // Leaves the row's image as the target, so the text doesn't take the click.
        text->SetRaycastTarget(false);
        text->SetText(options_[i].text);
        text->SetFontSize(itemFontSize_);
        text->SetColor(itemTextColor_);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetHorizontalOverflow(HorizontalWrap::Overflow);
    }
}

void Dropdown::Hide() {
    Close(list_);
    Close(blocker_);
}

void Dropdown::Choose(int32_t index) {
    // A listener of onValueChanged may destroy the dropdown during SetValue; the handle tells
    // whether it is still there. Choosing the current option raises nothing but still closes the
    // list.
    const Ref<Dropdown> self(this);
    SetValue(index);
    if (self) Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list hangs under the root canvas, not under this object, so it wouldn't disappear along
    // with the dropdown.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::RemapReferences(const RefRemap& remap) {
    Selectable::RemapReferences(remap);
    remap.Apply(captionText_);
}

void Dropdown::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Selectable::LoadFields(fields, context);
    std::vector<std::string> texts;
    if (ReadField(fields, "options", texts, context)) {
        options_.clear();
        for (std::string& text : texts)
            options_.push_back({std::move(text), nullptr});
    }
    ReadField(fields, "value", value_, context);
    // Done after both fields are read, so the index is checked against the loaded options whatever
    // their order in the file. No listener is notified.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int32_t>(options_.size()) - 1));
    // Drops the text found through the old path, so that the next CaptionText call looks up the
    // new one.
    if (ReadField(fields, "captionText", captionTextPath_, context)) captionText_.Reset();
    ReadField(fields, "itemHeight", itemHeight_, context);
    ReadField(fields, "itemFontSize", itemFontSize_, context);
    ReadField(fields, "listColor", listColor_, context);
    ReadField(fields, "itemColor", itemColor_, context);
    ReadField(fields, "selectedItemColor", selectedItemColor_, context);
    ReadField(fields, "itemTextColor", itemTextColor_, context);
}

void DropdownItem::Bind(Dropdown* owner, int32_t index) {
    owner_ = Ref<Dropdown>(owner);
    index_ = index;
}

void DropdownItem::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // The dropdown may be gone by the time a row is clicked, so it is reached through a handle.
    if (Dropdown* owner = owner_.Get()) owner->Choose(index_);
}

void DropdownBlocker::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Closes without touching the value.
    if (Dropdown* owner = owner_.Get()) owner->Hide();
}

}  // namespace engine
