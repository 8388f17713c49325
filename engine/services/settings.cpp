/*
 * Routes settings calls to the installed store and requests for a persistent one to the registered
 * opener.
 */
#include "engine/services/settings.h"

namespace eng {

namespace {
MemorySettings g_builtin;
SettingsStore* g_store = &g_builtin;

// A backend registers during static initialisation, so the function-local static keeps the pointer
// usable whichever source file initialises first.
PersistentSettingsOpener& Opener() {
    static PersistentSettingsOpener open = nullptr;
    return open;
}
}  // namespace

SettingsStore& Settings() {
    return *g_store;
}

void SetSettings(SettingsStore* store) {
    g_store = store ? store : &g_builtin;
}

void RegisterPersistentSettings(PersistentSettingsOpener open) {
    Opener() = open;
}

std::unique_ptr<SettingsStore> OpenPersistentSettings(const std::string& dir, std::string* report) {
    if (!Opener()) {
        *report = "this build has no persistent settings store";
        return nullptr;
    }
    return Opener()(dir, report);
}

}  // namespace eng
