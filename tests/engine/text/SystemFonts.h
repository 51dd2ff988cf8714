#pragma once

#include <gtest/gtest.h>

#include "engine/text/FontLibrary.h"

namespace engine {

// The text tests use the machine's real fonts, which scripts/setup installs and the game needs. On a
// machine without them they fail at once, naming the packages, rather than on metrics they cannot have.
inline bool HasSystemFonts() {
    const FontFace& face = FontLibrary::Default();
    return face.Fonts().size() == 2 && face.Fonts()[0]->FamilyName() == FontLibrary::kDefaultFamily &&
           face.Fonts()[1]->FamilyName() == FontLibrary::kFallbackFamily;
}

class SystemFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HasSystemFonts())
            << "needs the fonts 'WenQuanYi Micro Hei' (fonts-wqy-microhei) and 'DejaVu Sans' "
               "(fonts-dejavu-core); run scripts/setup";
    }

    const FontFace& Face() const { return FontLibrary::Default(); }
    Font& Chinese() const { return *Face().Fonts()[0]; }
    Font& Latin() const { return *Face().Fonts()[1]; }
};

}  // namespace engine
