/*
 * Drives one timed-mission row: looks up its widgets, draws the mission's current state and turns
 * button clicks into starts, previews and payments. SetMessage stores the mission's id and calls
 * InitInfo, which picks the look from the mission's flags; ShowMerTime runs the same redraw on a
 * countdown. Clicks look the mission up again and check its flags before acting, so a stale click
 * does nothing. A plain claim opens the panel's award preview, whose button pays later through
 * Lingqu, while a video claim pays double from a callback that may outlive the row.
 */
#include "meta/MerItem.h"

#include <algorithm>
#include <functional>

#include "battle/GameModeManager.h"
#include "data/LevelDate.h"
#include "data/LevelDateManger.h"
#include "engine/core/NumberText.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "meta/KUI_TaskPanel.h"
#include "meta/TaskManager.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// The tier number at which mission 2 previews a ticket beside its coins.
constexpr int32_t kTierCount = 3;

bool IsChinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // matched again and the loop ends.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The mission's name and description: the mission's own texts on the Chinese screen, the language
// table's ("mer_name<id>", "mer_desc<id>") on the others when it has them.
std::string MissionText(const std::string& own, const std::string& key) {
    if (IsChinese()) return own;
    const std::string table = LocalizationManager::m_Instance()->GetValue(key);
    // An id without a table entry falls back to the mission's own text, so the label is never
    // blanked by a missing translation.
    return table.empty() ? own : table;
}

const char* NetworkText() {
    return IsChinese() ? "网络连接失败，请重试！" : "Network connection failed, please try again!";
}

void PlayClick() {
    Camera* camera = Camera::Main();
    // Without a main camera the click still sounds, placed at the world origin.
    const Vector3 at = camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero();
    GameModeManager::m_Instance()->PlayAudio("onclick", at, false, false, 0.3f);
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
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
        GameObject* object = Child(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // The connection goes into the caller's vector, which ties the handler's life to that vector.
    // When the button is missing, nothing is connected and the handler is dropped.
    void OnClick(const std::string& path, std::function<void()> handler,
                 std::vector<ScopedConnection>& connections) const {
        if (Button* button = Get<Button>(path))
            connections.emplace_back(button->onClick.Add(std::move(handler)));
    }
    GameObject* row_;
};

}  // namespace

MerItem::MerItem(GameObject* row) : m_obj(row) {
    // The panel checks the row template once and logs what it lacks; the rows look up quietly.
    const RowWidgets widgets(row);
    titleName = Ref<Text>(widgets.Get<Text>("Content/titleName"));
    matterContent = Ref<Text>(widgets.Get<Text>("Content/matter"));
    merTime = Ref<Text>(widgets.Get<Text>("Content/tasktime"));
    for (size_t i = 0; i < images.size(); ++i) {
        // Widget names count from 1 and the arrays from 0: images[0] is Image1, and images[2],
        // used for armies, is Image3.
        const std::string image = "Content/award/ImgContent/Image" + ToText(static_cast<int32_t>(i + 1));
        images[i] = Ref<Image>(widgets.Get<Image>(image));
        imageTexts[i] = Ref<Text>(widgets.Get<Text>(image + "/Text"));
    }
    StartTaskBtn = Ref<GameObject>(widgets.Child("Content/StartButton"));
    GetAwardBtn = Ref<GameObject>(widgets.Child("Content/GetButton"));
    AdverBtn = Ref<GameObject>(widgets.Child("Content/AdverButton"));
    Progress = Ref<GameObject>(widgets.Child("Content/Progress"));
    progressBar = Ref<Image>(widgets.Get<Image>("Content/Progress/bar"));
    countTime = Ref<Text>(widgets.Get<Text>("Content/Progress/CurCount"));
    // The handlers capture `this`. They are held in buttons_, a member of the row, so they are
    // disconnected when the row is destroyed.
    widgets.OnClick(
        "Content/StartButton", [this] { OnClickStartTask(); }, buttons_);
    widgets.OnClick(
        "Content/GetButton", [this] { OnClickGetAwardTask(); }, buttons_);
    widgets.OnClick(
        "Content/AdverButton", [this] { OnClickAdverTask(); }, buttons_);
}

// Tells a video callback still waiting that the row is gone; it then pays through the mission's id
// instead of touching `this`.
MerItem::~MerItem() {
    *alive_ = false;
}

