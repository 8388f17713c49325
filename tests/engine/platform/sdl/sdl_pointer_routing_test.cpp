// Pointer routing end to end: made-up SDL events go through the SDL translation and the world's
// input queue to the UI's event system (no display and no SDL_Init needed).
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/input/input_queue.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/default_button.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace eng {
namespace {

using testing_ui::EventRecorder;
using Log = std::vector<std::string>;

// Screen y counts up from the bottom; SDL's window y counts down from the top.
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        back = &ui.Box("Back", {400, 300}, {800, 600});
        button = &ui.Box("Button", {400, 300}, {200, 100});
        cover =
            &ui.Box("Cover", {500, 300}, {100, 100});  // drawn after Button, over its right part
        for (GameObject* g : {back, button, cover}) g->AddComponent<EventRecorder>(&log);
        button->AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        ui.Frame();
    }

    void Send(const SDL_Event& e) {
        std::vector<PlatformEvent> out;
        sdl.Translate(e, out);
        InputQueue::Of(ui.world).Push(out);
        ui.Frame();
    }
    static SDL_Event Mouse(Uint32 type, int x, int screenY) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = 599 - screenY;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = 599 - screenY;
        }
        return e;
    }
    void MouseDown(int x, int y) { Send(Mouse(SDL_MOUSEBUTTONDOWN, x, y)); }
    void MouseMove(int x, int y) { Send(Mouse(SDL_MOUSEMOTION, x, y)); }
    void MouseUp(int x, int y) { Send(Mouse(SDL_MOUSEBUTTONUP, x, y)); }
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x / 800.0f;
        e.tfinger.y = 1.0f - y / 600.0f;
        Send(e);
    }
    void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        Send(e);
    }

    testing_ui::UiScene ui;
    SdlInputTranslator sdl;
    Log log;
    int clicks = 0;
    GameObject *back, *button, *cover;
};

TEST_F(EventSystemTest, ClickGoesToTheTopMostElementUnderThePointer) {
    MouseDown(450, 300);  // over Button and Cover: Cover is drawn on top
    MouseUp(450, 300);
    EXPECT_EQ(log, (Log{"Cover:enter", "Cover:down", "Cover:up", "Cover:click"}));
    EXPECT_EQ(clicks, 0);

    log.clear();
    MouseMove(350, 300);
    MouseDown(350, 300);
    MouseUp(350, 300);
    EXPECT_EQ(log, (Log{"Cover:exit", "Button:enter", "Button:down", "Button:up", "Button:click"}));
    EXPECT_EQ(clicks, 1);

    const PointerEventData& d = button->GetComponent<EventRecorder>()->received.back();
    EXPECT_EQ(d.pointerId, kMousePointerId);
    EXPECT_FLOAT_EQ(d.position.x, 350.5f);
    EXPECT_FLOAT_EQ(d.position.y, 300.5f);
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedElementAndExitWhenLeaving) {
    MouseDown(350, 300);
    MouseMove(100, 100);  // off the button, over the background
    MouseUp(100, 100);
    EXPECT_EQ(log, (Log{"Button:enter", "Button:down", "Button:exit", "Back:enter", "Button:up"}));
    EXPECT_EQ(clicks, 0);

    // Back onto the button before the release still clicks.
    log.clear();
    MouseMove(350, 300);
    MouseDown(350, 300);
    MouseMove(100, 100);
    MouseMove(360, 310);
    MouseUp(360, 310);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.back(), "Button:click");
}

