// The scripted input format: what it accepts and what it rejects (naming the line).
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(InputScriptTest, ReadsEventsSeedAndSize) {
    InputScript s;
    std::string error;
    // Covers blank lines, comments on their own and after an event, and frame 31 written ahead of
    // frame 30 to show the sorting.
    ASSERT_TRUE(
        ParseInputScript("# recorded\nseed 42\nsize 800x600\n\n"
                         "31 up 0 @UI/Spin   # by name\n"
                         "30 down 0 640.5 360\n"
                         "40 move 2 1 2\n50 keydown space\n51 keyup 27\n",
                         "t.txt", &s, &error))
        << error;
    EXPECT_EQ(s.seed, 42u);
    ASSERT_TRUE(s.size);
    EXPECT_EQ(s.size->first, 800);
    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_EQ(s.events[0].frame, 30u);  // in frame order
    EXPECT_EQ(s.events[0].event.type, PlatformEventType::PointerDown);
    EXPECT_FLOAT_EQ(s.events[0].event.x, 640.5f);
    EXPECT_EQ(s.events[1].target, "UI/Spin");
    EXPECT_EQ(s.events[2].event.pointerId, 2);
    // A key may be given by name, as "space", or by its number, as 27 for Escape.
    EXPECT_EQ(s.events[3].event.key, ' ');
    EXPECT_EQ(s.events[4].event.key, kKeyEscape);
    // What a recording writes reads back as the same event.
    for (const ScriptedEvent& e :
         std::vector<ScriptedEvent>{s.events[0], s.events[2], s.events[3]}) {
        InputScript again;
        ASSERT_TRUE(ParseInputScript(FormatScriptedEvent(e.frame, e.event), "r", &again, &error));
        EXPECT_EQ(again.events[0].event.type, e.event.type);
        // Compared exactly, so the written text must keep enough digits to give back the same
        // float.
        EXPECT_EQ(again.events[0].event.x, e.event.x);
        EXPECT_EQ(again.events[0].event.key, e.event.key);
    }
}

TEST(InputScriptTest, RejectsBadLinesNamingThem) {
    // Each row pairs a bad line with a piece of the message it must cause; the piece is searched
    // for, so the rest of the wording may change.
    const std::vector<std::pair<const char*, const char*>> table = {
        {"0 down 0 1 2", "frame number from 1"},
        {"x down 0 1 2", "frame number"},
        {"5", "needs an event"},
        {"5 tap 0 1 2", "unknown event 'tap'"},
        {"5 down 0 1", "needs a position"},
        {"5 down -1 1 2", "pointer id"},
        {"5 keydown shift", "needs one key"},
        {"seed -3", "'seed'"},
        {"size 12x9000", "'size'"},
    };
    for (auto [line, what] : table) {
        InputScript s;
        std::string error;
        // The comment line in front makes the bad line number 2, which shows that skipped lines
        // still count.
        EXPECT_FALSE(ParseInputScript(std::string("# ok\n") + line, "in.txt", &s, &error)) << line;
        EXPECT_NE(error.find("in.txt line 2: "), std::string::npos) << error;
        EXPECT_NE(error.find(what), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace eng
