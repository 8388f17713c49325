#include "game/scenes/scene_loader.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/simple_slider.h"
#include "game/tween/dont_destroy_obj.h"
#include "game/windows/gui_controller.h"
#include "game/windows/gui_fader_v2.h"
#include "game/windows/warning_mess_controller.h"
#include "tests/game/windows/window_rig.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Scenes "A" and "B", each a single object named after its scene, and a loader whose panel
// fades in and out over 0.2 s, as a surviving root.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldBuildList = eng::SceneManager::BuildList();
        const std::string dir = eng::testing_support::ProcessTempDir();
        std::vector<eng::SceneInfo> scenes;
        for (const char* name : {"A", "B"}) {
            std::string file = dir + "/loader_scene_" + name + ".json";
            std::ofstream(file) << R"({"objects": [{"name": "In)" << name << R"("}]})";
            scenes.push_back({name, file});
        }
        eng::SceneManager::SetBuildList(scenes);
        eng::SceneManager::LoadScene(world, "A");

        eng::GameObject& root = world.CreateObject("Loader");
        root.AddComponent<Sorvo::DontDestroyObj>();
        eng::GameObject& group = world.CreateObject("LoadGroup", &root.transform());
        group.AddComponent<eng::RectTransform>();
        eng::GameObject& panel = world.CreateObject("Panel", &group.transform());
        auto& panelRect = panel.AddComponent<eng::RectTransform>();
        panel.AddComponent<eng::Image>();
        eng::GameObject& bar = world.CreateObject("Bar", &panel.transform());
        auto& slider = bar.AddComponent<Sorvo::SimpleSlider>();
        slider.fillImage = &bar.AddComponent<eng::Image>();
        slider.fillImage->fillAmount = 0;
        auto& fader = group.AddComponent<Sorvo::GuiFader_v2>();
        fader.guiPanel = &panelRect;
        group.SetActive(false);
        loader = &root.AddComponent<SceneLoader>();
        loader->simpleSlider = &slider;
        loader->LoadGroup = &fader;
        loader->showLoader = true;
        world.Step(kDt);
    }
    void TearDown() override {
        eng::SceneManager::SetMinimumStepSeconds(0);
        eng::SceneManager::SetBuildList(oldBuildList);
    }
    float Bar() const { return loader->simpleSlider->value(); }
    bool InScene(const char* name) const { return world.Find(std::string("In") + name); }
    bool PanelShown() { return loader->LoadGroup->guiPanel->gameObject().activeInHierarchy(); }

    // Steps until the bar has risen `count` times or `limit` seconds have passed; the world time
    // of each rise and the scene shown at that moment.
    struct Rise {
        double time;
        float value;
        bool inB;
        float expected;  // the loader's expected load time after this step
    };
    std::vector<Rise> StepRises(int count, float limit) {
        std::vector<Rise> rises;
        float last = Bar();
        for (int i = 0; i < limit * 60 && static_cast<int>(rises.size()) < count; ++i) {
            world.Step(kDt);
            if (Bar() > last)
                rises.push_back({world.time(), Bar(), InScene("B"), loader->ExpectedLoadTime()});
            last = Bar();
        }
        return rises;
    }

    std::vector<eng::SceneInfo> oldBuildList;
    eng::World world;
    SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, AnInstantLoadStillStepsTheBarAHundredTimesBeforeTheSceneChanges) {
    loader->LoadSceneByName("B");
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Bar(), 0);
    std::vector<Rise> rises = StepRises(200, 10);
    ASSERT_EQ(rises.size(), 100u);
    // A fast load never stretches the steps; past half a second it shortens them.
    EXPECT_LT(rises.back().expected, 1.0f);
    for (size_t i = 1; i < rises.size(); ++i) {
        EXPECT_LE(rises[i].expected, rises[i - 1].expected);
        EXPECT_GE(rises[i].time - rises[i - 1].time, kDt * 0.99) << i;  // a frame per step at least
        EXPECT_NEAR(rises[i].value - rises[i - 1].value, 0.01f, 1e-4f) << i;
    }
    // The first rise comes when the fade-in has ended; activation is allowed on the 100th step and
    // happens at the end of that frame.
    EXPECT_NEAR(rises[0].time, 0.2 + 2 * kDt, 2 * kDt);
    EXPECT_LT(rises[98].value, 0.99f);
    EXPECT_FALSE(rises[98].inB);
    EXPECT_TRUE(rises[99].inB);
    EXPECT_TRUE(InScene("B"));
    EXPECT_FALSE(InScene("A"));
    EXPECT_FALSE(loader->animate);
    // The panel survives the change and fades out over the new scene.
    ASSERT_TRUE(loader->LoadGroup);
    for (int i = 0; i < 20; ++i) world.Step(kDt);
    EXPECT_FALSE(PanelShown());
}

