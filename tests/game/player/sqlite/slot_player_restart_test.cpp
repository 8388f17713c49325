// The player state on the SQLite store: balance, level and progress survive a restart.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/services/settings.h"
#include "engine/services/sqlite/sqlite_settings.h"
#include "game/player/slot_player.h"
#include "tests/support/temp_dir.h"

namespace Sorvo {
namespace {

TEST(SlotPlayerRestart, KeepsBalanceLevelAndProgress) {
    // Declared outside the inner block, so the directory and its database file last through both
    // sessions.
    eng::testing_support::TempDir dir;
    std::string report;
    {
        // Opened before the world, so at the end of the block the world is destroyed first and the
        // store after it, before the file is opened again.
        auto disk = eng::SqliteSettings::Open(dir.File("settings.db"), &report);
        ASSERT_TRUE(disk) << report;
        eng::SetSettings(disk.get());
        eng::World first;
        auto& p = first.CreateObject("Player").AddComponent<SlotPlayer>();
        p.saveData = true;
        first.Step(1.0f / 60);
        p.SetCoins(777);
        p.SetLevel(4);
        // Below 100, so it does not raise the level just set; 37.5 is exact in binary, which
        // allows the comparison for equality below.
        p.SetLevelProgress(37.5f);
        eng::SetSettings(nullptr);
    }
    auto disk = eng::SqliteSettings::Open(dir.File("settings.db"), &report);
    ASSERT_TRUE(disk) << report;
    eng::SetSettings(disk.get());
    eng::World second;
    auto& p = second.CreateObject("Player").AddComponent<SlotPlayer>();
    p.saveData = true;
    second.Step(1.0f / 60);
    EXPECT_EQ(p.Coins(), 777);
    EXPECT_EQ(p.Level(), 4);
    EXPECT_EQ(p.LevelProgress(), 37.5f);
    // Must come before disk is destroyed, or the settings would be left pointing at a dead store.
    eng::SetSettings(nullptr);
}

}  // namespace
}  // namespace Sorvo
