/*
 * Checks that a raycast filter on a UI element decides which screen points reach it and its
 * descendants. The fixture stacks three overlapping images: a button at the bottom, a cover over
 * it and a badge inside the cover. Tests put a filter on the cover alone, then tap or list the
 * hits, topmost first, to see whether the button beneath gets its turn.
 */
#include "engine/ui/RaycastFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestObjects.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using uitest::MakeImage;

namespace {

// Lets raycasts through only left of a screen x.
class LeftOf : public Script, public ICanvasRaycastFilter {
    LANEKEEP_COMPONENT(LeftOf)

public:
    float limit = 0.0f;
    // The comparison is strict: a point exactly at `limit` is refused.
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera*) const override {
        return screenPoint.x < limit;
    }
};

class RaycastFilterTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        root_ = uitest::MakeCanvas()->GetTransform();
        Image* below = MakeImage("Below", root_, {100, 100}, {200, 200});
        below->GetGameObject()->AddComponent<Button>()->onClick.Add([this] { ++belowClicks_; });
        cover_ = MakeImage("Cover", root_, {100, 100}, {200, 200});
        MakeImage("Badge", cover_->GetTransform(), {100, 100}, {40, 40});
    }

    LeftOf* Filter(GameObject* object, float limit) {
        auto* filter = object->AddComponent<LeftOf>();
        filter->limit = limit;
        return filter;
    }

    std::vector<std::string> HitsAt(Vector2 point) const {
        std::vector<std::string> names;
        for (const RaycastResult& hit : EventSystem::Current()->RaycastAll(point))
            names.push_back(hit.gameObject->Name());
        return names;
    }

    Transform* root_ = nullptr;
    Image* cover_ = nullptr;
    int belowClicks_ = 0;
};

}  // namespace

TEST_F(RaycastFilterTest, AClickPassesAFilteredElementAndReachesTheButtonBeneath) {
    uitest::Tap({100, 100});
    EXPECT_EQ(belowClicks_, 0) << "without a filter the cover takes the click";

    // The tapped x of 100 is not below -1, so the filter refuses the cover here. The badge has to
    // let the click go as well, though the filter sits on its parent.
    Filter(cover_->GetGameObject(), -1.0f);
    uitest::Tap({100, 100});
    EXPECT_EQ(belowClicks_, 1);
}

TEST_F(RaycastFilterTest, AFilterDecidesPointByPointForItsElementAndTheElementsBelowIt) {
    Filter(cover_->GetGameObject(), 100.0f);
    EXPECT_EQ(HitsAt({90, 100}), (std::vector<std::string>{"Badge", "Cover", "Below"}));
    EXPECT_EQ(HitsAt({110, 100}), (std::vector<std::string>{"Below"}));
}

TEST_F(RaycastFilterTest, ADisabledFilterHasNoSay) {
    // Enabled, this limit would refuse x = 110 and leave only the button's image.
    Filter(cover_->GetGameObject(), -1.0f)->SetEnabled(false);
    EXPECT_EQ(HitsAt({110, 100}), (std::vector<std::string>{"Badge", "Cover", "Below"}));
}
