/*
 * Binds the widgets of one task row to a shared TaskInfo and carries out its claim. The
 * constructor looks up the widgets; Init stores the task, and InitInfo writes the fixed texts,
 * connects the button and ends in UpdateInfo, which can be called again whenever the task changes.
 * BtnState steers the display: 1 is in progress, 2 is claimable and other values show as
 * completed. A click moves 2 to 0, saves that, then informs the task panel, the home panel and the
 * analytics. Missing widgets stay empty references and are skipped.
 */
#include "meta/TaskItem.h"

#include <algorithm>
#include <functional>

#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/KUI_TaskPanel.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

bool IsChinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

void SetSprite(Image* image, const char* name) {
    if (image == nullptr) return;
    // When the bundle has no such sprite, the image keeps the one it has.
    if (auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name))
        image->SetSprite(sprite);
}

// A row's widgets by child path; a missing one is null (the panel logged it once for the template).
struct RowWidgets {
    explicit RowWidgets(GameObject* row) : row_(row) {}
    GameObject* Child(const std::string& path) const {
        Transform* found = row_ != nullptr ? row_->GetTransform()->Find(path) : nullptr;
        return found != nullptr ? found->GetGameObject() : nullptr;
    }
    template <class T>
    T* Get(const std::string& path) const {
        // Null both when the child is missing and when it lacks the component, so callers need one
        // check.
        GameObject* object = Child(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    void OnClick(const std::string& path, std::function<void()> handler,
                 std::vector<ScopedConnection>& connections) const {
        if (Button* button = Get<Button>(path))
            connections.emplace_back(button->onClick.Add(std::move(handler)));
    }
    GameObject* row_;
};

}  // namespace

TaskItem::TaskItem(GameObject* row) : row_(row) {
    // The panel checks the row template once and logs what it lacks; the rows look up quietly.
    const RowWidgets widgets(row);
    Type = Ref<GameObject>(widgets.Child("Type"));
    Name = Ref<Text>(widgets.Get<Text>("Type/Name"));
    Des = Ref<Text>(widgets.Get<Text>("Type/Des"));
    Progress = Ref<GameObject>(widgets.Child("Progress"));
    // The fill is moved through its rect offsets, so a plain Transform is no use here: the cast
    // then gives null and UpdateInfo leaves the bar alone.
    if (GameObject* fill = widgets.Child("Progress/Value"))
        Value = Ref<RectTransform>(dynamic_cast<RectTransform*>(fill->GetTransform()));
    CurCount = Ref<Text>(widgets.Get<Text>("Progress/CurCount"));
    MaxCount = Ref<Text>(widgets.Get<Text>("Progress/MaxCount"));
    CoinCount = Ref<Text>(widgets.Get<Text>("CoinCount"));
    Btn_Claim = Ref<Button>(widgets.Get<Button>("Btn_Claim"));
    // The button and its picture are two components of the same child.
    Btn_ClaimImage = Ref<Image>(widgets.Get<Image>("Btn_Claim"));
    Btn_ClaimText = Ref<Text>(widgets.Get<Text>("Btn_Claim/Text"));
}

// Types not listed get a bar, so a new task type without one has to be added here.
bool TaskItem::HasProgress(TaskType type) {
    switch (type) {
        case TaskType::eLogin:
        case TaskType::eOnlineTime:
        case TaskType::eLoginNoon:
        case TaskType::eLoginNight:
        case TaskType::eGameTimeLessOneMinute:
            return false;
        default:
            return true;
    }
}

float TaskItem::FillWidth(int32_t cur, int32_t max) {
    // A task without a positive maximum counts as full, which also avoids dividing by zero.
    if (max <= 0) return maxWidth;
    // 3 of 10 gives 66.33. The clamp keeps 12 of 10 at 221.1 and a negative count at 0.
    return std::clamp(maxWidth * static_cast<float>(cur) / static_cast<float>(max), 0.0f, maxWidth);
}

void TaskItem::Init(std::shared_ptr<TaskInfo> info) {
    // The row shares the task object instead of copying it, so the state written by a claim is
    // visible to its other holders.
    mInfo = std::move(info);
    InitInfo();
}

void TaskItem::InitInfo() {
    if (mInfo == nullptr) return;
    const bool progress = HasProgress(mInfo->Type);
    if (Progress) Progress->SetActive(progress);
    if (Type) {
        Transform* at = Type->GetTransform();
        // With a progress bar the name and description move up by 14 to make room; without one
        // they sit at 0. Only y changes.
        const float y = progress ? 14.0f : 0.0f;
        if (auto* rect = dynamic_cast<RectTransform*>(at)) {
            rect->SetAnchoredPosition(Vector2{rect->AnchoredPosition().x, y});
        } else {
            const Vector3 p = at->LocalPosition();
            at->SetLocalPosition(Vector3{p.x, y, p.z});
        }
    }
    if (Name) Name->SetText(mInfo->Name);
    if (Des) Des->SetText(mInfo->Des);
    if (MaxCount) MaxCount->SetText(ToText(mInfo->MaxCount));
    if (CoinCount) CoinCount->SetText(CoinUnit::UnitConversion(ToText(mInfo->Coin), true));
    // The handler captures this, so its connection is held in a member and must not outlive the
    // row. That is also why rows cannot be copied.
    if (Btn_Claim) claim_ = Btn_Claim->onClick.Add([this] { OnClickClaimBtn(); });
    UpdateInfo();
}

void TaskItem::UpdateInfo() {
    if (mInfo == nullptr) return;
    const bool chinese = IsChinese();
    // The defaults describe a full bar and suit the claimable and completed states. Only state 1
    // replaces them with the real count, so 3 of 10 shows "3" there and "10" in the other states.
    float width = maxWidth;
    int32_t shown = mInfo->MaxCount;
    if (mInfo->BtnState == 1) {
        if (Btn_Claim) Btn_Claim->SetInteractable(false);
        // A task in progress has no caption, just the sprite.
        if (Btn_ClaimText) Btn_ClaimText->SetText("");
        SetSprite(Btn_ClaimImage.Get(), "Skin_suosp");
        width = FillWidth(mInfo->CurCount, mInfo->MaxCount);
        shown = mInfo->CurCount;
    } else if (mInfo->BtnState == 2) {
        if (Btn_Claim) Btn_Claim->SetInteractable(true);
        if (Btn_ClaimText) Btn_ClaimText->SetText(chinese ? "领取" : "Claim");
        SetSprite(Btn_ClaimImage.Get(), "Skin_CoinBtnsp");
    } else {
        // Reached by every state other than 1 and 2, including the 0 that a claim writes.
        if (Btn_Claim) Btn_Claim->SetInteractable(false);
        if (Btn_ClaimText) Btn_ClaimText->SetText(chinese ? "已完成" : "Completed");
        SetSprite(Btn_ClaimImage.Get(), "Skin_huisp");
    }
    if (CurCount) CurCount->SetText(ToText(shown));
    if (Value) {
        // The left edge stays at -118.05 and the right edge follows the width: 221.1 puts it at
        // 103.05, 66.33 at -51.72, and 0 makes both edges meet. The y offsets are kept.
        Value->SetOffsetMin(Vector2{kFillLeft, Value->OffsetMin().y});
        Value->SetOffsetMax(Vector2{width + kFillLeft, Value->OffsetMax().y});
    }
}

void TaskItem::OnClickClaimBtn() {
    // Checks the state itself rather than relying on the button being disabled.
    if (mInfo == nullptr || mInfo->BtnState != 2) return;
    // No claim while the panel is locked (its entry, or another row's claim animation).
    if (const KUI_TaskPanel* panel = KUI_TaskPanel::Current(); panel != nullptr && panel->CheckIsLock()) {
        engine::Log::Info("isLock......");
        return;
    }
    // Changed before anything else is told of the claim, so a second click returns at the first
    // check and one task pays once.
    mInfo->BtnState = 0;
    if (Btn_Claim) Btn_Claim->SetInteractable(false);
    if (Btn_ClaimText) Btn_ClaimText->SetText(IsChinese() ? "已完成" : "Completed");
    SetSprite(Btn_ClaimImage.Get(), "Skin_huisp");
    // Saved as completed with the full count, whatever CurCount holds.
    PlayerDate::SaveTaskInfo(mInfo->Id, 0, mInfo->MaxCount);
    // Id, coins and start position are read before Claim1 runs, so the calls after it do not
    // depend on what the panel does to this row.
    const int32_t id = mInfo->Id;
    const int32_t coins = mInfo->Coin;
    const Vector3 from = Btn_Claim ? Btn_Claim->GetTransform()->Position() : Vector3::Zero();
    if (KUI_TaskPanel* panel = KUI_TaskPanel::Current()) panel->Claim1(mUIIndex);
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current())
        home->PlayCoinFly(ToText(coins), from, nullptr, false);
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent("TaskFinish:", ToText(id));
        sdk->GALevelevent("TaskFinish", ToText(id));
    }
}

void TaskItem::WritePos() {
    // Must run before RrfreshPosForTop, which measures from this position.
    if (GameObject* row = row_.Get()) mToTopBeginPos = row->GetTransform()->LocalPosition();
}

void TaskItem::RrfreshPosForTop(float value) {
    if (GameObject* row = row_.Get())
        row->GetTransform()->SetLocalPosition(mToTopBeginPos + Vector3{0.0f, value, 0.0f});
}
