// The Demo scene as baked content: its button counts clicks from the pointer and the space key into
// its text, and plays the click sound.
#include <gtest/gtest.h>

#include "demo/demo_components.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/content/assets.h"
#include "engine/content/content_loader.h"
#include "engine/input/input_queue.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace eng {
namespace {

// On the baked content, whatever folder an earlier test left the assets in.
class DemoSceneTest : public ::testing::Test {
protected:
    DemoSceneTest() : savedRoot_(Assets::Root()) {
        Assets::SetRoot(SORVO_CONTENT_DIR);
        StopAudio();
    }
    ~DemoSceneTest() override { Assets::SetRoot(savedRoot_); }
    std::string savedRoot_;
    testing_ui::ScreenSize screen{1280, 720};
};

TEST_F(DemoSceneTest, ItsButtonCountsClicksIntoTheTextAndPlaysTheClick) {
    World world;
    ContentLoader::LoadInto(world, "scenes/demo.json");
    world.Step(1.0f / 60);

    GameObject* button = world.Find("DemoUI/Panel/ClickButton");
    ASSERT_TRUE(button);
    auto* counter = world.Find("DemoUI/Panel/Counter")->GetComponent<Text>();
    auto* sound = world.Find("DemoUI/Panel")->GetComponent<AudioSource>();
    EXPECT_EQ(counter->text, "Clicks: 0");
    EXPECT_FALSE(sound->isPlaying());

    Vec3 c[4];
    button->GetComponent<RectTransform>()->GetWorldCorners(c);
    PlatformEvent e;
    e.x = (c[0].x + c[2].x) / 2;
    e.y = (c[0].y + c[2].y) / 2;
    e.type = PlatformEventType::PointerDown;
    InputQueue::Of(world).Push(e);
    e.type = PlatformEventType::PointerUp;
    InputQueue::Of(world).Push(e);
    world.Step(1.0f / 60);
    EXPECT_EQ(counter->text, "Clicks: 1");
    EXPECT_TRUE(sound->isPlaying());

    PlatformEvent key;
    key.key = ' ';
    key.type = PlatformEventType::KeyDown;
    InputQueue::Of(world).Push(key);
    key.type = PlatformEventType::KeyUp;
    InputQueue::Of(world).Push(key);
    world.Step(1.0f / 60);
    EXPECT_EQ(counter->text, "Clicks: 2");
}

}  // namespace
}  // namespace eng