TEST_F(EventSystemTest, NonInteractableButtonsDoNotClick) {
    auto* b = button->GetComponent<Button>();
    b->SetInteractable(false);
    MouseDown(350, 300);
    MouseUp(350, 300);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->state(), ButtonState::Disabled);

    // A canvas group above the button can take interaction away too.
    b->SetInteractable(true);
    auto& group = ui.canvasObject->AddComponent<CanvasGroup>();
    group.interactable = false;
    MouseDown(350, 300);
    MouseUp(350, 300);
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    MouseDown(350, 300);
    MouseUp(350, 300);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockRaycastsLetThePointerThrough) {
    cover->AddComponent<CanvasGroup>().blocksRaycasts = false;
    cover->GetComponent<Image>()->raycastTarget = true;
    MouseDown(450, 300);
    MouseUp(450, 300);
    EXPECT_EQ(clicks, 1);

    button->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiSystem::Of(ui.world).Raycast({450, 300}), back->GetComponent<Image>());
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstParentThatHandlesThem) {
    GameObject& label =
        ui.Box("Label", {-50, 0}, {60, 30}, button);  // a child drawn over the button
    ui.Frame();
    MouseDown(350, 300);
    MouseUp(350, 300);
    // The label has no handlers: down and click go to the button, enter to both.
    EXPECT_EQ(log, (Log{"Button:enter", "Button:down", "Button:up", "Button:click"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiSystem::Of(ui.world).eventSystem().Pointer(kMousePointerId)->pointerEnter, &label);

    // Disabled handlers are skipped, and the event bubbles past them.
    log.clear();
    ui.canvasObject->AddComponent<EventRecorder>(&log);
    button->GetComponent<EventRecorder>()->SetEnabled(false);
    button->GetComponent<Button>()->SetEnabled(false);
    MouseDown(350, 300);
    EXPECT_EQ(log, (Log{"Canvas:down"}));
}

TEST_F(EventSystemTest, HigherCanvasSortingOrderIsOnTopWhateverTheEnableOrder) {
    GameObject& top = ui.world.CreateObject("Popup");
    auto& canvas = top.AddComponent<Canvas>();
    canvas.referenceResolution = {800, 600};
    canvas.sortingOrder = 10;
    GameObject& modal = ui.world.CreateObject("Modal", &top.transform());
    modal.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {300, 300}, {0, 0});
    modal.AddComponent<Image>();
    modal.AddComponent<EventRecorder>(&log);
    ui.canvas->sortingOrder = 20;  // the first canvas goes above it
    MouseDown(400, 300);
    MouseUp(400, 300);
    ui.canvas->sortingOrder = 0;
    MouseDown(400, 300);
    EXPECT_EQ(log, (Log{"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit",
                        "Modal:enter", "Modal:down"}));
}

TEST_F(EventSystemTest, TouchDragBeginsBeyondTheThresholdAndDropsOnTheTargetUnderTheRelease) {
    GameObject& chip = ui.Box("Chip", {650, 450}, {80, 80});
    GameObject& zone = ui.Box("Zone", {100, 100}, {100, 100});
    chip.AddComponent<testing_ui::DragRecorder>(&log);
    zone.AddComponent<testing_ui::DragRecorder>(&log);
    ui.Frame();
    Finger(SDL_FINGERDOWN, 9001, 650, 450);
    Finger(SDL_FINGERMOTION, 9001, 655, 450);  // 5 px: below the threshold
    Finger(SDL_FINGERMOTION, 9001, 670, 450);
    Finger(SDL_FINGERMOTION, 9001, 100, 100);
    Finger(SDL_FINGERUP, 9001, 100, 100);
    EXPECT_EQ(
        log, (Log{"Chip:enter", "Chip:down", "Chip:begindrag", "Chip:drag", "Chip:exit",
                  "Zone:enter", "Chip:drag", "Chip:up", "Zone:drop", "Chip:enddrag", "Zone:exit"}));
    // Each event carries the pointer's id and screen position; drags carry the movement.
    const auto& got = chip.GetComponent<testing_ui::DragRecorder>()->received;
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0].pointerId, 1);
    EXPECT_TRUE(got[0].touch);
    const PointerEventData& lastDrag = got[5];
    EXPECT_NEAR(lastDrag.position.x, 100, 1e-3f);
    EXPECT_NEAR(lastDrag.position.y, 100, 1e-3f);
    EXPECT_NEAR(lastDrag.delta.x, -570, 1e-3f);
    EXPECT_NEAR(lastDrag.delta.y, -350, 1e-3f);
    EXPECT_NEAR(lastDrag.pressPosition.x, 650, 1e-3f);
    EXPECT_TRUE(lastDrag.dragging);
    // A lifted finger is forgotten.
    EXPECT_EQ(UiSystem::Of(ui.world).eventSystem().Pointer(1), nullptr);
}

