#include "engine/core/EnabledList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

using namespace engine;

namespace {

// The smallest thing a list can hold: an object with a place.
class Item : public Object {
public:
    explicit Item(std::string name) : Object(std::move(name)) {}
    int32_t place = -1;

private:
    void DestroyNow() override {}
};

// Items named by one letter, a list of them, and the passes it runs, each recorded as the letters it
// visited. A change can be hooked to the visit of one item in the first pass.
class Passes {
public:
    explicit Passes(const std::string& names) {
        for (char name : names)
            list.Add(Make(name));
    }

    Item& Make(char name) {
        auto& item = items[name];
        item = std::make_unique<Item>(std::string(1, name));
        return *item;
    }
    Item& operator[](char name) { return *items.at(name); }
    void Destroy(char name) { items.erase(name); }

    // One pass; `during` runs right after the visit of `at`.
    std::string Run(char at = 0, const std::function<void()>& during = {}) {
        std::string visited;
        list.ForEach([&](Item& item) {
            visited += item.Name();
            if (item.Name()[0] == at && during) during();
        });
        list.Compact();  // between passes, as the systems do
        return visited;
    }

    std::map<char, std::unique_ptr<Item>> items;
    EnabledList<Item> list{&Item::place};
};

struct ChangeDuringAPass {
    const char* name;
    char at;                              // the item whose visit makes the change
    std::function<void(Passes&)> change;  // made during the first pass
    const char* firstPass;
    const char* secondPass;

    friend void PrintTo(const ChangeDuringAPass& c, std::ostream* out) { *out << c.name; }
};

const ChangeDuringAPass kChanges[] = {
    {"AnItemAddedJoinsFromTheNextPass", 'a', [](Passes& p) { p.list.Add(p.Make('d')); }, "abc", "abcd"},
    {"AnItemRemovedBeforeItsTurnIsSkipped", 'a', [](Passes& p) { p.list.Remove(p['c']); }, "ab", "ab"},
    {"AnItemRemovedAndDestroyedBeforeItsTurnIsNeverTouched", 'a',
     [](Passes& p) {
         p.list.Remove(p['b']);
         p.Destroy('b');
     },
     "ac", "ac"},
    {"AnItemCanRemoveItself", 'b', [](Passes& p) { p.list.Remove(p['b']); }, "abc", "ac"},
    {"AnItemRemovedAndAddedAgainIsVisitedWhereItStoodAndMovesToTheEnd", 'a',
     [](Passes& p) {
         p.list.Remove(p['b']);
         p.list.Add(p['b']);
     },
     "abc", "acb"},
    {"AnItemAlreadyVisitedThatLeavesAndComesBackIsNotVisitedTwice", 'b',
     [](Passes& p) {
         p.list.Remove(p['a']);
         p.list.Add(p['a']);
     },
     "abc", "bca"},
    {"AnItemAddedAndRemovedInTheSamePassNeverRuns", 'a',
     [](Passes& p) {
         p.list.Add(p.Make('d'));
         p.list.Remove(p['d']);
     },
     "abc", "abc"},
};

class EnabledListDuringAPass : public ::testing::TestWithParam<ChangeDuringAPass> {};

}  // namespace

TEST_P(EnabledListDuringAPass, SeesTheListAsItWasWhenThePassBegan) {
    const ChangeDuringAPass& c = GetParam();
    Passes passes("abc");
    EXPECT_EQ(passes.Run(c.at, [&] { c.change(passes); }), c.firstPass);
    EXPECT_EQ(passes.Run(), c.secondPass);
    EXPECT_EQ(passes.list.Count(), std::string(c.secondPass).size());
}

INSTANTIATE_TEST_SUITE_P(EnabledList, EnabledListDuringAPass, ::testing::ValuesIn(kChanges),
                         [](const auto& change) { return std::string(change.param.name); });

TEST(EnabledList, CompactionKeepsTheOrderAndThePlacesThatLaterRemovalsUse) {
    Passes passes("abcde");
    passes.list.Remove(passes['b']);
    passes.list.Remove(passes['d']);
    EXPECT_EQ(passes.list.Count(), 3u);
    EXPECT_EQ(passes.Run(), "ace");
    EXPECT_EQ(passes['a'].place, 0);
    EXPECT_EQ(passes['c'].place, 1);
    EXPECT_EQ(passes['e'].place, 2);
    // A place left stale by the compaction would take the wrong entry out.
    passes.list.Remove(passes['c']);
    passes.list.Add(passes['b']);
    EXPECT_EQ(passes.Run(), "aeb");
}

TEST(EnabledList, AddsAnItemOnceAndIgnoresTheRemovalOfOneThatIsNotIn) {
    Passes passes("ab");
    EXPECT_FALSE(passes.list.Add(passes['a']));
    Item stranger("x");
    passes.list.Remove(stranger);
    EXPECT_EQ(passes.list.Count(), 2u);
    EXPECT_EQ(passes.Run(), "ab");
}

TEST(EnabledList, APassStartedInsideAnotherSeesTheRemovalsOfTheRunningOne) {
    Passes passes("abc");
    std::string inner;
    EXPECT_EQ(passes.Run('a',
                         [&] {
                             passes.list.Remove(passes['b']);
                             passes.list.Remove(passes['c']);
                             passes.list.Add(passes['c']);
                             passes.list.ForEach([&](Item& item) { inner += item.Name(); });
                         }),
              "ac");
    EXPECT_EQ(inner, "ac");
    EXPECT_EQ(passes.Run(), "ac");
}
