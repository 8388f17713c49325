/*
 * Prepares a run in a fixed order: content root, build list, settings store, random seed. The
 * session owns the store while the engine is handed a plain pointer to it, so the session must
 * outlive all use of the settings. SceneToOpen falls back on the build list that StartSession
 * loads, so it is called afterwards.
 */
#include "app/startup.h"

#include <cstdio>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "engine/services/random.h"

namespace app {

// This body runs before the members are destroyed, so the engine's pointer is cleared while the
// store still exists. A session that failed before getting a store leaves the engine's setting
// alone.
Session::~Session() {
    if (settings) eng::SetSettings(nullptr);
}

bool StartSession(const AppOptions& options, Session& session, std::string* error,
                  bool persistent) {
    // Set before the build list is read, so that the list comes from this folder.
    if (!options.contentDir.empty()) eng::Assets::SetRoot(options.contentDir);
    try {
        eng::SceneManager::LoadBuildList();
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "sorvo: %s\n", e.what());
        if (error) *error = e.what();
        return false;
    }
    std::string report;
    // A session in memory leaves the player's data folder alone, not even creating it.
    std::unique_ptr<eng::SettingsStore> store;
    if (persistent) {
        const std::string dir = options.dataDir.empty() ? eng::PlayerDataDir() : options.dataDir;
        store = eng::OpenPersistentSettings(dir, &report);
    }
    if (!persistent) {
        session.settings = std::make_unique<eng::MemorySettings>();
    } else if (store) {
        session.settings = std::move(store);
    } else {
        // A store that cannot be opened does not stop the run.
        eng::LogWarning("settings are kept in memory for this session: " + report);
        session.settings = std::make_unique<eng::MemorySettings>(report);
    }
    eng::SetSettings(session.settings.get());
    // A fixed seed makes a headless run repeatable; otherwise the run's seed comes from the wall
    // clock.
    session.seed = options.seed ? *options.seed
                                : static_cast<uint64_t>(eng::Clock().UtcNow().ToMilliseconds());
    // The session keeps the seed even when the clock supplied it, so RunWindow can write it into a
    // recording.
    eng::Random::Seed(session.seed);
    return true;
}

std::string SceneToOpen(const AppOptions& options) {
    if (!options.scene.empty()) return options.scene;
    const auto& list = eng::SceneManager::BuildList();
    return list.empty() ? std::string() : list.front().name;
}

}  // namespace app
