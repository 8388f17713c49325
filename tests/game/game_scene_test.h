#pragma once
// The game's own scenes in a test: the baked content, the build list, and settings in memory, put
// back as they were afterwards. `world` is where a test loads its scene.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/settings.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo::testing {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldBuildList = eng::SceneManager::BuildList();
        eng::SceneManager::LoadBuildList("build.json");
        eng::SetSettings(&store);
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        eng::SceneManager::SetBuildList(oldBuildList);
    }

    BakedContent content;
    eng::MemorySettings store;
    std::vector<eng::SceneInfo> oldBuildList;
    eng::World world;
};

}  // namespace Sorvo::testing