LevelDate* MerItem::GetLevelDate() const {
    // Id 0 means the row is unbound, so no lookup is made.
    return LevelId != 0 ? LevelDateManger::m_Instance()->FindLevel(LevelId) : nullptr;
}

// The id must be stored before InitInfo, which finds the mission by that id and does not use the
// pointer passed here. A null level hides the row and leaves id 0.
void MerItem::SetMessage(LevelDate* level) {
    LevelId = level != nullptr ? level->LevelId : 0;
    if (GameObject* row = m_obj.Get()) row->SetActive(level != nullptr);
    InitInfo();
}

// Any playId other than 2 gets the first army of the pair: (3, 1) gives army0_1sp and (3, 2) gives
// army1_1sp. An empty result tells InitInfo that there is no army to preview.
std::string MerItem::ArmySprite(int32_t levelId, int32_t playId) {
    if (levelId == 3) return playId == 2 ? "army1_1sp" : "army0_1sp";
    if (levelId == 4) return playId == 2 ? "army3_1sp" : "army2_1sp";
    return {};
}

void MerItem::InitInfo() {
    const LevelDate* m = GetLevelDate();
    if (m == nullptr) return;
    // Copies of the tier and army are kept for the title, the preview and the later claim click;
    // they are as fresh as the last InitInfo.
    merCount = m->levelCount;
    LevelId = m->LevelId;
    PlayId = m->PlayId;
    const std::string id = ToText(m->LevelId);
    if (titleName)
        titleName->SetText(MissionText(m->LevelName, "mer_name" + id) + "( " + ToText(merCount) + " )");
    if (matterContent) matterContent->SetText(MissionText(m->LevelMiaoshu, "mer_desc" + id));
    if (merTime) merTime->SetText(TimeText(m->EndTime));

    float fill = 0.0f;
    // The waiting reward is tested before the running flag, so it wins if both are set. Each
    // branch sets all four widgets, because the row may come from any of the other looks.
    if (m->IsLingqu) {
        Show(StartTaskBtn, false);
        Show(Progress, false);
        Show(GetAwardBtn, true);
        Show(AdverBtn, true);
    } else if (m->Is_start) {
        Show(StartTaskBtn, false);
        Show(GetAwardBtn, false);
        Show(AdverBtn, false);
        Show(Progress, true);
        // levelTime counts down, so the bar grows as it falls: with EndTime 600 and levelTime 150
        // the fill is 1 - 150/600 = 0.75. An EndTime of zero gives a full bar and avoids the
        // division.
        fill =
            m->EndTime > 0 ? 1.0f - static_cast<float>(m->levelTime) / static_cast<float>(m->EndTime) : 1.0f;
    } else {
        Show(StartTaskBtn, true);
        Show(GetAwardBtn, false);
        Show(AdverBtn, false);
        Show(Progress, false);
    }
    // The clamp covers a levelTime below zero or above EndTime. In the two looks that are not
    // running, the fill is 0.
    if (progressBar) progressBar->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));

    // The award preview: coins (and the ticket of mission 2's last tier), or the levels of an army.
    const int32_t reward = m->GetJiangli();
    // Hiding an image leaves its text as it was, since the text is written again when the image is
    // next shown.
    const auto preview = [this](size_t k, bool shown, const std::string& text) {
        if (images[k]) images[k]->GetGameObject()->SetActive(shown);
        if (shown && imageTexts[k]) imageTexts[k]->SetText(text);
    };
    // This case comes first, so mission 2 at tier 3 shows coins and "x1" whatever its PlayId.
    if (m->LevelId == 2 && merCount == kTierCount) {
        preview(0, true, ToText(reward));
        preview(1, true, "x1");
        preview(2, false, "");
    } else if (m->PlayId != 0) {
        const std::string sprite = ArmySprite(m->LevelId, m->PlayId);
        if (sprite.empty()) return;
        if (images[2]) {
            // If the sprite can't be loaded, the image keeps its present picture and the level
            // text below is still shown.
            if (auto picture =
                    ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", sprite))
                images[2]->SetSprite(picture);
        }
        preview(0, false, "");
        preview(1, false, "");
        preview(2, true, "Lv+" + ToText(reward));
    } else {
        preview(0, true, ToText(reward));
        preview(1, false, "");
        preview(2, false, "");
    }
}

