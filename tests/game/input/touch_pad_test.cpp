// The touch pad's routing of pointer events to the world objects under the finger, as the UI's
// event system would call it, and the tracking rules that keep one press from locking out others.
#include "game/input/touch_pad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_queue.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/input/custom_message_target.h"
#include "game/input/touch_manager.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace Sorvo {
namespace {

using Log = std::vector<std::string>;

// Screen 800 x 600 over a camera 10 units tall: 60 pixels a unit, the world origin at (400, 300).
class TouchPadTest : public ::testing::Test {
protected:
    // An orthographicSize of 5 is half the camera's height, which gives 600 / 10 = 60 pixels a
    // unit. The pad covers the whole screen, so each position used in these tests falls on it. The
    // input switch is static and outlives a test, which is why it is set here and again in the
    // destructor.
    TouchPadTest() {
        eng::GameObject& cam = ui.world.CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -100});
        cam.AddComponent<eng::Camera>().orthographicSize = 5;
        target = &Target("A", {0, 0});
        padObject = &ui.Box("Pad", {400, 300}, {800, 600});
        pad = &padObject->AddComponent<TouchPad>();
        TouchPad::SetTouchActivity(true);
        ui.Frame();
    }
    ~TouchPadTest() override { TouchPad::SetTouchActivity(true); }

    // Makes an object that the pad can hit through its collider and that writes each message it
    // receives to the log as "name:message". The name is captured by value because the delegates
    // outlive this call.
    eng::GameObject& Target(const std::string& name, eng::Vec2 at) {
        eng::GameObject& g = ui.world.CreateObject(name);
        g.transform().SetPosition({at.x, at.y, 0});
        g.AddComponent<eng::BoxCollider2D>();
        auto& t = g.AddComponent<CustomMessageTarget>();
        auto record = [this, name](const char* what) {
            return [this, name, what](TouchPadEventArgs* args) {
                log.push_back(name + ":" + what);
                lastArgs = args;
            };
        };
        t.PointerDownDel = record("PointerDown");
        t.DragBeginDel = record("DragBegin");
        t.DragEnterDel = record("DragEnter");
        t.DragExitDel = record("DragExit");
        t.DragDropDel = record("DragDrop");
        t.PointerUpDel = record("PointerUp");
        t.DragDel = record("Drag");
        return g;
    }

    // Tests that need a second finger pass another pointer id; the default stands for the first
    // finger throughout.
    static eng::PointerEventData At(float x, float y, int pointer = 1) {
        eng::PointerEventData d;
        d.pointerId = pointer;
        d.position = {x, y};
        return d;
    }

    eng::testing_ui::UiScene ui{800, 600};
    eng::GameObject* target = nullptr;
    eng::GameObject* padObject = nullptr;
    TouchPad* pad = nullptr;
    Log log;
    // Stays null until a target has received a message, then holds the argument of the latest one.
    TouchPadEventArgs* lastArgs = nullptr;
};

// Pixels: (400, 300) is on A (a unit square at the origin); x = 100 is empty space.
enum class Ev { Down, BeginDrag, Drag, Up, Exit, InputOff, InputOn };
// InputOff and InputOn ignore the position, so their rows give 0, 0.
struct Step {
    Ev ev;
    float x, y;
};
// One row of the table: the steps are fed in order, then the whole log must equal expected, with
// nothing extra, and touchedAfter tells whether a press is still tracked.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
    Log expected;
    bool touchedAfter;
};

