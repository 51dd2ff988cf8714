#include "meta/SkinArmyItem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/Global.h"

void SkinArmyItem::EndTrial() {
    mIsTrial = false;
    if (engine::Text* text = Txt_Trial.Get()) text->GetGameObject()->SetActive(false);
}

void SkinArmyItem::ShowTrialTime(float seconds) {
    mIsTrial = true;
    engine::Text* text = Txt_Trial.Get();
    if (text == nullptr) return;
    text->GetGameObject()->SetActive(true);
    text->SetText(Global::FormatIntToStringDate(static_cast<int32_t>(std::trunc(std::max(seconds, 0.0f)))));
}
