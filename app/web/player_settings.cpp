// The browser's settings store: the page's local storage.
#include "app/startup.h"
#include "engine/platform/web/web_settings.h"

namespace app {

std::unique_ptr<eng::SettingsStore> OpenPlayerSettings(const AppOptions&, std::string* report) {
    return eng::LocalStorageSettings::Open(report);
}

}  // namespace app
