/*
 * Turns a machine's name into the path of the file behind it, and prints a report again when that
 * file has been saved. MachineFileOf takes an existing file as it is; another name goes through
 * the build list to a scene, whose JSON is searched for a MachineBuilder and the reference it
 * holds. WatchAndPrint prints once, then polls a watcher on the calling thread until the control
 * says stop.
 */
#include "tools/report/report_watch.h"

#include <ctime>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/content/scene_manager.h"
#include "engine/services/file_watcher.h"

namespace report {

namespace {

// The "machine" of the first MachineBuilder in a scene document, depth first; empty without one.
std::string BuilderMachine(const nlohmann::json& node) {
    if (node.is_object()) {
        if (node.value("type", "") == "MachineBuilder" && node.contains("machine") &&
            node["machine"].is_string())
            return node["machine"].get<std::string>();
        // Object keys come in sorted order, not in the order of the file, so with several builders
        // the first by key wins.
        for (const auto& [key, value] : node.items())
            if (std::string m = BuilderMachine(value); !m.empty()) return m;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (std::string m = BuilderMachine(value); !m.empty()) return m;
    }
    return {};
}

std::string ClockTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// Seconds for the watcher's settling wait, from a clock that does not step when the system time is
// set.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string MachineFileOf(const std::string& machine, std::string* error) {
    std::error_code ec;
    // A file wins over a scene of the same name; the error code keeps a failed lookup from
    // throwing.
    if (std::filesystem::is_regular_file(machine, ec)) return machine;
    try {
        eng::SceneManager::LoadBuildList();
        const eng::SceneInfo* scene = eng::SceneManager::Find(machine);
        if (!scene) {
            *error = "no machine named \"" + machine +
                     "\": neither a scene of the build list nor a machine file";
            return {};
        }
        const std::string ref = BuilderMachine(eng::ContentLoader::ParseFile(scene->file));
        if (ref.empty()) {
            *error = "scene " + machine + " reads no machine file (it has no MachineBuilder)";
            return {};
        }
        return eng::Assets::PathOf(ref);
    } catch (const eng::ContentError& e) {
        *error = e.what();
        return {};
    }
}

int WatchAndPrint(const std::string& file, const std::function<int()>& print, std::ostream& out,
                  std::ostream& err, const WatchControl& control) {
    eng::FileWatcher watcher(file, control.settleSeconds);
    print();
    out << "\nwatching " << file << " (Ctrl-C ends)\n";
    out.flush();
    err.flush();
    // Asked before the sleep, so a false ends the watch without another wait.
    while (!control.keepWatching || control.keepWatching()) {
        std::this_thread::sleep_for(control.interval);
        if (!watcher.Poll(SteadySeconds())) continue;
        out << "\n===== " << file << " saved at " << ClockTime() << " =====\n\n";
        out.flush();  // before a load error on the other stream
        print();
        out.flush();
        err.flush();
    }
    return 0;
}

}  // namespace report
