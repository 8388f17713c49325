// Every UI button of the game clicks: through the component, once per press, and in content on
// every button of every scene and prefab.
#include "game/audio/button_click_sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "game/audio/sound_master_controller.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace Sorvo {
namespace {

// Presses a real button in a scene that holds a sound controller, and watches both the audio
// source and the world's coroutine count. The source alone could not show a doubled click, since
// it would be playing either way.
TEST(ButtonClickSoundTest, APressPlaysTheClickOnce) {
    eng::testing_ui::UiScene ui;
    auto& soundObject = ui.world.CreateObject("Sound");
    auto& source = soundObject.AddComponent<eng::AudioSource>();
    // Keeps the source quiet until the press, so that playing afterwards comes from the click.
    source.SetPlayOnAwake(false);
    auto& sound = soundObject.AddComponent<SoundMasterController>();
    sound.menuClick = std::make_shared<eng::AudioClip>(std::vector<int16_t>(4410));

    eng::GameObject& b = ui.Box("Button", {100, 100}, {80, 40});
    auto& button = b.AddComponent<eng::Button>();
    auto& click = b.AddComponent<ButtonClickSound>();
    ui.Frame();
    click.Start();  // started again: still one registration
    EXPECT_FALSE(source.isPlaying());
    // Taken after the first frame and the second Start(), so coroutines already running do not
    // count as clicks.
    const size_t sequences = ui.world.coroutineCount();
    button.Press();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(ui.world.coroutineCount(), sequences + 1);  // one click sequence, not two
}

// Reads the content files as plain JSON, without building a world, and walks down each object's
// children.
TEST(ButtonClickSoundTest, EveryButtonInTheContentClicks) {
    const std::filesystem::path root = std::filesystem::path(SORVO_SOURCE_DIR) / "content";
    int buttons = 0;
    // A std::function, because the lambda calls itself by this name. The second argument gathers
    // the path for the failure message, such as "menu.json: Canvas/Play".
    std::function<void(const nlohmann::json&, const std::string&)> visit =
        [&](const nlohmann::json& object, const std::string& where) {
            bool button = false, clicks = false;
            // An object without "components" counts as having none.
            for (const auto& c : object.value("components", nlohmann::json::array())) {
                button = button || c.value("type", "") == "Button";
                clicks = clicks || c.value("type", "") == "ButtonClickSound";
            }
            if (button) {
                ++buttons;
                EXPECT_TRUE(clicks) << where << " has a Button without ButtonClickSound";
            }
            for (const auto& child : object.value("children", nlohmann::json::array()))
                visit(child, where + "/" + child.value("name", "?"));
        };
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            if (entry.path().filename() == "demo.json") continue;  // the engine's demo has no sound
            // Subfolders are not searched, and a file that is not valid JSON makes parse throw,
            // which fails the test.
            std::ifstream in(entry.path());
            nlohmann::json doc = nlohmann::json::parse(in);
            for (const auto& object : doc.value("objects", nlohmann::json::array()))
                visit(object, entry.path().filename().string() + ": " + object.value("name", "?"));
        }
    // Without this the test would also pass when the walk found no buttons at all.
    EXPECT_GT(buttons, 0);
}

}  // namespace
}  // namespace Sorvo
