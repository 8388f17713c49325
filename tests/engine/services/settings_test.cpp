// The settings contract on the in-memory store, and the settings service.
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <memory>

#include "engine/services/log.h"
#include "tests/engine/services/settings_contract.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing_support::TempDir;

struct MemoryBackend {
    static std::unique_ptr<SettingsStore> Open(const TempDir&) {
        return std::make_unique<MemorySettings>();
    }
    // Memory lives as long as the process: the same store stands in for a reopened one.
    static std::unique_ptr<SettingsStore> Reopen(std::unique_ptr<SettingsStore> store,
                                                 const TempDir&) {
        return store;
    }
};

using MemoryStore = testing::Types<MemoryBackend>;

TEST(SettingsServiceTest, DefaultsToMemoryUntilAStoreIsInstalled) {
    SetSettings(nullptr);
    SettingsStore& builtin = Settings();
    EXPECT_NE(dynamic_cast<MemorySettings*>(&builtin), nullptr);

    MemorySettings installed;
    SetSettings(&installed);
    Settings().SetInt("sv_musicon", 1);
    EXPECT_EQ(installed.GetInt("sv_musicon", 0), 1);
    EXPECT_FALSE(builtin.HasKey("sv_musicon"));

    SetSettings(nullptr);
    EXPECT_EQ(&Settings(), &builtin);
}

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, SettingsContractTest, MemoryStore);

}  // namespace eng
