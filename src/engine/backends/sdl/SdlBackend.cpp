#include "engine/backends/sdl/SdlBackend.h"

namespace engine {

void SdlBackend::InstallCodecs() {}

}  // namespace engine
