// Keys go to the object that holds the key focus: space presses only a default button inside it,
// Escape and Back cancel it, and the screen behind gets its keys back once the focus is gone.
#include "engine/ui/key_focus.h"

#include <gtest/gtest.h>

#include "engine/input/input_queue.h"
#include "engine/ui/button.h"
#include "engine/ui/default_button.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace eng {
namespace {

class CancelCounter : public Component, public ICancelHandler {
public:
    void OnCancel() override { ++cancels; }
    int cancels = 0;
};

class KeyFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        spin = &ui.Box("Spin", {400, 100}, {120, 60});
        spin->AddComponent<Button>().onClick.AddListener([this] { ++spins; });
        spin->AddComponent<DefaultButton>();
    }
    void Key(PlatformEventType type, int32_t key) {
        PlatformEvent e;
        e.type = type;
        e.key = key;
        InputQueue::Of(ui.world).Push(e);
        ui.Frame();
    }
    void Tap(int32_t key) {
        Key(PlatformEventType::KeyDown, key);
        Key(PlatformEventType::KeyUp, key);
    }
    // A window over the screen, holding the key focus.
    GameObject& Window(const char* name) {
        GameObject& w = ui.Box(name, {400, 300}, {800, 600});
        w.AddComponent<KeyFocus>();
        w.AddComponent<CancelCounter>();
        return w;
    }

    testing_ui::UiScene ui;
    GameObject* spin = nullptr;
    int spins = 0;
};

TEST_F(KeyFocusTest, AWindowTakesSpaceFromTheScreenBehindItUntilItIsGone) {
    Tap(' ');
    EXPECT_EQ(spins, 1);

    GameObject& settings = Window("Settings");
    ui.Frame();
    EXPECT_EQ(KeyFocus::Current(ui.world), &settings);
    Tap(' ');
    EXPECT_EQ(spins, 1) << "space reached the screen behind the window";

    // A window's own default button is the one space presses, also when the screen's marker was
    // enabled after it.
    GameObject& ok = ui.Box("Ok", {0, 0}, {80, 40}, &settings);
    int oks = 0;
    ok.AddComponent<Button>().onClick.AddListener([&] { ++oks; });
    ok.AddComponent<DefaultButton>();
    spin->SetActive(false);
    spin->SetActive(true);
    Tap(' ');
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(spins, 1);

    ui.world.Destroy(&settings);
    ui.Frame();
    EXPECT_EQ(KeyFocus::Current(ui.world), nullptr);
    Tap(' ');
    EXPECT_EQ(spins, 2);
}

TEST_F(KeyFocusTest, EscapeAndBackCancelOnlyTheTopWindow) {
    Tap(kKeyEscape);  // no window: nothing in the UI hears it (the app may quit)
    GameObject& below = Window("Shop");
    GameObject& top = Window("Message");
    ui.Frame();
    Tap(kKeyEscape);
    Tap(kKeyBack);
    EXPECT_EQ(top.GetComponent<CancelCounter>()->cancels, 2);
    EXPECT_EQ(below.GetComponent<CancelCounter>()->cancels, 0);

    top.SetActive(false);  // a hidden window holds nothing
    Tap(kKeyEscape);
    EXPECT_EQ(below.GetComponent<CancelCounter>()->cancels, 1);
    EXPECT_EQ(spins, 0);
}

}  // namespace
}  // namespace eng
