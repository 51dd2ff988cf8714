#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Fontconfig's configuration, loaded once and released at exit (with fontconfig's own caches, which
// would otherwise show up as leaks under the sanitizers).
class FontconfigSession {
public:
    FontconfigSession() : config_(FcInitLoadConfigAndFonts()) {
        if (config_ == nullptr) Log::Error("FontLibrary: fontconfig could not load its configuration");
    }
    ~FontconfigSession() {
        if (config_ != nullptr) FcConfigDestroy(config_);
        FcFini();
    }
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;

    FcConfig* Config() const { return config_; }

private:
    FcConfig* config_;
};

FcConfig* Config() {
    static FontconfigSession session;
    return session.Config();
}

// Family names compare the way fontconfig compares them: ignoring case and blanks.
bool SameFamily(std::string_view a, std::string_view b) {
    auto next = [](std::string_view text, size_t& at) -> int {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size()) return -1;
        const char c = text[at++];
        return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : static_cast<unsigned char>(c);
    };
    size_t i = 0;
    size_t j = 0;
    while (true) {
        const int x = next(a, i);
        const int y = next(b, j);
        if (x != y) return false;
        if (x < 0) return true;
    }
}

// Fontconfig always answers with its best substitute, so the match counts only when one of its
// family names is the one asked for.
bool HasFamily(FcPattern* match, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (SameFamily(reinterpret_cast<const char*>(name), family)) return true;
    }
    return false;
}

struct Located {
    std::string path;
    int index = 0;
};

bool Locate(const std::string& family, Located& out) {
    FcConfig* config = Config();
    if (config == nullptr) return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (HasFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

std::shared_ptr<Font> FontLibrary::FindFamily(std::string_view family) {
    // One font per file for the whole process, so every text shares one glyph cache; a missing
    // family is remembered too, so it is logged only once.
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> byFamily;
    static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> byFile;
    auto known = byFamily.find(family);
    if (known != byFamily.end()) return known->second;

    const std::string name(family);
    std::shared_ptr<Font> font;
    Located located;
    if (Locate(name, located)) {
        auto& opened = byFile[{located.path, located.index}];
        if (!opened) opened = Font::Open(located.path, located.index);
        font = opened;
    } else {
        Log::Warning("FontLibrary: font family '" + name + "' is not installed; using the next font");
    }
    byFamily.emplace(name, font);
    return font;
}

FontFace FontLibrary::Chain(const std::vector<std::string>& families) {
    std::vector<std::shared_ptr<Font>> fonts;
    for (const std::string& family : families)
        if (auto font = FindFamily(family)) fonts.push_back(std::move(font));
    return FontFace(std::move(fonts));
}

const FontFace& FontLibrary::Default() {
    static const FontFace face = [] {
        FontFace chain = Chain({std::string(kDefaultFamily), std::string(kFallbackFamily)});
        if (chain.Empty()) Log::Error("FontLibrary: no font at all; text lays out without glyphs");
        return chain;
    }();
    return face;
}

std::shared_ptr<Font> FontLibrary::LoadFile(const std::string& path, int faceIndex) {
    return Font::Open(path, faceIndex);
}

}  // namespace engine