// The handlers are called directly, so a row can hold orders the event system might not produce,
// such as an exit with no release. A release over A gives two PointerUp messages and then
// DragDrop. In the second row the move to x = 395, 5 pixels from A's centre, gives DragEnter
// alone, and only the next move gives Drag. Moving off to x = 600 gives DragExit, and the release
// there reaches nobody.
TEST_F(TouchPadTest, EventSequencesReachTheObjectsUnderTheFinger) {
    const std::vector<Sequence> table = {
        {"tap without movement",
         {{Ev::Down, 400, 300}, {Ev::Up, 400, 300}},
         {"A:PointerDown", "A:PointerUp", "A:PointerUp", "A:DragDrop"},
         false},
        {"drag from empty space onto the object",
         {{Ev::Down, 100, 300},
          {Ev::BeginDrag, 120, 300},
          {Ev::Drag, 140, 300},
          {Ev::Drag, 395, 300},
          {Ev::Drag, 405, 305},
          {Ev::Up, 405, 305}},
         {"A:DragEnter", "A:Drag", "A:PointerUp", "A:PointerUp", "A:DragDrop"},
         false},
        {"drag that begins over the object joins it without an enter",
         {{Ev::Down, 100, 300},
          {Ev::BeginDrag, 400, 300},
          {Ev::Drag, 402, 300},
          {Ev::Up, 402, 300}},
         {"A:Drag", "A:PointerUp", "A:PointerUp", "A:DragDrop"},
         false},
        {"drag off the object",
         {{Ev::Down, 400, 300},
          {Ev::BeginDrag, 410, 300},
          {Ev::Drag, 600, 300},
          {Ev::Up, 600, 300}},
         {"A:PointerDown", "A:DragBegin", "A:DragExit"},
         false},
        {"input switched off mid-press: the release ends the press and sends nothing",
         {{Ev::Down, 400, 300}, {Ev::InputOff, 0, 0}, {Ev::Up, 400, 300}},
         {"A:PointerDown"},
         false},
        {"after a press ended while input was off, the next press is heard",
         {{Ev::Down, 400, 300},
          {Ev::InputOff, 0, 0},
          {Ev::Exit, 400, 300},
          {Ev::InputOn, 0, 0},
          {Ev::Down, 400, 300},
          {Ev::Up, 400, 300}},
         {"A:PointerDown", "A:PointerDown", "A:PointerUp", "A:PointerUp", "A:DragDrop"},
         false},
        {"presses while input is off do nothing",
         {{Ev::InputOff, 0, 0}, {Ev::Down, 400, 300}},
         {},
         false},
        {"a press is tracked until its release", {{Ev::Down, 400, 300}}, {"A:PointerDown"}, true},
    };
    for (const Sequence& s : table) {
        SCOPED_TRACE(s.name);
        log.clear();
        // All rows share one fixture, and a row may end with input off, which would silence the
        // next one. The log is already empty at this point, so messages sent while the pad is
        // switched off and on would count against the coming row.
        TouchPad::SetTouchActivity(true);
        padObject->SetActive(false);  // ends whatever the previous row left tracked
        padObject->SetActive(true);
        for (const Step& st : s.steps) {
            auto d = At(st.x, st.y);
            switch (st.ev) {
                case Ev::Down:
                    pad->OnPointerDown(d);
                    break;
                case Ev::BeginDrag:
                    pad->OnBeginDrag(d);
                    break;
                case Ev::Drag:
                    pad->OnDrag(d);
                    break;
                case Ev::Up:
                    pad->OnPointerUp(d);
                    break;
                case Ev::Exit:
                    pad->OnPointerExit(d);
                    break;
                // The switch is thrown through TouchManager but reset through TouchPad at the top
                // of the loop. Both must act on the same state, or the row after one that ends
                // with input off would hear nothing.
                case Ev::InputOff:
                    TouchManager::SetTouchActivity(false);
                    break;
                case Ev::InputOn:
                    TouchManager::SetTouchActivity(true);
                    break;
            }
        }
        EXPECT_EQ(log, s.expected);
        EXPECT_EQ(TouchManager::IsTouched(), s.touchedAfter);
    }
}