TEST_F(SceneLoaderTest, ALoadBehindTheExpectedTimeStretchesEveryFurtherStepByATenth) {
    // Each step of the engine's load takes 1 s: from its start, progress 0 for 1 s, 0.3 until 2 s,
    // then 0.6.
    eng::SceneManager::SetMinimumStepSeconds(1);
    loader->LoadSceneByName("B");
    std::vector<Rise> rises = StepRises(100, 60);
    ASSERT_EQ(rises.size(), 100u);
    int stretched = 0, shrunk = 0;
    for (size_t i = 1; i < rises.size(); ++i) {
        const double ratio = rises[i].expected / rises[i - 1].expected;
        const double loadTime = rises[i].time - rises[0].time;
        if (std::fabs(ratio - 1.1) < 1e-4) {
            ++stretched;
            // Only past half the expected time, with the load still in its first half.
            EXPECT_GE(loadTime + kDt, rises[i - 1].expected * 0.5) << i;
            EXPECT_LT(loadTime, 2 + kDt) << i;
        } else if (std::fabs(ratio - 1 / 1.1) < 1e-4) {
            ++shrunk;
            EXPECT_GT(loadTime, 2 - kDt) << i;
        } else {
            EXPECT_NEAR(ratio, 1, 1e-6) << i;
        }
        // Each step waits its hundredth of the expectation, rounded up to whole frames.
        const double wait = rises[i].time - rises[i - 1].time;
        EXPECT_GE(wait + 1e-6, rises[i - 1].expected / 100) << i;
        EXPECT_LT(wait, rises[i - 1].expected / 100 + kDt + 1e-6) << i;
    }
    EXPECT_GT(stretched, 10);
    EXPECT_GT(shrunk, 10);
    // A slow load's bar takes well over the second of an instant one.
    EXPECT_GT(rises.back().time - rises.front().time, 2);
    for (int i = 0; i < 60 * 10 && !InScene("B"); ++i) world.Step(kDt);
    EXPECT_TRUE(InScene("B"));
}

TEST_F(SceneLoaderTest, AFullBarWaitsForALoadThatHasNotComeFarEnoughToActivate) {
    // The bar fills long before the load reaches 0.9 (at 90 s); the full bar waits for it.
    eng::SceneManager::SetMinimumStepSeconds(30);
    loader->LoadSceneByName("B");
    std::vector<Rise> rises = StepRises(101, 60);
    ASSERT_EQ(rises.size(), 100u);
    EXPECT_FALSE(InScene("B"));
    EXPECT_TRUE(PanelShown());
    for (int i = 0; i < 60 * 60 && !InScene("B"); ++i) world.Step(kDt);
    EXPECT_TRUE(InScene("B"));
    EXPECT_GE(world.time(), 90);
    for (int i = 0; i < 20; ++i) world.Step(kDt);
    EXPECT_FALSE(PanelShown());
}

TEST_F(SceneLoaderTest, ASecondLoadWhileOneRunsIsIgnoredWithALogLine) {
    eng::LogCapture log;
    loader->LoadSceneByName("B");
    loader->LoadScene(0);
    EXPECT_TRUE(log.Contains("a load is running"));
    std::vector<Rise> rises = StepRises(200, 10);
    EXPECT_EQ(rises.size(), 100u);
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    EXPECT_TRUE(InScene("B"));
    EXPECT_FALSE(loader->Loading());
    // Once it has ended the next load runs.
    loader->LoadScene(0);
    for (int i = 0; i < 200; ++i) world.Step(kDt);
    EXPECT_TRUE(InScene("A"));
}

TEST_F(SceneLoaderTest, TheLoadingCallBackRunsAtTheEndOfEveryLaterLoad) {
    int calls = 0;
    loader->LoadScene(1, [&] { ++calls; });
    for (int i = 0; i < 200; ++i) world.Step(kDt);
    EXPECT_EQ(calls, 1);
    loader->LoadScene(0);
    for (int i = 0; i < 200; ++i) world.Step(kDt);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(InScene("A"));
}

TEST_F(SceneLoaderTest, ASceneTheBuildListLacksIsALogLineAndATimedMessage) {
    eng::GameObject& windows = world.CreateObject("Windows");
    auto& gui = windows.AddComponent<Sorvo::GuiController>();
    gui.MessageWindowTemplate = Sorvo::testing::WindowTemplate({{"instantiatePosition", 10}});
    world.Step(kDt);
    eng::LogCapture log;
    loader->LoadSceneByName("Lobby");
    loader->LoadScene(std::string("Lobby"));
    EXPECT_TRUE(log.Contains("no scene 'Lobby' in the build list"));
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(loader->Loading());
    auto boxes = world.FindObjectsOfType<Sorvo::WarningMessController>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->Message(), "Coming soon!");
    for (int i = 0; i < 120; ++i) world.Step(kDt);
    EXPECT_TRUE(world.FindObjectsOfType<Sorvo::WarningMessController>().empty());
    EXPECT_TRUE(InScene("A"));
}

TEST_F(SceneLoaderTest, TheTimedPanelHoldsItsProgressForTheGivenTime) {
    loader->ShowForTime(0.3f, 2);
    EXPECT_EQ(Bar(), 0);
    for (int i = 0; i < 14; ++i) world.Step(kDt);
    EXPECT_FLOAT_EQ(Bar(), 0.3f);
    for (int i = 0; i < 110; ++i) world.Step(kDt);
    EXPECT_TRUE(PanelShown());
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(InScene("A"));
}

TEST_F(SceneLoaderTest, WithoutTheLoaderShownLoadsRunWithoutPanelOrBar) {
    loader->showLoader = false;
    loader->LoadSceneByName("B");
    EXPECT_FALSE(PanelShown());
    for (int i = 0; i < 120; ++i) world.Step(kDt);
    EXPECT_TRUE(InScene("B"));
    EXPECT_EQ(Bar(), 0);
}

TEST(SimpleSliderTest, ValueIsTheFillAmountClamped) {
    eng::World world;
    eng::GameObject& g = world.CreateObject("Bar");
    auto& slider = g.AddComponent<Sorvo::SimpleSlider>();
    EXPECT_EQ(slider.value(), 0);
    slider.SetValue(0.5f);  // no image: nothing to set
    slider.fillImage = &g.AddComponent<eng::Image>();
    for (auto [set, read] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        slider.SetValue(set);
        EXPECT_EQ(slider.value(), read);
    }
}

}  // namespace