TEST_F(EventSystemTest, DragFromAPressTakenElsewhereReleasesThePressWithoutAClick) {
    // The button takes presses but not drags; its parent (the panel) takes the drag.
    GameObject& panel = ui.Box("Panel", {400, 300}, {400, 300});
    GameObject& inner = ui.Box("Inner", {0, 0}, {100, 60}, &panel);
    inner.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
    panel.AddComponent<testing_ui::DragRecorder>(&log);
    ui.Frame();
    MouseDown(400, 300);
    MouseMove(440, 300);
    MouseUp(440, 300);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log,
              (Log{"Panel:enter", "Panel:begindrag", "Panel:drag", "Panel:drop", "Panel:enddrag"}));
    EXPECT_EQ(inner.GetComponent<Button>()->state(),
              ButtonState::Highlighted);  // released, still hovered
}

TEST_F(EventSystemTest, EachFingerPressesAndClicksItsOwnElement) {
    GameObject& other = ui.Box("Other", {100, 500}, {100, 60});
    int otherClicks = 0;
    other.AddComponent<Button>().onClick.AddListener([&] { ++otherClicks; });
    ui.Frame();
    Finger(SDL_FINGERDOWN, 40, 350, 300);
    Finger(SDL_FINGERDOWN, 41, 100, 500);
    EXPECT_EQ(button->GetComponent<Button>()->state(), ButtonState::Pressed);
    EXPECT_EQ(other.GetComponent<Button>()->state(), ButtonState::Pressed);
    Finger(SDL_FINGERUP, 40, 350, 300);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    Finger(SDL_FINGERUP, 41, 100, 500);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(button->GetComponent<Button>()->state(),
              ButtonState::Normal);  // a lifted finger hovers nothing
    EXPECT_EQ(sdl.activeTouchCount(), 0u);
}

TEST_F(EventSystemTest, SpacePressesTheDefaultButtonAndTheLatestShownOneWins) {
    button->AddComponent<DefaultButton>();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_EQ(button->GetComponent<Button>()->state(), ButtonState::Pressed);
    Key(SDL_KEYDOWN, SDLK_SPACE, true);  // auto-repeat presses nothing more
    Key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log,
              (Log{"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit"}));

    // A popup with its own default button takes the key while it is shown.
    GameObject& ok = ui.Box("Ok", {100, 100}, {80, 40});
    int okClicks = 0;
    ok.AddComponent<Button>().onClick.AddListener([&] { ++okClicks; });
    ok.AddComponent<DefaultButton>();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYUP, SDLK_SPACE);
    ok.SetActive(false);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(clicks, 2);
    Key(SDL_KEYDOWN, SDLK_RETURN);  // other keys press nothing
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ButtonTintFollowsHoverPressAndDisable) {
    auto* b = button->GetComponent<Button>();
    b->colors.fadeDuration = 0;
    auto* image = button->GetComponent<Image>();
    MouseMove(350, 300);
    EXPECT_EQ(image->tint(), b->colors.highlightedColor);
    MouseDown(350, 300);
    EXPECT_EQ(image->tint(), b->colors.pressedColor);
    MouseMove(100, 100);  // pressed but outside: not shown pressed
    EXPECT_EQ(image->tint(), b->colors.normalColor);
    MouseUp(100, 100);
    b->SetInteractable(false);
    ui.Frame();
    EXPECT_EQ(image->tint(), b->colors.disabledColor);

    // With a fade the colour moves there over fadeDuration.
    b->colors.fadeDuration = 0.1f;
    b->SetInteractable(true);
    ui.Frame();  // 1/60 s of 0.1 s
    EXPECT_GT(image->tint().a, b->colors.disabledColor.a);
    EXPECT_LT(image->tint().a, 1.0f);
    for (int i = 0; i < 6; ++i) ui.Frame();
    EXPECT_EQ(image->tint(), b->colors.normalColor);
}

}  // namespace
}  // namespace eng