// The countdown label comes from `times`, with negatives shown as zero, but the bar is computed by
// InitInfo from the mission's own levelTime. The mission should therefore be updated before this
// call for the two to agree.
void MerItem::ShowMerTime(int32_t times) {
    if (countTime) countTime->SetText(TimeText(std::max(0, times)));
    InitInfo();
    if (progressBar && progressBar->FillAmount() >= 1.0f) progressBar->SetFillAmount(1.0f);
}

// Swaps each unit sign for a letter and a space, then trims the end: "1天2时" becomes "1d 2h " and
// finally "1d 2h". Seconds get no space, as they close the text.
std::string MerItem::TimeText(int32_t seconds) {
    std::string text = Global::FormatIntToStringDateValueTask(seconds);
    if (IsChinese()) return text;
    text = ReplaceAll(text, "天", "d ");
    text = ReplaceAll(text, "时", "h ");
    text = ReplaceAll(text, "分", "m ");
    text = ReplaceAll(text, "秒", "s");
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void MerItem::OnClickStartTask() {
    PlayClick();
    LevelDate* level = GetLevelDate();
    // A running mission or one with a waiting reward can't be started again; the click sound has
    // played by then.
    if (level == nullptr || level->Is_start || level->IsLingqu) return;
    SDKManager* sdk = SDKManager::Instance();
    // A true result means the server time can't be used, so the start is refused with the network
    // message and the mission is left unchanged.
    if (TaskManager::m_Instance()->CheckServerTime()) {
        if (sdk != nullptr) sdk->Tips(TipsType::Tips_ClickStartTaskBtn, NetworkText());
        return;
    }
    if (sdk != nullptr) {
        sdk->CustomEvent("MerTask_Start", "");
        sdk->GAevent("MerTask_Start");
    }
    level->OnclickStart();
}

// Pays nothing itself. It opens the preview with this row's reward and registers the row with the
// panel, whose preview button then pays it.
void MerItem::OnClickGetAwardTask() {
    PlayClick();
    const LevelDate* level = GetLevelDate();
    if (level == nullptr || !level->IsLingqu) return;
    SDKManager* sdk = SDKManager::Instance();
    if (TaskManager::m_Instance()->CheckServerTime()) {
        if (sdk != nullptr) sdk->Tips(TipsType::Tips_ClickReceiveAwardTaskBtn, NetworkText());
        return;
    }
    if (sdk != nullptr) {
        sdk->CustomEvent("MerTask_Get", "");
        sdk->GAevent("MerTask_Get");
    }
    if (KUI_TaskPanel* panel = KUI_TaskPanel::Current()) {
        panel->ShowAwardContent(LevelId, merCount, level->GetJiangli(), PlayId);
        panel->setMerItemId(m_obj.Get());
    }
}

void MerItem::OnClickAdverTask() {
    PlayClick();
    const LevelDate* level = GetLevelDate();
    if (level == nullptr || !level->IsLingqu) return;
    if (KUI_TaskPanel* panel = KUI_TaskPanel::Current()) panel->setMerItemId(m_obj.Get());
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // The reward finds its mission by id, so a row rebuilt meanwhile still pays it once.
    const int32_t id = LevelId;
    // The weak pointer lets the callback test whether the row still exists without keeping
    // anything alive; reading a member through `this` first would be invalid once the row is
    // destroyed.
    const std::weak_ptr<bool> alive = alive_;
    video.onRewarded = [this, alive, id] {
        const auto living = alive.lock();
        if (living && *living) {
            GetMerAwardSucceed();
            return;
        }
        LevelDate* mission = LevelDateManger::m_Instance()->FindLevel(id);
        // The waiting flag is checked again because the reward may have been claimed while the
        // video played; in that case nothing is paid.
        if (mission != nullptr && mission->IsLingqu) mission->SureOnclick(true);
    };
    video.AdsClick();
}

void MerItem::Lingqu() {
    LevelDate* level = GetLevelDate();
    // The claim saves the next tier and reloads the list; `level` is gone once it returns.
    if (level != nullptr && level->IsLingqu) level->SureOnclick(false);
}

void MerItem::GetMerAwardSucceed() {
    LevelDate* level = GetLevelDate();
    if (level == nullptr || !level->IsLingqu) return;
    // The mission list is reloaded by this claim, so neither `level` nor any value read from it is
    // used afterwards.
    level->SureOnclick(true);
    if (SDKManager* sdk = SDKManager::Instance()) sdk->GAevent("MerAwardSucced");
}
