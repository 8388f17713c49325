// The option switches of the settings window: each click, wired as content wires it, flips one
// option in the settings store and swaps that switch's picture; opening the window shows what the
// store holds, and every option starts off.
#include "game/screens/options_toggles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene_event.h"
#include "game/common/player_options.h"

namespace Sorvo {
namespace {

class OptionsTogglesTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetSettings(&store); }
    void TearDown() override { eng::SetSettings(nullptr); }

    // The window's switches: a button with its image per option, each click calling method on
    // the toggles' object.
    OptionsToggles& Window() {
        eng::GameObject& root = world.CreateObject("Options");
        auto& toggles = root.AddComponent<OptionsToggles>();
        toggles.toggleOn = on;
        toggles.toggleOff = off;
        toggles.quickStopButton = Switch(root, "OptionsToggles.QuickStop_Click");
        toggles.turboButton = Switch(root, "OptionsToggles.Turbo_Click");
        toggles.calmButton = Switch(root, "OptionsToggles.Calm_Click");
        world.Step(1.0f / 60);  // the window opens: Start
        return toggles;
    }
    eng::Button* Switch(eng::GameObject& target, const std::string& method) {
        eng::GameObject& g = world.CreateObject(method);
        g.AddComponent<eng::Image>().sprite = on;  // the template's picture says on
        auto& button = g.AddComponent<eng::Button>();
        button.onClick.calls.push_back({&target, method});
        return &button;
    }
    bool ShowsOn(const eng::Ref<eng::Button>& b) {
        return b->gameObject().GetComponent<eng::Image>()->sprite == on;
    }

    eng::MemorySettings store;
    eng::World world;
    std::shared_ptr<eng::Sprite> on = std::make_shared<eng::Sprite>();
    std::shared_ptr<eng::Sprite> off = std::make_shared<eng::Sprite>();
};

TEST_F(OptionsTogglesTest, EveryOptionStartsOffAndShowsSo) {
    OptionsToggles& t = Window();
    EXPECT_FALSE(PlayerOptions::QuickStop());
    EXPECT_FALSE(PlayerOptions::Turbo());
    EXPECT_FALSE(PlayerOptions::Calm());
    EXPECT_FALSE(ShowsOn(t.quickStopButton));
    EXPECT_FALSE(ShowsOn(t.turboButton));
    EXPECT_FALSE(ShowsOn(t.calmButton));
}

TEST_F(OptionsTogglesTest, EachClickFlipsItsOwnOptionAndPicture) {
    struct Case {
        const char* key;
        eng::Ref<eng::Button> OptionsToggles::*button;
        std::function<bool()> option;
    };
    const Case cases[] = {
        {"sv_quickstop", &OptionsToggles::quickStopButton, &PlayerOptions::QuickStop},
        {"sv_turbo", &OptionsToggles::turboButton, &PlayerOptions::Turbo},
        {"sv_calm", &OptionsToggles::calmButton, &PlayerOptions::Calm},
    };
    OptionsToggles& t = Window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const eng::Ref<eng::Button>& button = t.*c.button;
        button->Press();
        EXPECT_EQ(store.GetInt(c.key, -1), 1);
        EXPECT_TRUE(c.option());
        EXPECT_TRUE(ShowsOn(button));
        button->Press();
        EXPECT_EQ(store.GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.option());
        EXPECT_FALSE(ShowsOn(button));
        button->Press();  // left on, so the next case shows the others untouched
    }
    EXPECT_TRUE(ShowsOn(t.quickStopButton) && ShowsOn(t.turboButton) && ShowsOn(t.calmButton));
}

TEST_F(OptionsTogglesTest, OpeningTheWindowShowsTheStoredOptions) {
    store.SetInt("sv_turbo", 1);
    store.SetInt("sv_calm", 7);  // any value but 0 is on
    OptionsToggles& t = Window();
    EXPECT_FALSE(ShowsOn(t.quickStopButton));
    EXPECT_TRUE(ShowsOn(t.turboButton));
    EXPECT_TRUE(ShowsOn(t.calmButton));
    EXPECT_TRUE(PlayerOptions::Calm());
}

TEST_F(OptionsTogglesTest, MissingButtonsAndSpritesAreSkipped) {
    eng::GameObject& root = world.CreateObject("Options");
    auto& toggles = root.AddComponent<OptionsToggles>();
    world.Step(1.0f / 60);
    toggles.QuickStop_Click();
    EXPECT_TRUE(PlayerOptions::QuickStop());
}

}  // namespace
}  // namespace Sorvo
