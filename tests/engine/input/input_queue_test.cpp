/*
 * Checks how the input queue filters, orders and bounds the platform events pushed into it.
 * Pointer and key events come out in the order they went in and other kinds are not kept. A full
 * queue discards its oldest events and counts them.
 */
#include "engine/input/input_queue.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace eng {
namespace {

PlatformEvent Event(PlatformEventType type, float x = 0) {
    PlatformEvent e;
    e.type = type;
    e.x = x;
    return e;
}

TEST(InputQueueTest, KeepsPointerAndKeyEventsInOrderAndLeavesTheRestToTheApp) {
    World world;
    InputQueue& q = InputQueue::Of(world);
    EXPECT_EQ(&q, &InputQueue::Of(world));
    q.Push({Event(PlatformEventType::PointerDown, 1), Event(PlatformEventType::Quit),
            Event(PlatformEventType::Resized), Event(PlatformEventType::KeyDown),
            Event(PlatformEventType::PointerUp, 2)});
    auto events = q.Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PlatformEventType::PointerDown);
    EXPECT_EQ(events[1].type, PlatformEventType::KeyDown);
    EXPECT_EQ(events[2].x, 2);
    EXPECT_TRUE(q.empty());
}

TEST(InputQueueTest, AQueueNobodyReadsKeepsOnlyTheNewestEvents) {
    InputQueue q;
    for (size_t i = 0; i < InputQueue::kCapacity + 5; ++i)
        q.Push(Event(PlatformEventType::PointerMove, static_cast<float>(i)));
    EXPECT_EQ(q.size(), InputQueue::kCapacity);
    EXPECT_EQ(q.droppedCount(), 5u);
    // The loop pushes x from 0 to kCapacity + 4, so the five oldest, 0 to 4, are gone and 5 leads.
    EXPECT_EQ(q.Drain().front().x, 5);
}

}  // namespace
}  // namespace eng
