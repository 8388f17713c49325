/*
 * Checks that an Event runs callbacks in the order they were added and that one added during a
 * call waits for the next.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

TEST(Event, CallsInOrderAndChangesDuringACallTakeEffectFromTheNext) {
    Event<int> e;
    std::string calls;
    EXPECT_TRUE(e.Empty());
    EXPECT_EQ(e.Add(nullptr), 0);  // an empty callback is skipped, not stored
    int a = e.Add([&](int v) { calls += "a" + std::to_string(v); });
    int b = 0;
    b = e.Add([&](int v) {
        calls += "b" + std::to_string(v);
        e.Remove(a);
        e.Add([&](int w) { calls += "c" + std::to_string(w); });
    });
    EXPECT_NE(a, b);
    e.Invoke(1);
    EXPECT_EQ(calls, "a1b1");
    calls.clear();
    // Only c is left after this, as b already took out a during the first call.
    e.Remove(b);
    e.Remove(12345);  // unknown ids are ignored
    e.Invoke(2);
    EXPECT_EQ(calls, "c2");
    e.Clear();
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace eng
