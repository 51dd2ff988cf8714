/*
 * Checks how fonts are found by family name or loaded from a file, and how a chain of them picks
 * one for each code point. Tests built on FontLibraryTest use the installed fonts through Face(),
 * Chinese() and Latin(); the FontLibrary ones can start without them. Pointers are compared in
 * several places, because which font object is returned decides which glyph cache is used.
 */
#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/text/SystemFonts.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using FontLibraryTest = SystemFontTest;

// U+05D0 (Hebrew alef) is one of the code points the Chinese face lacks and the Latin one has.
constexpr char32_t kOnlyInFallback = 0x05D0;

TEST_F(FontLibraryTest, ChainsTheChineseFaceBeforeTheLatinFallback) {
    const FontFace& face = Face();
    ASSERT_EQ(face.Fonts().size(), 2u);
    EXPECT_EQ(face.Fonts()[0]->FamilyName(), "WenQuanYi Micro Hei");
    EXPECT_EQ(face.Fonts()[1]->FamilyName(), "DejaVu Sans");
    EXPECT_TRUE(std::filesystem::exists(face.Fonts()[0]->Path()));
    EXPECT_EQ(&face, &FontLibrary::Default()) << "the default face is resolved once";
}

TEST_F(FontLibraryTest, TakesEachCodePointFromTheFirstFontThatHasIt) {
    const FontFace& face = Face();
    EXPECT_EQ(face.FontFor(U'中'), &Chinese());
    // The Latin font has this letter as well; the Chinese one wins because it stands first in the
    // chain.
    EXPECT_EQ(face.FontFor(U'A'), &Chinese());
    ASSERT_FALSE(Chinese().HasGlyph(kOnlyInFallback));
    EXPECT_EQ(face.FontFor(kOnlyInFallback), &Latin());
    EXPECT_EQ(face.FontFor(0x10FFFD), &Chinese()) << "a code point no font has falls to the first font";
    EXPECT_TRUE(face.GetGlyph(kOnlyInFallback, 24).page);
}

TEST_F(FontLibraryTest, MatchesFamilyNamesIgnoringCaseAndBlanks) {
    // Case and blanks do not count, even doubled, leading or trailing ones, so all three names
    // come down to the same one.
    for (const char* name : {"DEJAVU SANS", "dejavusans", " DejaVu  Sans "})
        EXPECT_EQ(FontLibrary::FindFamily(name).get(), &Latin()) << name << ": one font per file, one cache";
}

TEST(FontLibrary, LogsAMissingFamilyOnceAndGoesOnWithTheNext) {
    LogCapture log;
    EXPECT_EQ(FontLibrary::FindFamily("Lanekeep Missing Sans"), nullptr);
    EXPECT_EQ(FontLibrary::FindFamily("Lanekeep Missing Sans"), nullptr);
    const FontFace chain = FontLibrary::Chain({"Lanekeep Missing Sans", "Lanekeep Missing Serif"});
    EXPECT_TRUE(chain.Empty());
    // Missing Sans has been asked for three times by now and Missing Serif once, which makes one
    // warning for each name.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'Lanekeep Missing Sans'"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'Lanekeep Missing Serif'"));
    ASSERT_TRUE(HasSystemFonts()) << "the rest needs DejaVu Sans (fonts-dejavu-core); run scripts/setup";
    const FontFace withFallback = FontLibrary::Chain({"Lanekeep Missing Sans", "DejaVu Sans"});
    // The missing name leaves no empty place in the chain.
    ASSERT_EQ(withFallback.Fonts().size(), 1u);
    EXPECT_EQ(withFallback.Fonts()[0]->FamilyName(), "DejaVu Sans");
}

TEST_F(FontLibraryTest, LoadsAFontFileDirectly) {
    auto font = FontLibrary::LoadFile(Latin().Path());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    EXPECT_NE(font.get(), &Latin()) << "a file load is a face of its own with its own cache";
    EXPECT_TRUE(font->GetGlyph(U'A', 24).page);
}

TEST(FontLibrary, RefusesFilesThatAreNoFontWithOneLogLine) {
    const TempFolder directory;
    const std::string junk = directory.File("junk.ttf");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the file is loaded.
    std::ofstream(junk) << "this is not a font";
    const std::string missing = directory.File("missing.ttf");

    for (const std::string& path : {junk, missing}) {
        // A new capture for each path, so that the count covers that file alone.
        LogCapture log;
        EXPECT_EQ(FontLibrary::LoadFile(path), nullptr) << path;
        EXPECT_EQ(log.Records().size(), 1u) << path;
        EXPECT_TRUE(log.Has(path)) << "the line names the file";
    }
}

}  // namespace
}  // namespace engine
