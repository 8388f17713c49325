/*
 * Picks the per-user data folder from the environment or the password database and creates it.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/services/log.h"
#include "engine/services/settings.h"

namespace eng {

namespace fs = std::filesystem;

std::string PlayerDataDir() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;  // the XDG rules ignore a relative value
    } else {
        // With HOME unset or empty, the account's home directory is used; failing that, the path
        // is ./.local/share/sorvo under the working directory.
        if (!home || !*home) {
            const passwd* entry = getpwuid(getuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    const fs::path dir = base / "sorvo";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The path is still returned, so the folder may not exist.
    if (ec)
        LogError("cannot create the player data folder " + dir.string() + " (" + ec.message() +
                 ")");
    return dir.string();
}

}  // namespace eng
