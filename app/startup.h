#pragma once
// What every mode does first: find the content, read the build list, open the settings store and
// seed the random source. Returns false (after printing why, and with *error saying it when given)
// when the game cannot start.
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/services/settings.h"

namespace app {

struct Session {
    std::unique_ptr<eng::SettingsStore> settings;
    uint64_t seed = 0;  // the random source's seed for this run
    ~Session();
};

// persistent false keeps the settings in memory for the session (a run that must not touch the
// player's own store).
bool StartSession(const AppOptions& options, Session& session, std::string* error = nullptr,
                  bool persistent = true);

// The scene to open: the one named on the command line, else the first of the build list.
std::string SceneToOpen(const AppOptions& options);

}  // namespace app
