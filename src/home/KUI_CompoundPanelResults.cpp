// What the results screen asks of the home panel on the way back from a battle: the reward coins'
// flight into the top bar, the return-home step and the upgrade screen after a defeat.
#include <string>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"

using namespace engine;

void KUI_CompoundPanel::HomePanel(bool isWin) {
    Later(*this, isWin ? 1.0f : 0.3f, [isWin](KUI_CompoundPanel& panel) {
        Log::Info(std::string("home: back from a ") + (isWin ? "won" : "lost") + " battle");
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->IsShowBottom(true);
        panel.OnClickHomeBtn();
    });
}

void KUI_CompoundPanel::mImageSprite(int32_t id, int32_t num) {
    const std::string spriteName = "army" + std::to_string(id) + "_" + std::to_string(num) + "sp";
    Image* image = PanelWidgets("KUI_CompoundPanel", Resource()).Get<Image>("Root_ArmyInfo/Img_ArmyIcon");
    if (image == nullptr) return;
    if (auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", spriteName)) {
        image->SetSprite(sprite);
    } else {
        Log::Warning("home: no army picture '" + spriteName + "'");
    }
}
