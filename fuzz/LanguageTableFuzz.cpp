// Language tables (content/resources/language/*.txt): "key=value" lines, and their texts laid out as
// a label lays them out (rich text tags included).

#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/text/TextLayout.h"
#include "framework/LocalizationManager.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::OpenFontsOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    const auto table = LocalizationManager::ParseTable(std::string(fuzz::AsText(data, size)));
    for (const auto& [key, value] : table) {
        // A key is the text before the first '=' of a line, so it holds neither a '=' nor a line break.
        if (key.find('=') != std::string::npos || key.find('\n') != std::string::npos) abort();
        if (value.find('\n') != std::string::npos) abort();
    }
    int laidOut = 0;
    for (const auto& [key, value] : table) {
        if (++laidOut > 16) break;
        engine::TextSettings settings;
        settings.extents = {400.0f, 120.0f};  // a label's box
        engine::LayoutText(value, settings);
    }
    return 0;
}
