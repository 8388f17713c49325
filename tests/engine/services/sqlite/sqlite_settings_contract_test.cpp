// The settings contract on the SQLite file store.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/sqlite/sqlite_settings.h"
#include "tests/engine/services/settings_contract.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing_support::TempDir;

struct SqliteBackend {
    static std::unique_ptr<SettingsStore> Open(const TempDir& dir) {
        std::string report;
        auto store = SqliteSettings::Open(dir.File("settings.db"), &report);
        EXPECT_EQ(report, "");
        return store;
    }
    static std::unique_ptr<SettingsStore> Reopen(std::unique_ptr<SettingsStore> store,
                                                 const TempDir& dir) {
        store.reset();  // closes the file before it is opened again
        return Open(dir);
    }
};

using SqliteStore = testing::Types<SqliteBackend>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, SettingsContractTest, SqliteStore);

}  // namespace eng
