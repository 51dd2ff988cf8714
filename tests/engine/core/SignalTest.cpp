/*
 * Checks who gets called when listeners come, go or destroy the signal, including in the middle of
 * a raise. Add hands out a connection that can end the listener; a plain one may be discarded
 * without ending it, while a scoped one ends it on destruction.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

TEST(Signal, CallsListenersInTheOrderAddedUntilDisconnected) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Connection first = signal.Add([&](int v) { calls.push_back("first " + std::to_string(v)); });
    signal.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.Raise(1);
    first.Disconnect();
    EXPECT_FALSE(first.Connected());
    signal(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(Signal, ChangesDuringARaiseCountFromTheNextRaise) {
    Signal<> signal;
    std::vector<std::string> calls;
    Connection later;
    signal.Add([&] {
        calls.push_back("a");
        later.Disconnect();  // removed before its turn: not called
        // Joins after this raise has begun, so it waits for the next one.
        signal.Add([&] { calls.push_back("added"); });
    });
    later = signal.Add([&] { calls.push_back("later"); });
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "added"})) << "the one added in the first raise runs now";
}

TEST(Signal, AListenerMayDestroyTheSignalsOwner) {
    struct Button {
        Signal<> onClick;
    };
    auto button = std::make_unique<Button>();
    int after = 0;
    // Destroys the signal while its own raise is still running, so the raise must notice this
    // before it looks for the next listener.
    button->onClick.Add([&] { button.reset(); });
    button->onClick.Add([&] { ++after; });
    button->onClick.Raise();  // under the sanitizers, any read of the freed signal fails here
    EXPECT_EQ(button, nullptr);
    EXPECT_EQ(after, 0) << "a dead signal calls no further listener";
}

TEST(Signal, AScopedConnectionEndsWithItsScopeAndACopyHoldsNone) {
    Signal<> signal;
    int calls = 0;
    {
        ScopedConnection scoped = signal.Add([&] { ++calls; });
        // If the copy held the connection too, two owners would try to end it.
        const ScopedConnection copy(scoped);
        signal.Raise();
    }
    signal.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.Count(), 0u);

    Connection outlived;
    {
        Signal<> shortLived;
        // The connection outlives its signal, so it must not rely on the signal's memory.
        outlived = shortLived.Add([] {});
    }
    outlived.Disconnect();  // a no-op once the signal is gone
    EXPECT_FALSE(outlived.Connected());
}
