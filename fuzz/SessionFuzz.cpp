// Scripted sessions (--input FILE): the text parsed and played frame by frame, as the headless runner
// plays it, up to a bound on the frames (a script may rightly wait for hours).

#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using engine::InputScript;

namespace {

constexpr int kMaxFrames = 5000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    const InputScript script = InputScript::Parse(std::string(fuzz::AsText(data, size)), "fuzz.txt");
    engine::InputScriptPlayer player(&script);
    for (int frame = 0; frame < kMaxFrames && !player.Finished(); ++frame) {
        const engine::InputScriptPlayer::Notices notices = player.BeforeFrame();
        engine::Input::BeginFrame();
        // A screenshot is written beside the others, never elsewhere.
        for (const std::string& shot : notices.shots) {
            if (!InputScript::IsShotName(shot) || shot.find('/') != std::string::npos || shot == "." ||
                shot == "..") {
                abort();
            }
        }
    }
    engine::Input::Reset();
    return 0;
}
