/*
 * Checks what an event does when its listeners change while it is being raised: each listener
 * records or counts its calls, and the totals are compared after two raises.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"

using engine::Connection;
using engine::Event;

TEST(EventTest, ListenersAddedOrRemovedDuringARaiseAreSafe) {
    Event<int> ev;
    std::vector<std::string> calls;
    Connection second;
    Connection self;
    ev.AddListener([&](int v) {
        calls.push_back("first" + std::to_string(v));
        second.Disconnect();  // removed before its turn: not called
        // A listener added during a raise waits for the next one: the one added in raise 1 first
        // runs in raise 2, and the one added in raise 2 is not heard there.
        ev.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = ev.AddListener([&](int) { calls.push_back("second"); });
    self = ev.AddListener([&](int) {
        calls.push_back("self");
        self.Disconnect();
    });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "self"}));
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
    EXPECT_FALSE(second.connected());
}

TEST(EventTest, RemoveAllDuringRaiseStopsTheRest) {
    Event<> ev;
    int n = 0;
    ev.AddListener([&] {
        ++n;
        ev.RemoveAllListeners();
    });
    ev.AddListener([&] { ++n; });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ev.listenerCount(), 0u);
}