TEST_F(TouchPadTest, TheRecordFollowsThePress) {
    pad->OnPointerDown(At(400, 300));
    ASSERT_NE(lastArgs, nullptr);
    EXPECT_EQ(lastArgs->FirstSelected(), target->GetComponent<CustomMessageTarget>());
    EXPECT_EQ(pad->tpea->touchDeltaPosRaw, (eng::Vec2{0, 0}));
    pad->OnBeginDrag(At(400, 360));  // one unit up: still on A's top edge
    // The raw delta is in screen pixels, 360 - 300 = 60, while wPos is in world units, 60 / 60 =
    // 1.
    EXPECT_EQ(pad->tpea->touchDeltaPosRaw, (eng::Vec2{0, 60}));
    EXPECT_EQ(pad->tpea->priorityAxe, (eng::Vec2{0, 1}));
    EXPECT_NEAR(pad->tpea->wPos.y, 1.0f, 1e-4f);
    // A second finger is ignored while the first is down; so are its releases.
    const size_t heard = log.size();
    // The second finger presses right on A, so its position alone would earn a PointerDown; it is
    // the pointer id that shuts it out. Its release must not end the first finger's press either,
    // hence the check that the pad is still touched.
    pad->OnPointerDown(At(400, 300, 2));
    pad->OnPointerUp(At(400, 300, 2));
    EXPECT_EQ(log.size(), heard);
    EXPECT_TRUE(TouchPad::IsTouched());
}

// The result is an axis without a sign, so a move of -5 along x gives {1, 0}. A tie such as {3,
// -3} goes to the vertical axis, and so does no move at all.
TEST(TouchPadEventArgsTest, PriorityAxisOfAMove) {
    struct Case {
        eng::Vec2 move, axis;
    };
    for (const Case& c : std::vector<Case>{
             {{0, 5}, {0, 1}}, {{-5, 0}, {1, 0}}, {{3, -3}, {0, 1}}, {{0, 0}, {0, 1}}})
        EXPECT_EQ(TouchPadEventArgs::GetPriorityOneDirAbs(c.move), c.axis);
}

TEST_F(TouchPadTest, APadThatGoesAwayMidPressDoesNotLockTheNextOne) {
    // A finger holds the machine's pad while another taps the lobby button: the scene changes.
    pad->OnPointerDown(At(400, 300));
    // The press is tracked in static state that all pads share, so a pad destroyed while pressed
    // has to release it, or the next pad would take its first touch for a second finger. From here
    // on pad and padObject refer to a destroyed object, and only nextPad is used.
    ui.world.DestroyImmediate(padObject);
    EXPECT_FALSE(TouchPad::IsTouched());

    eng::GameObject& next = ui.Box("NextPad", {400, 300}, {800, 600});
    auto& nextPad = next.AddComponent<TouchPad>();
    ui.Frame();
    log.clear();
    nextPad.OnPointerDown(At(400, 300));
    EXPECT_EQ(log, (Log{"A:PointerDown"}));
}

TEST_F(TouchPadTest, ATapThroughTheEventSystem) {
    // Each event gets a frame of its own, so the press has been handled before the release is
    // queued.
    auto push = [&](eng::PlatformEventType type) {
        eng::PlatformEvent e;
        e.type = type;
        e.pointerId = 1;
        e.x = 400;
        e.y = 300;
        eng::InputQueue::Of(ui.world).Push(e);
        ui.Frame();
    };
    push(eng::PlatformEventType::PointerDown);
    push(eng::PlatformEventType::PointerUp);
    // The finger's exit after its release sends the release point's objects another up and drop.
    EXPECT_EQ(log, (Log{"A:PointerDown", "A:PointerUp", "A:PointerUp", "A:DragDrop", "A:PointerUp",
                        "A:DragDrop"}));
    EXPECT_FALSE(TouchPad::IsTouched());
}

// The device type is global to the process, so it is saved first and put back for the tests that
// follow. EXPECT_EQ does not leave the function on a failure, so the restore still runs.
TEST(TouchManagerTest, OnlyAHandheldIsAMobileDevice) {
    const eng::DeviceType was = eng::CurrentDeviceType();
    for (auto [type, mobile] :
         std::vector<std::pair<eng::DeviceType, bool>>{{eng::DeviceType::Desktop, false},
                                                       {eng::DeviceType::Console, false},
                                                       {eng::DeviceType::Unknown, false},
                                                       {eng::DeviceType::Handheld, true}}) {
        eng::SetDeviceType(type);
        EXPECT_EQ(TouchManager::IsMobileDevice(), mobile);
    }
    eng::SetDeviceType(was);
}

}  // namespace
}  // namespace Sorvo
