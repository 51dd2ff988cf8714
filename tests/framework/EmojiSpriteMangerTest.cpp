/*
 * Fills an EmojiSpriteManger by name and looks sprites up again. The sprite registered as "em1"
 * doubles as the answer for unknown names, so the result of a lookup depends on whether it has
 * been added. Each test uses its own manager, which keeps the entries apart.
 */
#include "framework/EmojiSpriteManger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"

using engine::Sprite;

namespace {

std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    return std::make_shared<Sprite>(name, nullptr, engine::Rect{0, 0, 8, 8});
}

}  // namespace

TEST(EmojiSpriteManger, NamesNotRegisteredShowTheFallbackSprite) {
    EmojiSpriteManger manager;
    auto em1 = MakeSprite("em1");
    auto em5 = MakeSprite("em5");
    manager.AddSprite("em1", em1);
    manager.AddSprite("em5", em5);
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> expected;
    };
    // The fallback can also be asked for by its own name, so a caller cannot tell a miss from a
    // real "em1".
    const Case cases[] = {{"em5", em5}, {"em1", em1}, {"em9", em1}, {"", em1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.GetSprite(c.name), c.expected);
    }
}

TEST(EmojiSpriteManger, TheFirstSpriteEnteredUnderANameWins) {
    EmojiSpriteManger manager;
    auto first = MakeSprite("em2");
    manager.AddSprite("em2", first);
    manager.AddSprite("em2", MakeSprite("em2"));
    // A null sprite is not entered, which is why the size below is 1 and not 2.
    manager.AddSprite("em3", nullptr);
    EXPECT_EQ(manager.GetSprite("em2"), first);
    EXPECT_EQ(manager.mSpriteDic.size(), 1u);
}

TEST(EmojiSpriteManger, WithoutTheFallbackAnUnknownNameIsLoggedAndGivesNothing) {
    engine::LogCapture log;
    EmojiSpriteManger manager;
    manager.AddSprite("em5", MakeSprite("em5"));
    // With no "em1" to fall back on the result is null, so callers have to cope with that.
    EXPECT_EQ(manager.GetSprite("em7"), nullptr);
    EXPECT_TRUE(log.Has("em7"));
}

TEST(EmojiSpriteManger, ABundleThatIsNotLoadedAddsNothing) {
    EmojiSpriteManger manager;
    // With one argument AddSprite takes a bundle path, not a sprite name.
    manager.AddSprite("multi/emoji_not_loaded");
    EXPECT_TRUE(manager.mSpriteDic.empty());
}
