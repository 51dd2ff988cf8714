#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

// Finds the fonts of the machine through fontconfig. Text looks the same headless and in the window
// because both take their faces from here. Main thread only.
class FontLibrary {
public:
    // The game's face: Chinese and Latin.
    static constexpr std::string_view kDefaultFamily = "WenQuanYi Micro Hei";
    // For the code points the default face lacks.
    static constexpr std::string_view kFallbackFamily = "DejaVu Sans";

    // The default family, then the fallback, resolved on first use; missing ones are left out (and
    // logged once), so the chain may be empty on a machine without either.
    static const FontFace& Default();
    // The regular face of an installed family (names compare ignoring case and blanks). A family the
    // machine lacks gives nullptr and one warning naming it, however often it is asked for.
    static std::shared_ptr<Font> FindFamily(std::string_view family);
    // The families in order, without the missing ones.
    static FontFace Chain(const std::vector<std::string>& families);
    // A font file read directly (tests, fonts shipped as content); nullptr and one log line on failure.
    static std::shared_ptr<Font> LoadFile(const std::string& path, int faceIndex = 0);
};

}  // namespace engine
