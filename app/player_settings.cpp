// The desktop's settings store: SQLite in the player's data folder or --data-dir.
#include "app/startup.h"

namespace app {

std::unique_ptr<eng::SettingsStore> OpenPlayerSettings(const AppOptions& options,
                                                       std::string* report) {
    std::string dir = options.dataDir.empty() ? eng::PlayerDataDir() : options.dataDir;
    return eng::SqliteSettings::Open(dir + "/settings.db", report);
}

}  // namespace app
