#include "services/InsertVideo.h"

#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "framework/ABUIManagerDepend.h"

namespace {

int64_t requestSerial = 0;

}  // namespace

InsertVideo::InsertVideo(std::string mainScene, std::string subScene)
    : mainScene_(std::move(mainScene)),
      subScene_(std::move(subScene)),
      sessionId_("iv-" + std::to_string(++requestSerial)) {}

bool InsertVideo::Play() {
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_GamePanel")) return false;
    ++played;
    engine::Log::Info("InsertVideo: no advertisement SDK in this build; interstitial " + sessionId_ +
                      " for " + mainScene_ + " / " + subScene_ + " not shown");
    return true;
}
