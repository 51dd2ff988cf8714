#include "meta/MerItem.h"

#include <algorithm>

#include "data/LevelDate.h"
#include "data/LevelDateManger.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/Toast.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr int32_t kTierCount = 3;

std::string Localised(const std::string& key) {
    return LocalizationManager::m_Instance()->GetValue(key);
}

bool IsChinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

// The board type whose army a level mission trains: mission 3 miner (PlayId 1) or sword (2), mission 4
// archer (1) or mage (2); -1 for the coin missions.
int32_t TrainedBoardType(int32_t levelId, int32_t playId) {
    if (playId != 1 && playId != 2) return -1;
    if (levelId == 3) return playId == 1 ? 0 : 1;
    if (levelId == 4) return playId == 1 ? 2 : 3;
    return -1;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The mission's name and description: the mission's own texts on the Chinese screen, the language
// table's ("mer_name<id>", "mer_desc<id>") on the others when it has them.
std::string MissionText(const std::string& own, const std::string& key) {
    if (IsChinese()) return own;
    const std::string table = Localised(key);
    return table.empty() ? own : table;
}

}  // namespace

MerItem::MerItem(GameObject* row) : row_(row) {
    const PanelWidgets widgets("KUI_TaskPanel/MerItem", row);
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    Img_icon = Ref<Image>(widgets.Get<Image>("Img_icon"));
    Txt_name = Ref<Text>(widgets.Get<Text>("Txt_name"));
    Txt_miaoshu = Ref<Text>(widgets.Get<Text>("Txt_miaoshu"));
    Txt_jiangli = Ref<Text>(widgets.Get<Text>("Txt_jiangli"));
    Img_progress = Ref<Image>(widgets.Get<Image>("Img_progressBg/Img_progress"));
    Txt_time = Ref<Text>(widgets.Get<Text>("Txt_time"));
    Btn_start = Ref<GameObject>(widgets.Child("Btn_start"));
    Btn_claim = Ref<GameObject>(widgets.Child("Btn_claim"));
    widgets.OnClick(
        "Btn_start", [this] { OnClickStart(); }, buttons_);
    widgets.OnClick(
        "Btn_claim", [this] { OnClickClaim(); }, buttons_);
}

LevelDate* MerItem::merInfo() const {
    return levelId_ != 0 ? LevelDateManger::m_Instance()->FindLevel(levelId_) : nullptr;
}

void MerItem::SetMessage(LevelDate* level) {
    levelId_ = level != nullptr ? level->LevelId : 0;
    if (GameObject* row = row_.Get()) row->SetActive(level != nullptr);
    if (level == nullptr) return;
    const std::string id = ToText(level->LevelId);
    if (Txt_name)
        Txt_name->SetText(MissionText(level->LevelName, "mer_name" + id) + "  " + ToText(level->levelCount) +
                          "/" + ToText(kTierCount));
    if (Txt_miaoshu) Txt_miaoshu->SetText(MissionText(level->LevelMiaoshu, "mer_desc" + id));
    const int32_t reward = level->GetJiangli();
    const int32_t trained = TrainedBoardType(level->LevelId, level->PlayId);
    std::string sprite = "coinsp";
    if (trained >= 0) {
        sprite = "army" + ToText(trained) + "_1sp";
        if (Txt_jiangli)
            Txt_jiangli->SetText(Localised("army_name" + ToText(trained)) + " Lv+" + ToText(reward));
    } else if (Txt_jiangli) {
        Txt_jiangli->SetText("+" + ToText(reward));
    }
    if (Img_icon) {
        if (auto picture = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", sprite))
            Img_icon->SetSprite(picture);
    }
    ShowState(*level);
}

void MerItem::ShowState(const LevelDate& level) {
    const bool finished = level.IsLingqu;
    if (Btn_start) Btn_start->SetActive(!finished && !level.Is_start);
    if (Btn_claim) Btn_claim->SetActive(finished);
    if (finished) {
        if (Txt_time) Txt_time->SetText(Localised("mer_done"));
        if (Img_progress) Img_progress->SetFillAmount(1.0f);
        return;
    }
    ShowMerTime(level.Is_start ? level.levelTime : level.EndTime);
}

void MerItem::ShowMerTime(int32_t times) {
    const LevelDate* level = merInfo();
    if (Txt_time) Txt_time->SetText(TimeText(std::max(0, times)));
    if (Img_progress == nullptr) return;
    const bool running = level != nullptr && level->Is_start;
    const int32_t total = level != nullptr ? level->EndTime : 0;
    const float done =
        running && total > 0 ? 1.0f - static_cast<float>(times) / static_cast<float>(total) : 0.0f;
    Img_progress->SetFillAmount(std::clamp(done, 0.0f, 1.0f));
}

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

void MerItem::OnClickStart() {
    LevelDate* level = merInfo();
    if (level == nullptr || level->Is_start || level->IsLingqu) return;
    if (TaskManager::m_Instance()->CheckServerTime()) {
        ShowToast(Localised("hint_network_failed"));
        return;
    }
    if (SDKManager* sdk = SDKManager::Instance()) sdk->GAevent("MerTask_Start");
    level->OnclickStart();
}

void MerItem::OnClickClaim() {
    LevelDate* level = merInfo();
    if (level == nullptr || !level->IsLingqu) return;
    // The claim saves the next tier and reloads the list; `level` is gone once it returns.
    level->SureOnclick(false);
}
