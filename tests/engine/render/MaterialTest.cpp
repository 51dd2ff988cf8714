/*
 * Covers materials as named sets of floats and colours, how renderers share them, and their JSON
 * form. A renderer draws with the shared material until someone asks for one to change; from then
 * on it draws with a copy of its own, so other renderers keep their look. Loading from JSON
 * reports malformed members to the log and carries on with the good ones.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(Material, KeepsNamedFloatsAndColours) {
    Material m("dissolve");
    // A missing float reads as 0 and a missing colour as clear, so HasProperty is the way to tell
    // an absent value from a stored zero. The main colour is different: it falls back to white,
    // which leaves a texture's colours unchanged when multiplied.
    EXPECT_FALSE(m.HasProperty("_Die_off"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Die_off"), 0.0f);
    EXPECT_EQ(m.GetColor("_EdgeColor"), Color::Clear());
    EXPECT_EQ(m.MainColor(), Color::White());

    const uint64_t before = m.Version();
    m.SetFloat("_Die_off", 0.4f);
    m.SetColor("_EdgeColor", Color::Red());
    m.SetTextureOffset({0.25f, 0.0f});
    // The version grows when values are set, so code that keeps an older number can notice a
    // change.
    EXPECT_GT(m.Version(), before);
    EXPECT_TRUE(m.HasProperty("_Die_off"));
    EXPECT_TRUE(m.HasProperty("_EdgeColor"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Die_off"), 0.4f);
    EXPECT_EQ(m.GetColor("_EdgeColor"), Color::Red());
    EXPECT_FLOAT_EQ(m.TextureOffset().x, 0.25f);
}

TEST(Material, AnInstanceChangesWithoutTouchingTheSharedMaterial) {
    auto shared = std::make_shared<Material>("unit");
    shared->SetFloat("_Die_off", 0.0f);
    auto copy = shared->Instantiate();
    EXPECT_TRUE(copy->IsInstance());
    EXPECT_EQ(copy->Name(), "unit (Instance)");
    // Instantiating an instance does not add the suffix a second time.
    EXPECT_EQ(copy->Instantiate()->Name(), "unit (Instance)");
    copy->SetFloat("_Die_off", 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Die_off"), 0.0f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Die_off"), 1.0f);
}

TEST(RendererMaterials, GivesEachRendererItsOwnCopyOnceItAsksToChangeOne) {
    auto shared = std::make_shared<Material>("unit");
    shared->SetFloat("_Die_off", 0.0f);
    RendererMaterials a;
    RendererMaterials b;
    a.SetShared(shared);
    b.SetShared(shared);
    // Reading the material for drawing makes no copy, so renderers can go on sharing one object.
    EXPECT_EQ(a.ForDrawing(), shared.get());
    EXPECT_FALSE(a.HasInstance());

    // Get is the step that makes the copy, because its caller may write to the result. Later calls
    // return the same copy, so pointers to it stay equal.
    a.Get()->SetFloat("_Die_off", 0.7f);
    EXPECT_TRUE(a.HasInstance());
    EXPECT_NE(a.ForDrawing(), shared.get());
    EXPECT_FLOAT_EQ(a.ForDrawing()->GetFloat("_Die_off"), 0.7f);
    EXPECT_FLOAT_EQ(b.ForDrawing()->GetFloat("_Die_off"), 0.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Die_off"), 0.0f);
    EXPECT_EQ(a.Get(), a.Get());
    EXPECT_EQ(a.Instance().get(), a.Get()) << "the shared handle is the same own copy";
    const std::shared_ptr<Material> own = b.Instance();
    EXPECT_EQ(own.get(), b.ForDrawing()) << "made on first use";
    // With no shared material there is nothing to copy, so the result is null.
    EXPECT_EQ(RendererMaterials().Instance(), nullptr);

    // A cloned renderer starts from the original's values but changes apart from it.
    RendererMaterials clone = a;
    EXPECT_FLOAT_EQ(clone.ForDrawing()->GetFloat("_Die_off"), 0.7f);
    // Writing through the clone must not reach the copy that a still draws with.
    clone.Get()->SetFloat("_Die_off", 0.1f);
    EXPECT_FLOAT_EQ(a.ForDrawing()->GetFloat("_Die_off"), 0.7f);

    // Setting the shared material again drops the own copy.
    a.SetShared(shared);
    EXPECT_EQ(a.ForDrawing(), shared.get());
    // An index with no material gives null. Setting slot 1 afterwards lengthens the list to two.
    EXPECT_EQ(a.Get(3), nullptr);
    a.SetShared(std::make_shared<Material>("second"), 1);
    EXPECT_EQ(a.Count(), 2u);
    EXPECT_EQ(a.Shared(1)->Name(), "second");
}

TEST(Material, ReadsItsJsonFormAndWritesItBack) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "shader": "Grey", "texture": "bg", "textureOffset": [0.5, 0.25], "textureScale": [2, 1],
        "floats": {"_LuminosityAmount": 1, "_Darken": 0.3},
        "colors": {"_Color": "#FF000080", "_Tint": [0, 1, 0]}})");
    // The capture starts before loading so that it sees any warning; a well-formed document must
    // log none.
    LogCapture log;
    auto m = Material::FromJson("grey", doc, "assets/fx/grey.material.json");
    ASSERT_TRUE(m);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(m->Shader(), "Grey");
    EXPECT_EQ(m->TextureName(), "bg");
    EXPECT_FLOAT_EQ(m->TextureOffset().y, 0.25f);
    EXPECT_FLOAT_EQ(m->TextureScale().x, 2.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Darken"), 0.3f);
    // The last two hex digits are alpha: 80 is 128 of 255. MainColor reads the entry named
    // "_Color".
    EXPECT_NEAR(m->MainColor().a, 128.0f / 255.0f, 1e-6f);
    // Three numbers are enough for a colour; alpha is then fully opaque.
    EXPECT_EQ(m->GetColor("_Tint"), Color::Green());

    auto again = Material::FromJson("grey", m->ToJson(), "copy");
    ASSERT_TRUE(again);
    // The comparison is exact, so writing and reading back may not round the floats. The colour
    // with its alpha of 128 is held to the same rule.
    EXPECT_EQ(again->Floats(), m->Floats());
    EXPECT_EQ(again->GetColor("_Color"), m->GetColor("_Color"));
    EXPECT_FLOAT_EQ(again->TextureOffset().x, 0.5f);
}

TEST(Material, LogsMembersOfTheWrongShapeAndKeepsTheirDefaults) {
    const nlohmann::json doc = nlohmann::json::parse(
        R"({"floats": {"_Ok": 1, "_Bad": "x"}, "colors": {"_Color": "red"}, "textureOffset": [1]})");
    LogCapture log;
    auto m = Material::FromJson("m", doc, "assets/fx/m.json");
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->GetFloat("_Ok"), 1.0f);
    // A rejected entry is left out altogether, not stored as zero, while its neighbour "_Ok" is
    // still read.
    EXPECT_FALSE(m->HasProperty("_Bad"));
    EXPECT_FALSE(m->HasProperty("_Color"));
    // One number is too few for an offset, so the whole member is dropped and x does not take the
    // 1.
    EXPECT_FLOAT_EQ(m->TextureOffset().x, 0.0f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/fx/m.json: float '_Bad' expects a number"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/fx/m.json: colour '_Color'"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/fx/m.json: \"textureOffset\""));

    // A document that is not an object yields no material at all, unlike one with single bad
    // members.
    EXPECT_FALSE(Material::FromJson("m", nlohmann::json::array(), "assets/fx/m.json"));
}
